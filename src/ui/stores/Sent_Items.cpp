#include "ui/stores/Sent_Items.h"

#include "ui_Sent_Items.h"

#include "core/DataFolder.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/RowKeys.h"
#include "ui/export/ListExport.h"

#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <numeric>

Sent_Items *SENT_WND = nullptr;

namespace {

QPointer<Sent_Items> g_instance;

const QString kEmpty = QStringLiteral("Sent items list is empty.");
const QString kSelectOne = QStringLiteral("Please select at least one record from the sent items list to continue.");
const QString kClearAllQuestion = QStringLiteral(
    "\nThis option will clear the entire list contents. Are you sure you want to continue clearing the entire list?");
const QString kNotRemoved = QStringLiteral("The deleted sent items could not be removed from the file: %1");

} // namespace

Sent_Items::Sent_Items(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::Sent_Items)
    , m_model(new corvane::SentItemTableModel(this))
    , m_listed(new corvane::SentItemSortModel(m_model, this))
{
    m_ui->setupUi(this);
    if (!g_instance)
        g_instance = this;
    plz_wait_Window = new PleaseWait_Modeless(this);
    m_ui->idSendList->setModel(m_listed);
    m_ui->idSendList->setSortingEnabled(true);
    m_ui->idSendList->sortByColumn(2, Qt::DescendingOrder);
    // Return or F2 goes to the record's details, where its text can be read and copied.
    corvane::addRowKeys(
        m_ui->idSendList,
        [this] {
            if (!selectedRecords().isEmpty())
                m_ui->_Mess_det_edit->setFocus();
        },
        [this] { Clear_Sel_Btn(); });
    m_ui->idSendList->horizontalHeader()->setStretchLastSection(false);
    m_ui->idSendList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_ui->idSendList->verticalHeader()->setDefaultSectionSize(m_ui->idSendList->fontMetrics().height() + 6);
    m_ui->idSendList->setColumnWidth(0, 150);
    connect(m_ui->idSendList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Sent_Items::tableViewSelectionDidChange);
    connect(m_ui->_clear_sel_btn, &QPushButton::clicked, this, &Sent_Items::Clear_Sel_Btn);
    connect(m_ui->_clear_all_btn, &QPushButton::clicked, this, &Sent_Items::Clear_All_Btn);
    connect(m_ui->_export_btn, &QPushButton::clicked, this, &Sent_Items::Export_Btn);
    connect(m_ui->_close_btn, &QPushButton::clicked, this, &Sent_Items::Cancel_Btn);
    awakeFromNib();
}

Sent_Items::~Sent_Items()
{
    m_loader.stopAndWait();
    if (SENT_WND == this)
        SENT_WND = nullptr;
    delete m_ui;
}

Sent_Items *Sent_Items::defaultInstance()
{
    if (!g_instance)
        new Sent_Items();
    return g_instance;
}

void Sent_Items::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
    SENT_WND = this;
}

QTableView *Sent_Items::idSendList() const
{
    return m_ui->idSendList;
}

QString Sent_Items::detailsText() const
{
    return m_ui->_Mess_det_edit->toPlainText();
}

QString Sent_Items::countText() const
{
    return m_ui->_sent_list_count->text();
}

QString Sent_Items::unreadableText() const
{
    return m_ui->_unreadable_label->text();
}

void Sent_Items::Open_Sent_Item_Wnd()
{
    startLoading();
    corvane::waitBeforeShowingStoreWindow();
    corvane::runModal(this);
    m_loader.stopAndWait();
    m_loading = false;
}

void Sent_Items::startLoading()
{
    LoadItems();
    const int generation = ++m_generation;
    m_loading = true;
    m_loader.stopAndWait();
    m_loader.start([this, generation](const std::atomic<bool> &cancelled) { Load_Thread(generation, cancelled); });
}

void Sent_Items::LoadItems()
{
    Prev_Index = INT_MAX;
    m_model->clear();
    m_lines.clear();
    m_removed.clear();
    Update_Send_List_Count();
    m_ui->_Mess_det_edit->clear();
    m_ui->_unreadable_label->clear();
}

void Sent_Items::Load_Thread(int generation, const std::atomic<bool> &cancelled)
{
    // Reading and parsing stay on this thread; every change to the list is
    // handed to the interface thread, a part at a time.
    const auto post = corvane::loadPoster(this, generation, [](const Sent_Items *w) { return w->m_generation; });
    const corvane::SentItemsFile result = corvane::readSentItems(
        Sent_Item_Path, corvane::kFirstLoadPart, corvane::kLoadPart, [&](corvane::SentItemsFile &part) {
            QList<corvane::SentRow> rows;
            rows.reserve(part.records.size());
            for (qsizetype i = 0; i < part.records.size(); ++i)
                rows.append(corvane::sentRow(part.records.at(i), part.recordLine.at(i)));
            post([lines = std::move(part.lines), rows = std::move(rows)](Sent_Items *w) {
                // Parts come in file order, so their line numbers follow on from m_lines.
                w->m_lines += lines;
                w->m_model->append(rows);
                w->Update_Send_List_Count();
            });
            return !cancelled.load();
        });
    const QString note = corvane::unreadableNote(result.ok, result.error, result.unreadableLines,
                                                 QFileInfo(Sent_Item_Path).fileName());
    post([note](Sent_Items *w) {
        w->m_ui->_unreadable_label->setText(note);
        w->ListreloadData();
        w->m_ui->idSendList->scrollToTop();
        w->m_loading = false;
        emit w->loadFinished();
    });
}

void Sent_Items::ListreloadData()
{
    m_ui->idSendList->viewport()->update();
}

void Sent_Items::Create_Sent_Item_List(const QString &number, const QString &Message_str, const QString &Date_str,
                                       const QString &Status_str)
{
    const QString trimmed = Trim_Str(number);
    if (trimmed.isEmpty())
        return;
    m_model->append({corvane::sentRow(corvane::SentRecord{trimmed, Message_str, Date_str, Status_str}, -1)});
    Update_Send_List_Count();
}

void Sent_Items::Update_Send_List_Count()
{
    m_ui->_sent_list_count->setText(QStringLiteral("Total Items : %1").arg(m_model->rowCount()));
}

QList<int> Sent_Items::selectedRecords() const
{
    QList<int> records;
    for (int listed : corvane::selectedRowsOf(m_ui->idSendList))
        records.append(m_listed->recordRow(listed));
    std::sort(records.begin(), records.end());
    return records;
}

void Sent_Items::tableViewSelectionDidChange()
{
    const QList<int> rows = corvane::selectedRowsOf(m_ui->idSendList);
    if (rows.isEmpty())
        return;
    // The first selected as listed, which need not be the first in the file.
    const int record = m_listed->recordRow(rows.first());
    if (unsigned(record) == Prev_Index)
        return;
    Prev_Index = unsigned(record);
    showDetails();
}

void Sent_Items::showDetails()
{
    if (Prev_Index >= unsigned(m_model->rowCount())) {
        m_ui->_Mess_det_edit->clear();
        return;
    }
    const corvane::SentRecord &record = m_model->rows().at(int(Prev_Index)).record;
    m_ui->_Mess_det_edit->setPlainText(QStringLiteral("Number\t: %1\r\n\r\nMessage\t: %2\r\n\r\nDate:\t %3")
                                           .arg(record.Number, record.Message, record.Date));
}

void Sent_Items::Clear_Sel_Btn()
{
    if (m_model->rowCount() == 0) {
        Show_MessageBox(kEmpty);
        m_ui->idSendList->setFocus();
        return;
    }
    const QList<int> listed = corvane::selectedRowsOf(m_ui->idSendList);
    if (listed.isEmpty()) {
        Show_MessageBox(kSelectOne);
        m_ui->idSendList->setFocus();
        return;
    }
    Show_Create_Modeless();
    m_removed += m_model->take(selectedRecords());
    // The details follow the selection: the record now listed where the
    // first deleted one was, or none once the list is empty.
    Prev_Index = INT_MAX;
    const int next = std::min(listed.first(), m_listed->rowCount() - 1);
    if (next >= 0) {
        m_ui->idSendList->selectRow(next);
        Prev_Index = unsigned(m_listed->recordRow(next));
    }
    showDetails();
    ListreloadData();
    Update_Send_List_Count();
    Hide_Destroy_Modeless();
}

void Sent_Items::Clear_All_Btn()
{
    if (m_model->rowCount() == 0) {
        Show_MessageBox(kEmpty);
        m_ui->idSendList->setFocus();
        return;
    }
    if (!Show_YES_NO_MessageBox(kClearAllQuestion))
        return;
    Show_Create_Modeless();
    QList<int> all(m_model->rowCount());
    std::iota(all.begin(), all.end(), 0);
    m_removed += m_model->take(all);
    // The file follows at once, as the question said.
    writeRemovals();
    ListreloadData();
    Update_Send_List_Count();
    m_ui->_Mess_det_edit->clear();
    Hide_Destroy_Modeless();
}

bool Sent_Items::writeRemovals()
{
    if (m_removed.isEmpty())
        return true;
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
        Hide_Destroy_Modeless();
        Show_MessageBox(kNotRemoved.arg(error));
        return false;
    }
    // A line that kept some of its records now reads as it was written anew.
    for (int line : std::as_const(touched)) {
        if (line >= 0 && line < m_lines.size() && kept.contains(line))
            m_lines[line] = corvane::sentLineBytes(kept.value(line));
    }
    m_removed.clear();
    return true;
}

void Sent_Items::Cancel_Btn()
{
    Show_Create_Modeless();
    m_loader.stopAndWait();
    writeRemovals();
    Hide_Destroy_Modeless();
    done(0);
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

void Sent_Items::Show_Create_Modeless()
{
    plz_wait_Window->Show_Create_Modeless();
}

void Sent_Items::Hide_Destroy_Modeless()
{
    plz_wait_Window->Hide_Destroy_Modeless();
}
