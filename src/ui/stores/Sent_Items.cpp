/*
 * Fills the window from the sent-items file part by part, shows the selected record and holds
 * deletions in memory until they are written back. Two row numberings meet here: the table speaks
 * of listed rows, while Prev_Index and the model use record indexes, and m_listed translates
 * between them. Each record also carries the index of its stored line in m_lines. takeRows moves
 * deleted records to m_removed, rowsTaken then renews the details, and writeChanges turns
 * m_removed into changes of those lines.
 */
#include "ui/stores/Sent_Items.h"

#include "ui_Sent_Items.h"

#include "core/DataFolder.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/RowKeys.h"
#include "ui/core/ScopedPleaseWait.h"
#include "ui/core/TableSelection.h"
#include "ui/export/ListExport.h"
#include "ui/stores/StoreWindowLoad.h"

#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>

#include <algorithm>

// A reference, so readers see whatever instance the shared pointer holds at that moment. constinit
// lets this build only if it is bound before any dynamic initialisation runs.
constinit const QPointer<Sent_Items> &SENT_WND = corvane::SharedInstance<Sent_Items>::current();

namespace {

const QString kEmpty = QStringLiteral("Sent items list is empty.");
const QString kSelectOne = QStringLiteral("Please select at least one record from the sent items list to continue.");
const QString kNotRemoved = QStringLiteral("The deleted sent items could not be removed from the file: %1");

} // namespace

Sent_Items::Sent_Items(QWidget *parent)
    : StoreWindow(parent)
    , m_ui(new Ui::Sent_Items)
    , m_model(new corvane::SentItemTableModel(this))
    , m_listed(new corvane::SentItemSortModel(m_model, this))
{
    m_ui->setupUi(this);
    recordInstance(this);
    m_ui->idSendList->setModel(m_listed);
    m_ui->idSendList->setSortingEnabled(true);
    // Column 2 is the date. Enabling sorting already sorts by the header's own indicator, so the
    // wanted order is set after it.
    m_ui->idSendList->sortByColumn(2, Qt::DescendingOrder);
    // Return or F2 goes to the record's details, where its text can be read and copied.
    corvane::addRowKeys(
        m_ui->idSendList,
        [this] {
            if (!corvane::selectedRows(m_ui->idSendList).isEmpty())
                m_ui->_Mess_det_edit->setFocus();
        },
        [this] { Clear_Sel_Btn(); });
    m_ui->idSendList->horizontalHeader()->setStretchLastSection(false);
    m_ui->idSendList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_ui->idSendList->setColumnWidth(0, 150);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(m_ui->idSendList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Sent_Items::tableViewSelectionDidChange);
    awakeFromNib({m_ui->idSendList, m_ui->_sent_list_count, m_ui->_unreadable_label, m_ui->_clear_sel_btn,
                  m_ui->_clear_all_btn, m_ui->_export_btn, m_ui->_close_btn, kEmpty, kSelectOne, kEmpty});
}

Sent_Items::~Sent_Items()
{
    // Loading stops first, because posted parts use this object's model, lines and count display.
    // In the base destructor it would be too late: this class's members are gone by then.
    stopLoading();
    delete m_ui;
}

QTableView *Sent_Items::idSendList() const
{
    return m_ui->idSendList;
}

QString Sent_Items::detailsText() const
{
    return m_ui->_Mess_det_edit->toPlainText();
}

void Sent_Items::Open_Sent_Item_Wnd()
{
    openWhileLoading();
}

void Sent_Items::LoadItems()
{
    Prev_Index = INT_MAX;
    m_model->clear();
    m_lines.clear();
    // m_removed refers to lines by their index in m_lines, so both are emptied together. Old
    // entries would otherwise point at lines of the newly read file.
    m_removed.clear();
    m_ui->_Mess_det_edit->clear();
}

QString Sent_Items::Load_Thread(const LoadPost &post, const std::atomic<bool> &cancelled)
{
    const corvane::SentItemsFile result = corvane::readSentItems(
        Sent_Item_Path, corvane::kFirstLoadPart, corvane::kLoadPart, [&](corvane::SentItemsFile &part) {
            QList<corvane::SentRow> rows;
            rows.reserve(part.records.size());
            for (qsizetype i = 0; i < part.records.size(); ++i)
                rows.append(corvane::sentRow(part.records.at(i), part.recordLine.at(i)));
            // Lines and rows travel in one post, and the lines go in first, so no listed record
            // refers to a line that m_lines lacks. If the first part held 3 lines, the next part's
            // first line has index 3, just where it lands.
            post([this, lines = std::move(part.lines), rows = std::move(rows)] {
                // Parts come in file order, so their line numbers follow on from m_lines.
                m_lines += lines;
                m_model->append(rows);
                Update_Send_List_Count();
            });
            return !cancelled.load();
        });
    return corvane::unreadableNote(result.ok, result.error, result.unreadableLines,
                                   QFileInfo(Sent_Item_Path).fileName());
}

void Sent_Items::Create_Sent_Item_List(const QString &number, const QString &Message_str, const QString &Date_str,
                                       const QString &Status_str)
{
    const QString trimmed = Trim_Str(number);
    if (trimmed.isEmpty())
        return;
    // Line -1 means that no stored line belongs to this record. It can be listed and deleted like
    // the others, but writeChanges finds nothing in the file to change for it.
    m_model->append({corvane::sentRow(corvane::SentRecord{trimmed, Message_str, Date_str, Status_str}, -1)});
    Update_Send_List_Count();
}

void Sent_Items::Update_Send_List_Count()
{
    showCount();
}

// Must run before any row is removed, since removal shifts both numberings. With five records
// listed newest first, listed rows 0 and 1 map to records 4 and 3 and come back as 3, 4.
QList<int> Sent_Items::recordsOf(const QList<int> &listed) const
{
    QList<int> records;
    records.reserve(listed.size());
    for (int row : listed)
        records.append(m_listed->recordRow(row));
    std::sort(records.begin(), records.end());
    return records;
}

void Sent_Items::tableViewSelectionDidChange()
{
    const QList<int> rows = corvane::selectedRows(m_ui->idSendList);
    // An emptied selection leaves the last details on show.
    if (rows.isEmpty())
        return;
    // The first selected as listed, which need not be the first in the file.
    const int record = m_listed->recordRow(rows.first());
    // Extending the selection below its first row changes nothing here, so the text is not set
    // again, which would lose the user's cursor and marked text in it.
    if (unsigned(record) == Prev_Index)
        return;
    Prev_Index = unsigned(record);
    showDetails();
}

void Sent_Items::showDetails()
{
    // INT_MAX fails this bound as well, so "no record" needs no test of its own.
    if (Prev_Index >= unsigned(m_model->rowCount())) {
        m_ui->_Mess_det_edit->clear();
        return;
    }
    const corvane::SentRecord &record = m_model->rows().at(int(Prev_Index)).record;
    // The three values go into one arg call, which replaces all markers in a single pass. With
    // chained calls, a message containing "%3" would have the date put into it.
    m_ui->_Mess_det_edit->setPlainText(QStringLiteral("Number\t: %1\r\n\r\nMessage\t: %2\r\n\r\nDate:\t %3")
                                           .arg(record.Number, record.Message, record.Date));
}

void Sent_Items::takeRows(const QList<int> &listed)
{
    m_removed += m_model->take(recordsOf(listed));
    // Set after the take, because selection changes during the removal can set Prev_Index, and the
    // indexes behind a removed row have shifted.
    Prev_Index = INT_MAX;
}

void Sent_Items::rowsTaken()
{
    // The details follow the selection: the record now listed where the
    // first deleted one was, or none once the list is empty.
    const QList<int> listed = corvane::selectedRows(m_ui->idSendList);
    Prev_Index = listed.isEmpty() ? INT_MAX : unsigned(m_listed->recordRow(listed.first()));
    // Called directly, since tableViewSelectionDidChange ignores an empty selection and would
    // leave a deleted record's text standing.
    showDetails();
    ListreloadData();
    Update_Send_List_Count();
}

bool Sent_Items::writeChanges()
{
    if (m_removed.isEmpty())
        return true;
    corvane::ScopedPleaseWait wait(*this);
    // Per stored line, what was deleted from it and what stays.
    QSet<int> touched;
    for (const corvane::SentRow &row : std::as_const(m_removed))
        touched.insert(row.line);
    QHash<int, QList<corvane::SentRecord>> kept;
    for (const corvane::SentRow &row : m_model->rows()) {
        if (touched.contains(row.line))
            kept[row.line].append(row.record);
    }
    QList<corvane::SentLineRemoval> removals;
    for (int line : std::as_const(touched)) {
        if (line >= 0 && line < m_lines.size())
            removals.append(corvane::SentLineRemoval{m_lines.at(line), kept.value(line)});
    }
    QString error;
    if (!corvane::removeSentLines(Sent_Item_Path, removals, &error)) {
        // The wait notice goes before the message box opens. m_removed is left as it was, so the
        // next call tries the same deletions again.
        wait.hide();
        Show_MessageBox(kNotRemoved.arg(error));
        return false;
    }
    // A line that kept some of its records now reads as it was written anew.
    for (int line : std::as_const(touched)) {
        // A later deletion from this line is matched by these bytes, so they must follow the file.
        // Lines without kept records stay in m_lines, because taking them out would shift the
        // indexes other records hold.
        if (line >= 0 && line < m_lines.size() && kept.contains(line))
            m_lines[line] = corvane::sentLineBytes(kept.value(line));
    }
    m_removed.clear();
    return true;
}

void Sent_Items::Export_Btn()
{
    QList<corvane::SentExportRecord> records;
    records.reserve(nsSendListData().size());
    // In the order listed, as the user sees them.
    for (int listed = 0; listed < m_listed->rowCount(); ++listed)
        records.append(nsSendListData().at(m_listed->recordRow(listed)).record);
    corvane::exportSentItems(this, records, idSendList());
}
