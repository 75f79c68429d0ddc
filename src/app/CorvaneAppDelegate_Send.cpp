// The main window's road into a send: the Send and Send Selected buttons, the
// selection of the rows the last send did not send, the delayed-delivery
// option, and the window's controls handed to the send job's host.

#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/DeveloperLog.h"
#include "core/Prompter.h"
#include "ui/core/TableSelection.h"
#include "recipients/RecipientTableModel.h"
#include "recipients/RecipientTexts.h"
#include "sending/DeliveryReportChoice.h"
#include "sending/SendJob.h"
#include "ui/sending/DelayedDeliveryOption.h"
#include "ui/sending/MainWindowSend.h"

void CorvaneAppDelegate::connectSendControls()
{
    corvane::SendWindowControls controls;
    controls.window = this;
    controls.numberField = m_ui->_numberEdit;
    controls.composer = m_ui->_messageEdit;
    controls.unicode = m_ui->_Unicode_SMS_Chk;
    controls.languageTables = m_ui->_Language_Tables_Combo;
    controls.retries = m_ui->_Retries_Spin;
    controls.skipDuplicates = m_ui->_Skip_Duplicate_Chk;
    controls.exclusion = m_ui->_Exclusion_Chk;
    controls.saveSentItems = m_ui->_Save_Sent_Item_Chk;
    controls.saveTemplates = m_ui->_Save_Templates_Chk;
    controls.delayedDelivery = m_ui->_Delayed_Delivry_Chk;
    controls.messageType = m_ui->_Msg_TypeComboBox;
    controls.delayedCount = m_ui->_delayed_msg_count_combo;
    controls.delayedTime = m_ui->_delayed_time_combo;
    controls.deliveryReports = m_ui->_Delivery_Reports_Chk;
    controls.waitReports = m_ui->_wait_reports_spin;
    controls.recipients = m_recipients;
    controls.recipientTable = m_ui->idTableView;
    controls.exclusionNumbers = m_exclusions;
    controls.previousComposerMessage = &m_prevComposerMsg;
    m_send = new corvane::MainWindowSend(controls, *m_modem);

    connect(m_ui->_sent_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Send_SMS_Btn);
    connect(m_ui->_send_selected_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Send_Selected_Btn);
    connect(m_ui->_select_not_sent_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Select_Not_Sent_Btn);
    connect(m_ui->_select_not_confirmed_btn, &QPushButton::clicked, this,
            &CorvaneAppDelegate::Select_Not_Confirmed_Btn);
    connect(m_ui->_select_partly_sent_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Select_Partly_Sent_Btn);
    connect(m_ui->_select_not_delivered_btn, &QPushButton::clicked, this,
            &CorvaneAppDelegate::Select_Not_Delivered_Btn);
    const corvane::DeliveryReportChoice reports = corvane::readDeliveryReportChoice();
    m_ui->_Delivery_Reports_Chk->setChecked(reports.request);
    m_ui->_wait_reports_spin->setValue(reports.waitMinutes);
    m_ui->_wait_reports_spin->setEnabled(reports.request);
    m_ui->_wait_reports_label->setEnabled(reports.request);
    connect(m_ui->_Delivery_Reports_Chk, &QCheckBox::toggled, this, &CorvaneAppDelegate::deliveryReportsChanged);
    connect(m_ui->_wait_reports_spin, qOverload<int>(&QSpinBox::valueChanged), this,
            &CorvaneAppDelegate::deliveryReportsChanged);
    connect(m_ui->_Delayed_Delivry_Chk, &QCheckBox::toggled, this, &CorvaneAppDelegate::Delayed_Delivery_Chk);
    Delayed_Delivery_Chk();
    m_ui->_Delayed_Delivry_Chk->setEnabled(true);
    m_ui->_sent_btn->setEnabled(true);
    m_ui->_send_selected_btn->setEnabled(true);
}

void CorvaneAppDelegate::Send_SMS_Btn()
{
    m_send->send();
}

void CorvaneAppDelegate::Send_Selected_Btn()
{
    if (corvane::sendJobRunning())
        return;
    const QList<int> rows = selectedRecipientRows();
    if (m_recipients->rowCount() > 0 && rows.isEmpty()) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kSelectRecord));
        m_ui->idTableView->setFocus();
        return;
    }
    // An empty list gets the job's own message.
    m_send->sendRows(rows);
}

void CorvaneAppDelegate::Select_Not_Sent_Btn()
{
    using corvane::Outcome;
    selectRecipientRows(m_recipients->rowsToSendAgain({Outcome::NotSent, Outcome::NotAttempted}));
}

void CorvaneAppDelegate::Select_Partly_Sent_Btn()
{
    selectRecipientRows(m_recipients->rowsToSendAgain({corvane::Outcome::PartlySent}));
}

void CorvaneAppDelegate::Select_Not_Delivered_Btn()
{
    selectRecipientRows(m_recipients->rowsWithStatus({corvane::Outcome::NotDelivered}));
}

void CorvaneAppDelegate::deliveryReportsChanged()
{
    const bool request = m_ui->_Delivery_Reports_Chk->isChecked();
    m_ui->_wait_reports_spin->setEnabled(request);
    m_ui->_wait_reports_label->setEnabled(request);
    QString error;
    if (!corvane::writeDeliveryReportChoice({request, m_ui->_wait_reports_spin->value()}, &error))
        Show_NSLog_Message(corvane::logFiles(), QtWarningMsg,
                           QStringLiteral("The delivery report options could not be kept: %1").arg(error));
}

void CorvaneAppDelegate::Select_Not_Confirmed_Btn()
{
    selectRecipientRows(m_recipients->rowsWithStatus({corvane::Outcome::NotConfirmed}));
}

QList<int> CorvaneAppDelegate::selectedRecipientRows() const
{
    return corvane::selectedRows(m_ui->idTableView);
}

void CorvaneAppDelegate::selectRecipientRows(const QList<int> &rows)
{
    corvane::selectRows(m_ui->idTableView, rows);
    m_ui->idTableView->setFocus();
}

void CorvaneAppDelegate::Delayed_Delivery_Chk()
{
    corvane::applyDelayedDeliveryOption(m_ui->_Delayed_Delivry_Chk->isChecked(), m_ui->_delayed_msg_count_combo,
                                        m_ui->_delayed_time_combo);
}
