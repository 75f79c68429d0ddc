#include "app/CorvaneAppDelegate.h"

#include <QTimer>

#include "ui_CorvaneAppDelegate.h"

#include "app/AboutDialog.h"
#include "app/AppTexts.h"
#include "app/Help_Support.h"
#include "core/DataFolder.h"
#include "core/Prompter.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/Worker.h"
#include "modem/MFCSMS.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/RecipientTableModel.h"
#include "ui/recipients/Long_SMS_Dlg.h"
#include "ui/sending/MainWindowSend.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>

CorvaneAppDelegate *Main_App_wnd = nullptr;

namespace {

const QStringList kDelayedCountItems = {
    "1", "2", "3", "4", "5", "10", "15", "20", "25", "50",
    "75", "100", "150", "200", "250", "300", "400", "500", "1000",
};

// The spacing is part of each item: the pause reads the number from the first
// two characters and the unit from the fourth after trimming.
const QStringList kDelayedTimeItems = {
    "5  Seconds", "10 Seconds", "15 Seconds", "20 Seconds", "25 Seconds", "30 Seconds",
    "35 Seconds", "40 Seconds", "45 Seconds", "50 Seconds", "55 Seconds", " 1  Minute",
    " 2  Minutes", " 3  Minutes", " 4  Minutes", " 5  Minutes", " 6  Minutes", " 7  Minutes",
    " 8  Minutes", " 9  Minutes", "10 Minutes", "20 Minutes", "30 Minutes", "40 Minutes",
    "50 Minutes", " 1  Hour",
};

} // namespace

CorvaneAppDelegate::CorvaneAppDelegate(const QString &resourcePath, QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::CorvaneAppDelegate)
    , m_resourcePath(resourcePath)
{
    init();
    m_ui->setupUi(this);
    awakeFromNib();
}

CorvaneAppDelegate::~CorvaneAppDelegate()
{
    // A send job uses this window's modem object, which goes before the
    // child objects that own the job: the job ends first.
    m_send->stopAndWait();
    waitForLoad();
    if (Main_App_wnd == this)
        Main_App_wnd = nullptr;
    delete m_ui;
}

CorvaneAppDelegate *CorvaneAppDelegate::defaultInstance()
{
    return Main_App_wnd;
}

void CorvaneAppDelegate::init()
{
    m_modem = std::make_unique<MFCSMS>();
    m_loadWorker = new corvane::Worker(this);
    connect(m_loadWorker, &corvane::Worker::finished, this, &CorvaneAppDelegate::loadFinished);
    prev_list_item = 0;
    m_prevComposerMsg.clear();
}

void CorvaneAppDelegate::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
    styleNoDeviceTicker();
    // The count grows with the list; its room is fixed, so the window does not.
    QLabel *count = m_ui->_gsm_list_count;
    count->setFixedWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("Total Numbers : 0000000")));

    m_recipients = new corvane::RecipientTableModel(this);
    m_exclusions = new corvane::ExclusionTableModel(this);
    m_ui->idTableView->setModel(m_recipients);
    m_ui->idExclusionTableView->setModel(m_exclusions);
    m_ui->idTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_ui->idTableView->setColumnWidth(0, 170);
    // The message takes the room; the status keeps a width of its own.
    m_ui->idTableView->horizontalHeader()->setStretchLastSection(false);
    m_ui->idTableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_ui->idTableView->setColumnWidth(2, 190);

    plz_wait_Window = new PleaseWait_Modeless(this);
    // The shared notice covers this window.
    new Long_SMS_Dlg(this);

    connect(m_ui->_exit_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Exit_Btn);
    connect(m_ui->_about_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Abt_Btn);
    connect(m_ui->_help_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Help_Btn);
    connectRecipientControls();
    connectComposerControls();
    connectDeviceControls();
    connectSendControls();
    connectEditControls();
    connectStoreControls();
    connectExclusionControls();
    connectKeyboard();

    if (!corvane::createResourceFolder(m_resourcePath)) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kCannotAccessData));
        return;
    }
    corvane::setStorePaths(m_resourcePath);
    m_ui->_Msg_TypeComboBox->setCurrentIndex(1);
    corvane::tightenDataFolder();
    Check_Path_And_Create_Files();
    m_ui->_Fill_Msg_btn->setText(QString::fromLatin1(corvane::texts::kFillButtonTitle));
    fillDelayedDeliveryLists();

    Main_App_wnd = this;
    m_startedUp = true;
}

void CorvaneAppDelegate::fillDelayedDeliveryLists()
{
    m_ui->_delayed_msg_count_combo->clear();
    m_ui->_delayed_msg_count_combo->addItems(kDelayedCountItems);
    m_ui->_delayed_time_combo->clear();
    m_ui->_delayed_time_combo->addItems(kDelayedTimeItems);
    // Off until delayed delivery is switched on: no choice shown.
    m_ui->_delayed_msg_count_combo->setCurrentIndex(-1);
    m_ui->_delayed_time_combo->setCurrentIndex(-1);
}

void CorvaneAppDelegate::styleNoDeviceTicker()
{
    corvane::styleAsLink(m_ui->_NO_Device_Ticker, Qt::red);
    // The link's fixed text is never clipped; a device name may be (its full
    // path is its tool tip), so a long one does not move the panes. The link
    // and the label take no width of their own (size policy Ignored): the
    // group holds room for the link's text, whichever of the two shows.
    QPushButton *link = m_ui->_NO_Device_Ticker;
    link->ensurePolished();
    const QFontMetrics metrics = link->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(link->text()) + 2 * metrics.averageCharWidth();
    m_ui->_device_group->setMinimumWidth(m_ui->_device_group->sizeHint().width() + textWidth);

}

QAbstractItemView *CorvaneAppDelegate::idTableView() const
{
    return m_ui->idTableView;
}

QAbstractItemView *CorvaneAppDelegate::idExclusionTableView() const
{
    return m_ui->idExclusionTableView;
}

void CorvaneAppDelegate::applicationDidFinishLaunching()
{
    show();
    raise();
    activateWindow();
    // Once the window shows, so the question has it to cover.
    if (m_startedUp && !m_restoreOffered) {
        m_restoreOffered = true;
        QTimer::singleShot(0, this, &CorvaneAppDelegate::offerToRestoreInterruptedJob);
    }
}

void CorvaneAppDelegate::Show_Create_Modeless()
{
    plz_wait_Window->Show_Create_Modeless();
}

void CorvaneAppDelegate::Hide_Destroy_Modeless()
{
    plz_wait_Window->Hide_Destroy_Modeless();
}

void CorvaneAppDelegate::Exit_Btn()
{
    Exit_App();
}

void CorvaneAppDelegate::Exit_App()
{
    if (!Show_YES_NO_MessageBox(QString::fromLatin1(corvane::texts::kExitQuestion)))
        return;
    // Quitting closes the window, and that close must not ask again.
    m_exitConfirmed = true;
    QCoreApplication::quit();
}

void CorvaneAppDelegate::closeEvent(QCloseEvent *event)
{
    if (m_exitConfirmed) {
        event->accept();
        return;
    }
    // No keeps the window: a Linux desktop offers no way back to a running
    // application that has no window left.
    event->ignore();
    Exit_App();
    if (m_exitConfirmed)
        event->accept();
}

void CorvaneAppDelegate::Abt_Btn()
{
    applicationDidFinishLaunching();
    corvane::AboutDialog about(this);
    corvane::runModal(&about);
}

void CorvaneAppDelegate::Help_Btn()
{
    if (!HelpWindow)
        HelpWindow = new Help_Support(m_resourcePath, this);
    corvane::runModal(HelpWindow);
}
