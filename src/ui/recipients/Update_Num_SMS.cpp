/*
 * Loads one recipient into the fields, lets the user edit it and writes it back with the model's
 * replace. Between setRow and OKPressed the row index and the original number are held in the
 * widgets m_s_indx_str and m_s_str, not in members. The order is setRecipients, setRow, then
 * runUpdate. Both OK and Cancel empty the fields on closing, so a further run needs setRow again.
 */
#include "ui/recipients/Update_Num_SMS.h"

#include "ui_Update_Num_SMS.h"

#include "core/Prompter.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/MessageLength.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientTableModel.h"
#include "ui/recipients/NumberField.h"

#include <QAbstractButton>
#include <QSignalBlocker>

namespace {

// An option that was not set counts as off.
bool isOn(const QAbstractButton *option)
{
    return option && option->isChecked();
}

} // namespace

Update_Num_SMS::Update_Num_SMS(QWidget *parent) : QDialog(parent), m_ui(new Ui::Update_Num_SMS)
{
    m_ui->setupUi(this);
    corvane::prepareMessageView(m_ui->m_msg_str);
    connect(m_ui->_ok_btn, &QPushButton::clicked, this, &Update_Num_SMS::OKPressed);
    connect(m_ui->_cancel_btn, &QPushButton::clicked, this, &Update_Num_SMS::CancelPressed);
    connect(m_ui->m_num_str, &QLineEdit::textChanged, this, &Update_Num_SMS::controlTextDidChange);
    connect(m_ui->m_msg_str, &QPlainTextEdit::textChanged, this, &Update_Num_SMS::textDidChange);
    awakeFromNib();
}

Update_Num_SMS::~Update_Num_SMS()
{
    delete m_ui;
}

void Update_Num_SMS::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

void Update_Num_SMS::setRecipients(corvane::RecipientTableModel *model, const corvane::ExclusionTableModel *exclusions)
{
    m_model = model;
    m_exclusions = exclusions;
}

void Update_Num_SMS::setOptions(const QAbstractButton *skipDuplicates, const QAbstractButton *exclusion)
{
    m_skipDuplicates = skipDuplicates;
    m_exclusionOption = exclusion;
}

void Update_Num_SMS::setLengthLabel(corvane::LengthLabel lengthLabel)
{
    m_lengthLabel = std::move(lengthLabel);
}

void Update_Num_SMS::setRow(int index, const RecipientEntry &entry)
{
    m_ui->m_num_str->setText(entry.Number);
    m_ui->m_s_str->setText(entry.Number);
    {
        // Opening on a long message is not typing past one SMS: no notice.
        const QSignalBlocker blocker(m_ui->m_msg_str);
        m_ui->m_msg_str->setPlainText(entry.Message);
    }
    m_ui->m_s_indx_str->setText(QString::number(index));
    // With the view's signals blocked, textDidChange does not run, so the label is set here. The
    // false keeps a length callback from showing its notice; without a callback, lengthLabelText
    // supplies the text.
    m_ui->m_st_msg_cnt->setText(m_lengthLabel ? m_lengthLabel(entry.Message, m_ui->m_st_msg_cnt->text(), false)
                                              : corvane::lengthLabelText(entry.Message, {}));
}

int Update_Num_SMS::runUpdate()
{
    m_ui->m_num_str->setFocus();
    m_ui->m_num_str->selectAll();
    return corvane::runModal(this);
}

// Emptying m_s_indx_str also drops the target row: the next OK cannot read an index from it and
// closes with 0.
void Update_Num_SMS::clearFields()
{
    m_ui->m_num_str->clear();
    {
        const QSignalBlocker blocker(m_ui->m_msg_str);
        m_ui->m_msg_str->clear();
    }
    m_ui->m_s_str->clear();
    m_ui->m_s_indx_str->clear();
    m_ui->m_st_msg_cnt->setText(QStringLiteral("0 Characters"));
}

void Update_Num_SMS::refuse(const QString &message)
{
    Show_MessageBox(message);
    m_ui->m_num_str->setFocus();
}

void Update_Num_SMS::OKPressed()
{
    bool indexOk = false;
    // Empty text leaves indexOk false. The row must also still exist: index 7 in a list of 7 rows
    // is out of range, and the dialog then closes with 0 and changes nothing.
    const int row = m_ui->m_s_indx_str->text().toInt(&indexOk);
    if (!m_model || !m_exclusions || !indexOk || row < 0 || row >= m_model->rowCount()) {
        clearFields();
        done(0);
        return;
    }
    QString number = m_ui->m_num_str->text();
    // setRow fills the view with signals blocked, so a stored message over the cap has not been
    // cut if the user never edited it; this cut covers that case.
    const QString message = corvane::cutMessageText(m_ui->m_msg_str);
    // The list given to the check still contains the row being edited, so an unchanged number
    // could be taken for a duplicate of itself.
    if (m_ui->m_s_str->text() != number) {
        // The address of number is passed too, so whatever the check leaves in it is what the row
        // receives.
        const corvane::NumberCheck check =
            corvane::checkTypedNumber(number, isOn(m_skipDuplicates), isOn(m_exclusionOption), m_model->list(),
                                      m_exclusions->list(), &number);
        if (check != corvane::NumberCheck::Accepted) {
            // The fields and the stored row stay as they are, so the user can correct the number
            // and press OK again.
            refuse(corvane::refusalText(check));
            return;
        }
    }
    m_model->replace(row, RecipientEntry{number, message});
    clearFields();
    done(1);
}

void Update_Num_SMS::CancelPressed()
{
    clearFields();
    done(0);
}

void Update_Num_SMS::reject()
{
    CancelPressed();
}

void Update_Num_SMS::controlTextDidChange()
{
    corvane::limitNumberField(m_ui->m_num_str);
}

void Update_Num_SMS::textDidChange()
{
    corvane::followMessageLength(m_ui->m_msg_str, m_ui->m_st_msg_cnt, m_lengthLabel);
}
