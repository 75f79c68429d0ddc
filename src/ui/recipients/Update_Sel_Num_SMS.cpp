/*
 * Lists the numbers of the selected recipient rows and gives those rows one typed message.
 * LoadItems copies the numbers into SelectedNumbersModel, which exists for display: OKPressed does
 * not use that copy but reads the table's selection again and passes the row numbers to
 * fillMessages. setRecipients has to come before Open_Dialog, or the list is empty. Both ways of
 * closing clear the message, while the number list stays until the next LoadItems.
 */
#include "ui/recipients/Update_Sel_Num_SMS.h"

#include "ui_Update_Sel_Num_SMS.h"

#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/ScopedPleaseWait.h"
#include "ui/core/TableSelection.h"
#include "recipients/RecipientTableModel.h"
#include "ui/recipients/ListEditTexts.h"

#include <QAbstractTableModel>
#include <QSignalBlocker>

namespace corvane {

// The dialog's list: one read-only column "Number".
class SelectedNumbersModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    const QStringList &numbers() const { return m_numbers; }

    void setNumbers(const QStringList &numbers)
    {
        // The reset pair tells attached views to drop their indexes and read the rows afresh; a
        // change outside it would leave them with stale rows.
        beginResetModel();
        m_numbers = numbers;
        endResetModel();
    }

    void append(const QString &number)
    {
        // First and last are the same because one row is added: with 3 numbers present the new row
        // is 3. The call must come before the append, while size() still gives that position.
        beginInsertRows(QModelIndex(), int(m_numbers.size()), int(m_numbers.size()));
        m_numbers.append(number);
        endInsertRows();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent is a cell, and cells in a table have no children, hence 0.
        return parent.isValid() ? 0 : int(m_numbers.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Roles other than display, and rows past the end, get an empty value, so at() is not
        // reached with a row beyond the list.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_numbers.size())
            return {};
        return m_numbers.at(index.row());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
            return QStringLiteral("Number");
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Leaving out ItemIsEditable is what makes the cells read-only.
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    QStringList m_numbers;
};

} // namespace corvane

Update_Sel_Num_SMS::Update_Sel_Num_SMS(QWidget *parent) : QDialog(parent), m_ui(new Ui::Update_Sel_Num_SMS)
{
    m_ui->setupUi(this);
    // The dialog is the model's Qt parent and deletes it, so the destructor frees only m_ui. It is
    // created after setupUi, which makes the List_View it is attached to.
    List_data_Object = new corvane::SelectedNumbersModel(this);
    m_ui->List_View->setModel(List_data_Object);
    corvane::prepareMessageView(m_ui->m_msg_str);
    connect(m_ui->_ok_btn, &QPushButton::clicked, this, &Update_Sel_Num_SMS::OKPressed);
    connect(m_ui->_cancel_btn, &QPushButton::clicked, this, &Update_Sel_Num_SMS::CancelPressed);
    connect(m_ui->m_msg_str, &QPlainTextEdit::textChanged, this, &Update_Sel_Num_SMS::textDidChange);
    recordInstance(this);
    awakeFromNib();
}

Update_Sel_Num_SMS::~Update_Sel_Num_SMS()
{
    delete m_ui;
}

void Update_Sel_Num_SMS::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

void Update_Sel_Num_SMS::setRecipients(corvane::RecipientTableModel *model, QAbstractItemView *table)
{
    m_model = model;
    m_table = table;
}

void Update_Sel_Num_SMS::setLengthLabel(corvane::LengthLabel lengthLabel)
{
    m_lengthLabel = std::move(lengthLabel);
}

int Update_Sel_Num_SMS::Open_Dialog()
{
    // The list is a copy of numbers made on the interface thread: no worker
    // reads the recipient table, and there is no second to wait for it.
    LoadItems();
    m_ui->m_msg_str->setFocus();
    return corvane::runModal(this);
}

// Rows whose number is blank after trimming are left out of the list but remain selected, so the
// count shown can be lower than the number of rows OKPressed fills. Without a model the list is
// emptied.
void Update_Sel_Num_SMS::LoadItems()
{
    QStringList numbers;
    if (m_model) {
        for (int row : corvane::selectedRows(m_table)) {
            // A row at or past the model's count is skipped, which keeps at(row) within the list.
            if (row >= m_model->rowCount())
                continue;
            const QString number = Trim_Str(m_model->list().at(row).Number);
            if (!number.isEmpty())
                numbers.append(number);
        }
    }
    List_data_Object->setNumbers(numbers);
    Update_num_Count();
    m_ui->List_View->scrollToTop();
}

// Duplicates are not looked for: the same number appended twice is listed and counted twice.
void Update_Sel_Num_SMS::Create_Number_List(const QString &number)
{
    const QString trimmed = Trim_Str(number);
    if (trimmed.isEmpty())
        return;
    List_data_Object->append(trimmed);
    Update_num_Count();
}

// The count comes from the model, so this has to follow each change to the list; three numbers
// give "Total Selected Numbers : 3".
void Update_Sel_Num_SMS::Update_num_Count()
{
    m_ui->m_st_num_cnt->setText(QString::fromLatin1(corvane::texts::kTotalSelected).arg(List_data_Object->rowCount()));
}

QStringList Update_Sel_Num_SMS::numbers() const
{
    return List_data_Object->numbers();
}

void Update_Sel_Num_SMS::clearMessage()
{
    {
        // Blocking the signal keeps the clear from reaching textDidChange and the length callback;
        // the label is therefore reset by hand.
        const QSignalBlocker blocker(m_ui->m_msg_str);
        m_ui->m_msg_str->clear();
    }
    m_ui->m_st_msg_cnt->setText(QStringLiteral("0 Characters"));
}

void Update_Sel_Num_SMS::OKPressed()
{
    const QString message = corvane::cutMessageText(m_ui->m_msg_str);
    // The text is not trimmed, so a message of spaces is accepted; only a zero-length one is
    // refused.
    if (message.isEmpty()) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kEnterMessage));
        m_ui->m_msg_str->setFocus();
        return;
    }
    // A No keeps both the dialog and the typed message, as clearMessage comes later.
    if (!Show_YES_NO_MessageBox(QString::fromLatin1(corvane::texts::kUpdateSelectedQuestion)))
        return;
    if (m_model) {
        // The block ends the wait objects before the message is cleared and the dialog closes.
        PleaseWait_Modeless panel(this);
        const corvane::ScopedPleaseWait wait(panel);
        m_model->fillMessages(corvane::selectedRows(m_table), message);
    }
    clearMessage();
    done(1);
}

void Update_Sel_Num_SMS::CancelPressed()
{
    clearMessage();
    done(0);
}

void Update_Sel_Num_SMS::reject()
{
    CancelPressed();
}

void Update_Sel_Num_SMS::textDidChange()
{
    corvane::followMessageLength(m_ui->m_msg_str, m_ui->m_st_msg_cnt, m_lengthLabel);
}
