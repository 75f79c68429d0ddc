#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/ScopedPleaseWait.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/HomeRegion.h"
#include "recipients/MessageLength.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientTableModel.h"
#include "ui/recipients/NumberField.h"
#include "recipients/RecipientTexts.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QSet>

#include <algorithm>

#include <algorithm>

namespace {

bool isOn(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

void CorvaneAppDelegate::connectRecipientControls()
{
    fillHomeRegions();
    connect(m_ui->_region_combo, &QComboBox::currentIndexChanged, this, &CorvaneAppDelegate::homeRegionChosen);
    connect(m_ui->_add_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Add_Number);
    connect(m_ui->_numberEdit, &QLineEdit::returnPressed, this, &CorvaneAppDelegate::Add_Number);
    connect(m_ui->_numberEdit, &QLineEdit::textChanged, this, [this] { controlTextDidChange(m_ui->_numberEdit); });
    connect(m_ui->_clear_sel_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Clear_Sel_Btn);
    connect(m_ui->_clear_all_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Clear_All_Btn);
    connect(m_ui->_reset_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Reset_Btn);
    connect(m_ui->_load_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::Load_Number);
    // The label follows every change of the list, whoever makes it.
    connect(m_recipients, &corvane::RecipientTableModel::countChanged, this, &CorvaneAppDelegate::Update_List_Count);
}

void CorvaneAppDelegate::fillHomeRegions()
{
    const QSignalBlocker blocker(m_ui->_region_combo);
    m_ui->_region_combo->addItem(QStringLiteral("None"), QString());
    for (const QString &region : corvane::knownRegions())
        m_ui->_region_combo->addItem(corvane::regionDisplayName(region), region);
    const int current = m_ui->_region_combo->findData(corvane::homeRegion());
    m_ui->_region_combo->setCurrentIndex(std::max(current, 0));
    m_ui->_region_hint->setVisible(corvane::homeRegion().isEmpty());
}

void CorvaneAppDelegate::homeRegionChosen(int index)
{
    const QString region = m_ui->_region_combo->itemData(index).toString();
    if (region == corvane::homeRegion())
        return;
    corvane::setHomeRegion(region);
    m_ui->_region_hint->setVisible(region.isEmpty());
    // National numbers now mean other phones: duplicates, exclusions and
    // landline hints follow.
    m_recipients->reindex();
    m_exclusions->reindex();
}

void CorvaneAppDelegate::Add_Number()
{
    QString number;
    const corvane::NumberCheck check =
        corvane::checkTypedNumber(m_ui->_numberEdit->text(), isOn(m_ui->_Skip_Duplicate_Chk),
                                  isOn(m_ui->_Exclusion_Chk), m_recipients->list(), m_exclusions->list(), &number);
    if (check != corvane::NumberCheck::Accepted) {
        Show_MessageBox(corvane::refusalText(check));
        m_ui->_numberEdit->setFocus();
        return;
    }
    Create_Num_Msg_List(number, composerText());
    m_ui->_numberEdit->clear();
    m_ui->_numberEdit->setFocus();
}

void CorvaneAppDelegate::Create_Num_Msg_List(const QString &number, const QString &message_val)
{
    const QString trimmed = Trim_Str(number);
    if (trimmed.isEmpty())
        return;
    m_recipients->append(RecipientEntry{trimmed, message_val});
    notePreviousComposerMessage();
}

void CorvaneAppDelegate::notePreviousComposerMessage()
{
    // The first row added while the composer holds text records that text as
    // the one last applied to the list.
    const QString current = composerText();
    if (m_prevComposerMsg.isEmpty() && !current.isEmpty())
        m_prevComposerMsg = current;
}

void CorvaneAppDelegate::Update_List_Count()
{
    m_ui->_gsm_list_count->setText(QString::fromLatin1(corvane::texts::kTotalNumbers).arg(m_recipients->rowCount()));
}

void CorvaneAppDelegate::controlTextDidChange(QObject *control)
{
    if (control != m_ui->_numberEdit)
        return;
    corvane::limitNumberField(m_ui->_numberEdit);
}

void CorvaneAppDelegate::Clear_Sel_Btn()
{
    if (m_recipients->rowCount() == 0) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kListEmpty));
        m_ui->idTableView->setFocus();
        return;
    }
    QSet<int> selected;
    for (const QModelIndex &index : m_ui->idTableView->selectionModel()->selectedIndexes())
        selected.insert(index.row());
    if (selected.isEmpty()) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kSelectRecord));
        m_ui->idTableView->setFocus();
        return;
    }
    {
        const corvane::ScopedPleaseWait wait(*this);
        const int first = *std::min_element(selected.begin(), selected.end());
        m_recipients->removeRowsAt(QList<int>(selected.begin(), selected.end()));
        // The row that took the place of the first one deleted, so Delete can go on.
        if (m_recipients->rowCount() > 0)
            m_ui->idTableView->selectRow(std::min(first, m_recipients->rowCount() - 1));
    }
    if (m_recipients->rowCount() == 0) {
        m_ui->_numberEdit->clear();
        m_ui->_numberEdit->setFocus();
    } else {
        m_ui->idTableView->setFocus();
    }
}

void CorvaneAppDelegate::Clear_All_Btn()
{
    if (m_recipients->rowCount() == 0) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kListEmpty));
        m_ui->idTableView->setFocus();
        return;
    }
    if (!Show_YES_NO_MessageBox(QString::fromLatin1(corvane::texts::kClearAllQuestion)))
        return;
    const corvane::ScopedPleaseWait wait(*this);
    m_recipients->clear();
    m_ui->_numberEdit->clear();
    m_ui->_numberEdit->setFocus();
}

void CorvaneAppDelegate::Reset_Btn()
{
    // Clear All beside it asks; so does this, whenever there is something to lose.
    const bool somethingToLose = m_recipients->rowCount() > 0 || !m_ui->_numberEdit->text().isEmpty()
        || !composerText().isEmpty();
    if (somethingToLose && !corvane::askYesNoDefaultNo(QString::fromLatin1(corvane::texts::kResetQuestion))) {
        m_ui->_reset_btn->setFocus();
        return;
    }
    m_prevComposerMsg.clear();
    m_ui->_numberEdit->clear();
    m_ui->_messageEdit->clear();
    m_recipients->clear();
    m_ui->_Msg_char_count->setText(corvane::lengthLabelText(QString(), {}));
    m_ui->_Msg_TypeComboBox->setCurrentIndex(1);
    for (QCheckBox *option : {m_ui->_Delayed_Delivry_Chk, m_ui->_Exclusion_Chk, m_ui->_Save_Sent_Item_Chk,
                              m_ui->_Save_Templates_Chk, m_ui->_Skip_Duplicate_Chk, m_ui->_Unicode_SMS_Chk})
        option->setChecked(false);
    for (QComboBox *list : {m_ui->_delayed_time_combo, m_ui->_delayed_msg_count_combo}) {
        list->setEnabled(false);
        list->setCurrentIndex(-1);
    }
    Update_List_Count();
    m_ui->_numberEdit->setFocus();
}

int CorvaneAppDelegate::numberOfRowsInTableView(const QAbstractItemView *table) const
{
    if (table == m_ui->idTableView)
        return m_recipients->rowCount();
    if (table == m_ui->idExclusionTableView)
        return m_exclusions->rowCount();
    return 0;
}

QVariant CorvaneAppDelegate::objectValueForTableColumn(const QAbstractItemView *table, const QString &column,
                                                       int row) const
{
    QAbstractItemModel *model = nullptr;
    if (table == m_ui->idTableView)
        model = m_recipients;
    else if (table == m_ui->idExclusionTableView)
        model = m_exclusions;
    if (!model || row < 0 || row >= model->rowCount())
        return {};
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == column)
            return model->data(model->index(row, c));
    }
    return {};
}
