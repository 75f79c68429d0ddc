// The main window's road into a send: the Send button, the delayed-delivery
// option, and the window's controls handed to the send job's host.

#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "sending/ui/DelayedDeliveryOption.h"
#include "sending/ui/MainWindowSend.h"

void CorvaneAppDelegate::connectSendControls()
{
    corvane::SendWindowControls controls;
    controls.window = this;
    controls.numberField = m_ui->_numberEdit;
    controls.composer = m_ui->_messageEdit;
    controls.unicode = m_ui->_Unicode_SMS_Chk;
    controls.skipDuplicates = m_ui->_Skip_Duplicate_Chk;
    controls.exclusion = m_ui->_Exclusion_Chk;
    controls.saveSentItems = m_ui->_Save_Sent_Item_Chk;
    controls.saveTemplates = m_ui->_Save_Templates_Chk;
    controls.delayedDelivery = m_ui->_Delayed_Delivry_Chk;
    controls.messageType = m_ui->_Msg_TypeComboBox;
    controls.delayedCount = m_ui->_delayed_msg_count_combo;
    controls.delayedTime = m_ui->_delayed_time_combo;
    controls.recipients = m_recipients;
    controls.recipientTable = m_ui->idTableView;
    controls.exclusionNumbers = m_exclusions;
    controls.previousComposerMessage = &m_prevComposerMsg;
    m_send = new corvane::MainWindowSend(controls, *m_modem);

    connect(m_ui->_sent_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Send_SMS_Btn);
    connect(m_ui->_Delayed_Delivry_Chk, &QCheckBox::toggled, this, &CorvaneAppDelegate::Delayed_Delivery_Chk);
    Delayed_Delivery_Chk();
    m_ui->_Delayed_Delivry_Chk->setEnabled(true);
    m_ui->_sent_btn->setEnabled(true);
}

void CorvaneAppDelegate::Send_SMS_Btn()
{
    m_send->send();
}

void CorvaneAppDelegate::Delayed_Delivery_Chk()
{
    corvane::applyDelayedDeliveryOption(m_ui->_Delayed_Delivry_Chk->isChecked(), m_ui->_delayed_msg_count_combo,
                                        m_ui->_delayed_time_combo);
}
