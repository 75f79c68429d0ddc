#include "ui/core/PleaseWait_Modeless.h"

#include "ui/core/Appearance.h"
#include "ui/core/InterfaceThread.h"
#include "ui/core/InterfaceWait.h"
#include "ui_PleaseWait_Modeless.h"

#include <QApplication>
#include <QWindow>

namespace {

// How long the panel waits for the window system to put it on the screen.
constexpr std::chrono::milliseconds kMapWait{1000};

} // namespace

PleaseWait_Modeless::PleaseWait_Modeless(QWidget *sheetParent)
    : QDialog(sheetParent)
    , m_ui(new Ui::PleaseWait_Modeless)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
#ifdef Q_OS_MACOS
    setWindowFlag(Qt::Sheet, sheetParent != nullptr);
#endif
    setWindowModality(sheetParent ? Qt::WindowModal : Qt::ApplicationModal);
    corvane::applyApplicationBackground(this);
}

PleaseWait_Modeless::~PleaseWait_Modeless()
{
    delete m_ui;
}

void PleaseWait_Modeless::Show_Create_Modeless()
{
    corvane::callOnInterfaceThread([this] {
        show();
        raise();
        // A window manager maps the panel some time after show(), and what is
        // drawn before that is lost; the work that follows may hold this
        // thread. So it waits (a little) until the panel is on the screen.
        corvane::waitUntilExposed(windowHandle(), kMapWait);
        // Drawn now, not when the interface thread next gets round to it.
        repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void PleaseWait_Modeless::Hide_Destroy_Modeless()
{
    corvane::callOnInterfaceThread([this] {
        hide();
        // Some window managers leave the keyboard with nobody when a
        // transient window goes: it goes back to the window covered.
        QWidget *covered = parentWidget() ? parentWidget()->window() : nullptr;
        if (covered && covered->isVisible() && !QApplication::activeWindow())
            covered->activateWindow();
    });
}

void PleaseWait_Modeless::setPanelText(const QString &text)
{
    corvane::callOnInterfaceThread([this, &text] { m_ui->_plz_wait_label->setText(text); });
}

QString PleaseWait_Modeless::panelText() const
{
    return m_ui->_plz_wait_label->text();
}
