/*
 * Shows a modal notice after a single-shot delay instead of at once. Open_Dialog sets the text and
 * starts the timer, whose timeout enters the modal run; cancelPending stops it before that.
 */
#include "ui/recipients/Long_SMS_Dlg.h"

#include "ui_Long_SMS_Dlg.h"

#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"

#include <algorithm>
#include <atomic>

namespace {

// In milliseconds and shared by all instances; a new value applies from the next timer start, not
// to a wait under way.
std::atomic<long long> g_openDelayMs{1000};

} // namespace

Long_SMS_Dlg::Long_SMS_Dlg(QWidget *parent) : QDialog(parent), m_ui(new Ui::Long_SMS_Dlg)
{
    m_ui->setupUi(this);
    connect(m_ui->_OK_Btn, &QPushButton::clicked, this, &Long_SMS_Dlg::OKPressed);
    m_openTimer.setSingleShot(true);
    m_openTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may come early
    connect(&m_openTimer, &QTimer::timeout, this, [this] { corvane::runModal(this); });
    recordInstance(this);
    awakeFromNib();
}

Long_SMS_Dlg::~Long_SMS_Dlg()
{
    delete m_ui;
}

void Long_SMS_Dlg::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

void Long_SMS_Dlg::setOpenDelay(std::chrono::milliseconds delay)
{
    g_openDelayMs.store(delay.count());
}

QString Long_SMS_Dlg::noticeText() const
{
    return m_ui->_Msg_Val->text();
}

void Long_SMS_Dlg::Open_Dialog(const QString &notice)
{
    m_ui->_Msg_Val->setText(notice);
    // A running timer is not restarted: with a 1000 ms delay, calls at 0 and 600 ms give one
    // notice at 1000 ms, with the second text.
    if (isVisible() || m_openTimer.isActive())
        return;
    m_openTimer.start(std::chrono::milliseconds(std::max(0LL, g_openDelayMs.load())));
}

bool Long_SMS_Dlg::isPending() const
{
    return m_openTimer.isActive();
}

void Long_SMS_Dlg::cancelPending()
{
    m_openTimer.stop();
}

void Long_SMS_Dlg::OKPressed()
{
    done(1);
}
