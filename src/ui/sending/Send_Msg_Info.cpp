/*
 * Puts the question to the user and, on OK, copies the message into the recipient rows before the
 * dialog closes. runQuestion keeps the message in m_message just for the modal run, because
 * OKPressed reads it from there. Each way out resets the choice and then ends the run with its own
 * result code, which is all the caller gets back.
 */
#include "ui/sending/Send_Msg_Info.h"

#include "ui_Send_Msg_Info.h"

#include "core/SharedState.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/ScopedPleaseWait.h"
#include "ui/sending/MessageFill.h"

Send_Msg_Info::Send_Msg_Info(QWidget *parent) : QDialog(parent), m_ui(new Ui::Send_Msg_Info)
{
    m_ui->setupUi(this);
    connect(m_ui->_ok_btn, &QPushButton::clicked, this, &Send_Msg_Info::OKPressed);
    connect(m_ui->_continue_btn, &QPushButton::clicked, this, &Send_Msg_Info::ContinuePressed);
    connect(m_ui->_cancel_btn, &QPushButton::clicked, this, &Send_Msg_Info::CancelPressed);
    connect(m_ui->_fill_msg_all, &QRadioButton::clicked, this, &Send_Msg_Info::Fill_To_ALL_Pressed);
    connect(m_ui->_fill_msg_blank, &QRadioButton::clicked, this, &Send_Msg_Info::Fill_To_Blank_Pressed);
    recordInstance(this);
    awakeFromNib();
}

Send_Msg_Info::~Send_Msg_Info()
{
    delete m_ui;
}

void Send_Msg_Info::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

void Send_Msg_Info::setRecipientModel(corvane::RecipientTableModel *model)
{
    m_model = model;
}

int Send_Msg_Info::runQuestion(const QString &message)
{
    m_message = message;
    resetChoice();
    const int result = corvane::runModal(this);
    m_message.clear();
    return result;
}

bool Send_Msg_Info::allChosen() const
{
    return m_ui->_fill_msg_all->isChecked();
}

void Send_Msg_Info::resetChoice()
{
    Fill_To_ALL_Pressed();
}

void Send_Msg_Info::Fill_To_ALL_Pressed()
{
    // The button to check comes first: Qt does not let the checked button of an exclusive group be
    // unchecked directly. setChecked emits no clicked signal, so the handler does not call itself.
    m_ui->_fill_msg_all->setChecked(true);
    m_ui->_fill_msg_blank->setChecked(false);
}

void Send_Msg_Info::Fill_To_Blank_Pressed()
{
    m_ui->_fill_msg_blank->setChecked(true);
    m_ui->_fill_msg_all->setChecked(false);
}

void Send_Msg_Info::OKPressed()
{
    // Taken before resetChoice, which would turn a chosen "blank rows" back into "all".
    const corvane::FillTarget target =
        allChosen() ? corvane::FillTarget::AllRows : corvane::FillTarget::BlankRows;
    if (m_model) {
        // The inner scope ends the wait before done closes the dialog that is the panel's parent.
        PleaseWait_Modeless panel(this);
        const corvane::ScopedPleaseWait wait(panel);
        corvane::fillRecipientMessages(*m_model, m_message, target, m_fillRows);
    }
    resetChoice();
    done(1);
}

void Send_Msg_Info::ContinuePressed()
{
    resetChoice();
    done(0);
}

void Send_Msg_Info::CancelPressed()
{
    resetChoice();
    done(kCancelled);
}

void Send_Msg_Info::reject()
{
    // QDialog's own reject gives 0, which would read as Continue and send.
    CancelPressed();
}
