#include "core/ui/PleaseWait_Modeless.h"

#include "core/ui/Appearance.h"
#include "core/ui/InterfaceThread.h"
#include "ui_PleaseWait_Modeless.h"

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
        // Drawn now, not when the interface thread next gets round to it.
        repaint();
    });
}

void PleaseWait_Modeless::Hide_Destroy_Modeless()
{
    corvane::callOnInterfaceThread([this] { hide(); });
}

void PleaseWait_Modeless::setPanelText(const QString &text)
{
    corvane::callOnInterfaceThread([this, &text] { m_ui->_plz_wait_label->setText(text); });
}

QString PleaseWait_Modeless::panelText() const
{
    return m_ui->_plz_wait_label->text();
}
