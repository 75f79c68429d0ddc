/*
 * Turns the checked radio button into a list of row numbers and passes that list with Message_IS
 * to the model's fillMessages. setRecipients has to come before runFill, because OKPressed returns
 * at once while no model is set. The rows are worked out when OK is pressed, not when a radio
 * button is clicked, so they follow the table and list as they are then. Closing through OK or
 * Cancel puts the choice back to All.
 */
#include "ui/recipients/Fill_Msg_In_List.h"

#include "ui_Fill_Msg_In_List.h"

#include "core/Prompter.h"
#include "core/SharedState.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/ScopedPleaseWait.h"
#include "recipients/RecipientTableModel.h"
#include "recipients/RecipientTexts.h"
#include "ui/recipients/ListEditTexts.h"
#include "ui/core/TableSelection.h"

namespace {

enum Choice { All, Selected, Blank };

// A message counts as blank when its length is zero; one made of spaces is not blank and keeps its
// text.
QList<int> blankRows(const corvane::RecipientList &list)
{
    QList<int> rows;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).Message.isEmpty())
            rows.append(i);
    }
    return rows;
}

QList<int> allRows(int count)
{
    QList<int> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(i);
    return rows;
}

} // namespace

Fill_Msg_In_List::Fill_Msg_In_List(QWidget *parent) : QDialog(parent), m_ui(new Ui::Fill_Msg_In_List)
{
    m_ui->setupUi(this);
    connect(m_ui->_ok_btn, &QPushButton::clicked, this, &Fill_Msg_In_List::OKPressed);
    connect(m_ui->_cancel_btn, &QPushButton::clicked, this, &Fill_Msg_In_List::CancelPressed);
    connect(m_ui->_fill_msg_all, &QRadioButton::clicked, this, &Fill_Msg_In_List::Fill_To_ALL_Pressed);
    connect(m_ui->_fill_msg_selected, &QRadioButton::clicked, this, &Fill_Msg_In_List::Fill_To_Selected_Pressed);
    connect(m_ui->_fill_msg_blank, &QRadioButton::clicked, this, &Fill_Msg_In_List::Fill_To_Blank_Pressed);
    awakeFromNib();
}

Fill_Msg_In_List::~Fill_Msg_In_List()
{
    delete m_ui;
}

void Fill_Msg_In_List::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

void Fill_Msg_In_List::setRecipients(corvane::RecipientTableModel *model, QAbstractItemView *table)
{
    m_model = model;
    m_table = table;
}

int Fill_Msg_In_List::runFill()
{
    resetChoice();
    return corvane::runModal(this);
}

// The slots are connected to clicked, which setChecked does not emit, so setting the buttons here
// does not call back into them.
void Fill_Msg_In_List::choose(int choice)
{
    m_ui->_fill_msg_all->setChecked(choice == All);
    m_ui->_fill_msg_selected->setChecked(choice == Selected);
    m_ui->_fill_msg_blank->setChecked(choice == Blank);
}

void Fill_Msg_In_List::resetChoice()
{
    choose(All);
}

void Fill_Msg_In_List::Fill_To_ALL_Pressed()
{
    choose(All);
}

void Fill_Msg_In_List::Fill_To_Selected_Pressed()
{
    choose(Selected);
}

void Fill_Msg_In_List::Fill_To_Blank_Pressed()
{
    choose(Blank);
}

// A refusal or a No returns before done(), so the dialog stays open with the user's choice still
// set. Past the question, the rows are filled, the choice is reset and the run ends with 1.
void Fill_Msg_In_List::OKPressed()
{
    if (!m_model)
        return;
    QList<int> rows;
    // The text for All is the starting value; the other two branches replace it once they know
    // they have rows.
    const char *question = corvane::texts::kFillAllQuestion;
    if (m_ui->_fill_msg_selected->isChecked()) {
        rows = corvane::selectedRows(m_table);
        if (rows.isEmpty()) {
            Show_MessageBox(QString::fromLatin1(corvane::texts::kSelectRecord));
            return;
        }
        question = corvane::texts::kFillSelectedQuestion;
    } else if (m_ui->_fill_msg_blank->isChecked()) {
        rows = blankRows(m_model->list());
        if (rows.isEmpty()) {
            Show_MessageBox(QString::fromLatin1(corvane::texts::kNoBlankMessage));
            return;
        }
        question = corvane::texts::kFillBlankQuestion;
    } else {
        // With no other choice checked, every row is taken: a count of 3 gives 0, 1, 2.
        rows = allRows(m_model->rowCount());
    }
    if (!Show_YES_NO_MessageBox(QString::fromLatin1(question)))
        return;
    {
        // The inner block destroys wait and then panel before done() runs, so neither outlives the
        // fill and the panel is gone before its parent dialog closes.
        PleaseWait_Modeless panel(this);
        const corvane::ScopedPleaseWait wait(panel);
        m_model->fillMessages(rows, Message_IS);
    }
    resetChoice();
    done(1);
}

void Fill_Msg_In_List::CancelPressed()
{
    resetChoice();
    done(0);
}

void Fill_Msg_In_List::reject()
{
    CancelPressed();
}
