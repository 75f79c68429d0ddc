#include "ui/stores/Templates.h"

#include "ui_Templates.h"

#include "core/DataFolder.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/RowKeys.h"
#include "ui/export/ListExport.h"
#include "recipients/MessageLength.h"
#include "ui/stores/UpdateTemp.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <algorithm>
#include <numeric>

Templates *Template_Window = nullptr;

namespace {

QPointer<Templates> g_instance;

const QString kListEmpty = QStringLiteral("Templates list is empty.");
const QString kNumberListEmpty = QStringLiteral("Templates number list is empty.");
const QString kItemsEmpty = QStringLiteral("Templates items list is empty.");
const QString kSelectOne = QStringLiteral("Please select at least one record from the templates list to continue.");
const QString kOnlyOne = QStringLiteral("Please select only one record to update.");
const QString kClearAllQuestion = QStringLiteral(
    "\nThis option will clear the entire list contents. Are you sure you want to continue clearing the entire list?");
const QString kLimitQuestion = QStringLiteral(
    "Maximum characters limit is 1600.\r\n\r\nPress 'Yes' to continue to the composer window and it will show the "
    "first 1600 characters of your message, otherwise press 'No'.");
const QString kNotWritten = QStringLiteral("The templates could not be saved: %1");

} // namespace

Templates::Templates(QWidget *parent)
    : QDialog(parent), m_ui(new Ui::Templates), m_model(new corvane::TemplateTableModel(this))
{
    m_ui->setupUi(this);
    if (!g_instance)
        g_instance = this;
    m_dialog = new UpdateTemp(this);
    m_dialog->setDuplicateCheck([this](const QString &text) { return Check_Duplicate_Template(text); });
    plz_wait_Window = new PleaseWait_Modeless(this);
    m_ui->idTemplateList->setModel(m_model);
    m_ui->idTemplateList->horizontalHeader()->setStretchLastSection(true);
    m_ui->idTemplateList->verticalHeader()->setDefaultSectionSize(m_ui->idTemplateList->fontMetrics().height() + 6);
    connect(m_ui->idTemplateList, &QTableView::doubleClicked, this, &Templates::doubleClickInTable);
    // Return or F2 edits the row, as a double click does.
    corvane::addRowKeys(m_ui->idTemplateList, [this] { doubleClickInTable(); }, [this] { Clear_Sel_Btn(); });
    connect(m_ui->_add_btn, &QPushButton::clicked, this, &Templates::AddNew_Btn);
    connect(m_ui->_update_btn, &QPushButton::clicked, this, &Templates::Update_Btn);
    connect(m_ui->_clear_sel_btn, &QPushButton::clicked, this, &Templates::Clear_Sel_Btn);
    connect(m_ui->_clear_all_btn, &QPushButton::clicked, this, &Templates::Clear_All_Btn);
    connect(m_ui->_use_btn, &QPushButton::clicked, this, &Templates::Use_template_Btn);
    connect(m_ui->_export_btn, &QPushButton::clicked, this, &Templates::Export_Btn);
    connect(m_ui->_close_btn, &QPushButton::clicked, this, &Templates::Cancel_Btn);
    awakeFromNib();
}

Templates::~Templates()
{
    m_loader.stopAndWait();
    if (Template_Window == this)
        Template_Window = nullptr;
    delete m_ui;
}

Templates *Templates::defaultInstance()
{
    if (!g_instance)
        new Templates();
    return g_instance;
}

void Templates::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
    Template_Window = this;
}

void Templates::setComposer(QPlainTextEdit *composer)
{
    Update_Composer_Msg = composer;
}

QTableView *Templates::idTemplateList() const
{
    return m_ui->idTemplateList;
}

QString Templates::countText() const
{
    return m_ui->_templ_list_count->text();
}

QString Templates::unreadableText() const
{
    return m_ui->_unreadable_label->text();
}

void Templates::Open_Template_Wnd()
{
    startLoading();
    corvane::waitBeforeShowingStoreWindow();
    corvane::runModal(this);
    m_loader.stopAndWait();
    m_loading = false;
}

void Templates::startLoading()
{
    LoadItems();
    const int generation = ++m_generation;
    m_loading = true;
    m_loader.stopAndWait();
    m_loader.start([this, generation](const std::atomic<bool> &cancelled) { Load_Thread(generation, cancelled); });
}

void Templates::LoadItems()
{
    m_model->clear();
    m_removed.clear();
    Update_Template_List_Count();
    m_ui->_unreadable_label->clear();
}

void Templates::Load_Thread(int generation, const std::atomic<bool> &cancelled)
{
    // The worker reads and sorts out repeats; the list changes on the interface thread.
    const auto post = corvane::loadPoster(this, generation, [](const Templates *w) { return w->m_generation; });
    corvane::TemplatesFile file = corvane::readTemplates(Templates_Path);
    qsizetype at = 0;
    qsizetype part = corvane::kFirstLoadPart;
    while (at < file.records.size() && !cancelled.load()) {
        const QList<corvane::TemplateRecord> records = file.records.mid(at, part);
        at += records.size();
        part = corvane::kLoadPart;
        post([records](Templates *w) {
            w->m_model->append(records);
            w->Update_Template_List_Count();
        });
    }
    const QString note = corvane::unreadableNote(file.ok, file.error, file.unreadableLines,
                                                 QFileInfo(Templates_Path).fileName());
    post([note](Templates *w) {
        w->m_ui->_unreadable_label->setText(note);
        w->ListreloadData();
        w->m_ui->idTemplateList->scrollToTop();
        w->m_loading = false;
        emit w->loadFinished();
    });
}

bool Templates::Check_Duplicate_Template(const QString &text) const
{
    const QList<corvane::TemplateRecord> &records = m_model->records();
    return std::any_of(records.cbegin(), records.cend(),
                       [&text](const corvane::TemplateRecord &record) { return record.Message == text; });
}

void Templates::Create_Template_List(const QString &text)
{
    const QString trimmed = Trim_Str(text);
    if (trimmed.isEmpty())
        return;
    m_model->append({corvane::TemplateRecord{corvane::cutToMessageLimit(trimmed), QString(), {}}});
    Update_Template_List_Count();
}

void Templates::replaceTemplate(int row, const QString &text)
{
    m_model->replaceMessage(row, text);
}

void Templates::Update_Template_List_Count()
{
    m_ui->_templ_list_count->setText(QStringLiteral("Total Items : %1").arg(m_model->rowCount()));
}

void Templates::ListreloadData()
{
    m_ui->idTemplateList->viewport()->update();
}

void Templates::AddNew_Btn()
{
    if (const std::optional<QString> text = m_dialog->addTemplate()) {
        Create_Template_List(*text);
        ListreloadData();
    }
}

void Templates::Update_Btn()
{
    if (m_model->rowCount() == 0) {
        Show_MessageBox(kNumberListEmpty);
        return;
    }
    const QList<int> rows = corvane::selectedRowsOf(m_ui->idTemplateList);
    if (rows.isEmpty() || Trim_Str(m_model->records().at(rows.first()).Message).isEmpty()) {
        Show_MessageBox(kSelectOne);
        m_ui->idTemplateList->setFocus();
        return;
    }
    OnGetSelected();
}

void Templates::doubleClickInTable()
{
    const QList<int> rows = corvane::selectedRowsOf(m_ui->idTemplateList);
    if (rows.isEmpty())
        return;
    if (rows.size() > 1) {
        Show_MessageBox(kOnlyOne);
        return;
    }
    OnGetSelected();
}

void Templates::OnGetSelected()
{
    if (m_model->rowCount() == 0)
        return;
    // With several rows selected, the row the table holds as current.
    int row = m_ui->idTemplateList->currentIndex().row();
    const QList<int> rows = corvane::selectedRowsOf(m_ui->idTemplateList);
    if (!rows.contains(row))
        row = rows.isEmpty() ? -1 : rows.first();
    if (row < 0)
        return;
    if (const std::optional<QString> text = m_dialog->editTemplate(m_model->records().at(row).Message)) {
        replaceTemplate(row, *text);
        ListreloadData();
    }
}

QList<int> Templates::selectedRowsOrSayWhyNone()
{
    QList<int> rows;
    if (m_model->rowCount() == 0)
        Show_MessageBox(kListEmpty);
    else if ((rows = corvane::selectedRowsOf(m_ui->idTemplateList)).isEmpty())
        Show_MessageBox(kSelectOne);
    if (rows.isEmpty())
        m_ui->idTemplateList->setFocus();
    return rows;
}

void Templates::Clear_Sel_Btn()
{
    const QList<int> rows = selectedRowsOrSayWhyNone();
    if (rows.isEmpty())
        return;
    Show_Create_Modeless();
    m_removed += m_model->take(rows);
    // The row that took the first deleted one's place, so Delete goes on down the list.
    if (m_model->rowCount() > 0)
        m_ui->idTemplateList->selectRow(std::min(rows.first(), m_model->rowCount() - 1));
    ListreloadData();
    Update_Template_List_Count();
    Hide_Destroy_Modeless();
}

void Templates::Clear_All_Btn()
{
    if (m_model->rowCount() == 0) {
        Show_MessageBox(kItemsEmpty);
        m_ui->idTemplateList->setFocus();
        return;
    }
    if (!Show_YES_NO_MessageBox(kClearAllQuestion))
        return;
    Show_Create_Modeless();
    QList<int> all(m_model->rowCount());
    std::iota(all.begin(), all.end(), 0);
    m_removed += m_model->take(all);
    // The file follows at once, as the question said.
    Write_Template_file();
    ListreloadData();
    Update_Template_List_Count();
    Hide_Destroy_Modeless();
}

void Templates::Use_template_Btn()
{
    const QList<int> rows = selectedRowsOrSayWhyNone();
    if (rows.isEmpty())
        return;
    if (rows.size() > 1) {
        Show_MessageBox(kOnlyOne);
        return;
    }
    if (!Update_Composer_Msg)
        return;
    const QString t = m_model->records().at(rows.first()).Message;
    QTextCursor cursor = Update_Composer_Msg->textCursor();
    const int selectionLength = cursor.selectionEnd() - cursor.selectionStart();
    const int total = int(Update_Composer_Msg->toPlainText().size() + t.size()) - selectionLength;
    if (total > corvane::kMaxMessageLength && !Show_YES_NO_MessageBox(kLimitQuestion))
        return;
    // Through the composer's own edit path: what goes past 1600 is cut from
    // the template, and the label and the notice follow once.
    Update_Composer_Msg->insertPlainText(t);
    Write_Template_file();
    done(1);
}

bool Templates::changed() const
{
    if (!m_removed.isEmpty())
        return true;
    const QList<corvane::TemplateRecord> &records = m_model->records();
    return std::any_of(records.cbegin(), records.cend(),
                       [](const corvane::TemplateRecord &record) { return record.changed(); });
}

bool Templates::Write_Template_file()
{
    if (!changed())
        return true; // nothing to bring over: the file stays as it is
    Show_Create_Modeless();
    QString error;
    const bool ok = corvane::writeTemplateChanges(Templates_Path, m_removed, m_model->records(), &error);
    Hide_Destroy_Modeless();
    if (!ok) {
        Show_MessageBox(kNotWritten.arg(error));
        return false;
    }
    // Only a delete-all leaves the window open after a write, with an empty list.
    m_removed.clear();
    return true;
}

void Templates::Cancel_Btn()
{
    m_loader.stopAndWait();
    Write_Template_file();
    done(0);
}

void Templates::Export_Btn()
{
    QList<corvane::TemplateExportRecord> records;
    records.reserve(nsTemplateListData().size());
    for (const corvane::TemplateRecord &record : nsTemplateListData())
        records.append(corvane::TemplateExportRecord{record.Message});
    corvane::exportTemplates(this, records, idTemplateList());
}

void Templates::Show_Create_Modeless()
{
    plz_wait_Window->Show_Create_Modeless();
}

void Templates::Hide_Destroy_Modeless()
{
    plz_wait_Window->Hide_Destroy_Modeless();
}
