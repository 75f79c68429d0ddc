// The main window's fill and edit dialogs: the composer message into many
// rows, one row's number and message, and one new message for the selected rows.

#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/Prompter.h"
#include "core/SharedState.h"
#include "ui/export/ListExport.h"
#include "recipients/MessageLength.h"
#include "recipients/RecipientTableModel.h"
#include "recipients/RecipientTexts.h"
#include "ui/recipients/Fill_Msg_In_List.h"
#include "ui/recipients/ListEditTexts.h"
#include "ui/core/TableSelection.h"
#include "ui/recipients/Update_Num_SMS.h"
#include "ui/recipients/Update_Sel_Num_SMS.h"

void CorvaneAppDelegate::connectEditControls()
{
    const corvane::LengthLabel lengthLabel = [this](const QString &message, const QString &previous, bool open_dlg) {
        return Long_SMS_Calculation(message, previous, open_dlg);
    };
    Fill_Msg_Window = new Fill_Msg_In_List(this);
    Fill_Msg_Window->setRecipients(m_recipients, m_ui->idTableView);
    Update_Num_Msg_Window = new Update_Num_SMS(this);
    Update_Num_Msg_Window->setRecipients(m_recipients, m_exclusions);
    Update_Num_Msg_Window->setOptions(m_ui->_Skip_Duplicate_Chk, m_ui->_Exclusion_Chk);
    Update_Num_Msg_Window->setLengthLabel(lengthLabel);
    auto *selectedDialog = new Update_Sel_Num_SMS(this);
    selectedDialog->setRecipients(m_recipients, m_ui->idTableView);
    selectedDialog->setLengthLabel(lengthLabel);
    Open_Export_Files = corvane::openExportDialog(this);

    connect(m_ui->_Fill_Msg_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Fill_Msg_Btn);
    connect(m_ui->idTableView, &QAbstractItemView::doubleClicked, this, &CorvaneAppDelegate::doubleClickInTable);
    connect(m_ui->_update_sel_msgs_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Update_Sel_Msgs_Btn);
    connect(m_ui->_export_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Export_Btn);
}

void CorvaneAppDelegate::Fill_Msg_Btn()
{
    if (m_recipients->rowCount() == 0) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kListEmpty));
        m_ui->_numberEdit->setFocus();
        return;
    }
    Message_IS = composerText();
    if (Message_IS.isEmpty()) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kEnterMessage));
        m_ui->_messageEdit->setFocus();
        return;
    }
    if (Message_IS.size() > corvane::kMaxMessageLength) {
        Message_IS = corvane::cutToMessageLimit(Message_IS);
        m_ui->_messageEdit->setPlainText(Message_IS);
    }
    if (Fill_Msg_Window->runFill() == 1)
        m_prevComposerMsg = Message_IS;
}

void CorvaneAppDelegate::doubleClickInTable()
{
    const QList<int> rows = corvane::selectedRows(m_ui->idTableView);
    if (rows.isEmpty())
        return;
    if (rows.size() > 1) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kSelectOnlyOne));
        return;
    }
    OnGetSelected();
}

void CorvaneAppDelegate::OnGetSelected()
{
    const QList<int> rows = corvane::selectedRows(m_ui->idTableView);
    if (m_recipients->rowCount() == 0 || rows.isEmpty() || rows.first() >= m_recipients->rowCount())
        return;
    const int row = rows.first();
    Update_Num_Msg_Window->setRow(row, m_recipients->list().at(row));
    Update_Num_Msg_Window->runUpdate();
}

void CorvaneAppDelegate::Update_Sel_Msgs_Btn()
{
    if (m_recipients->rowCount() == 0) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kListEmpty));
        m_ui->idTableView->setFocus();
        return;
    }
    if (corvane::selectedRows(m_ui->idTableView).isEmpty()) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kSelectRecord));
        m_ui->idTableView->setFocus();
        return;
    }
    Update_Sel_Num_SMS::defaultInstance()->Open_Dialog();
}
