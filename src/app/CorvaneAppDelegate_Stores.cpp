#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "recipients/MessageLength.h"
#include "ui/stores/Sent_Items.h"
#include "ui/stores/Templates.h"
#include "ui/stores/UpdateTemp.h"

void CorvaneAppDelegate::connectStoreControls()
{
    // Both windows show as sheets over this one.
    new Sent_Items(this);
    Templates *templates = new Templates(this);
    templates->setComposer(m_ui->_messageEdit);
    // A template is counted as the composer would send it.
    templates->Update_temp_Window()->setLengthLabel([this](const QString &message) {
        return corvane::lengthLabelText(message, partRules(), languageTables());
    });
    connect(m_ui->_sent_items_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Sent_Item_Btn);
    connect(m_ui->_templates_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::View_Templates_Btn);
}

void CorvaneAppDelegate::Sent_Item_Btn()
{
    SENT_WND->Open_Sent_Item_Wnd();
}

void CorvaneAppDelegate::View_Templates_Btn()
{
    Templates::defaultInstance()->Open_Template_Wnd();
}
