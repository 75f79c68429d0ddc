#include "ui/stores/Templates.h"

#include "ui_Templates.h"

#include "core/DataFolder.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/RowKeys.h"
#include "ui/core/ScopedPleaseWait.h"
#include "ui/core/TableSelection.h"
#include "ui/export/ListExport.h"
#include "recipients/MessageLength.h"
#include "ui/stores/StoreWindowLoad.h"
#include "ui/stores/UpdateTemp.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

constinit const QPointer<Templates> &Template_Window = corvane::SharedInstance<Templates>::current();

namespace {

const QString kListEmpty = QStringLiteral("Templates list is empty.");
const QString kNumberListEmpty = QStringLiteral("Templates number list is empty.");
const QString kItemsEmpty = QStringLiteral("Templates items list is empty.");
const QString kSelectOne = QStringLiteral("Please select at least one record from the templates list to continue.");
const QString kOnlyOne = QStringLiteral("Please select only one record to update.");
const QString kLimitQuestion = QStringLiteral(
    "Maximum characters limit is 1600.\r\n\r\nPress 'Yes' to continue to the composer window and it will show the "
    "first 1600 characters of your message, otherwise press 'No'.");
const QString kNotWritten = QStringLiteral("The templates could not be saved: %1");

} // namespace

Templates::Templates(QWidget *parent)
    : StoreWindow(parent), m_ui(new Ui::Templates), m_model(new corvane::TemplateTableModel(this))
{
    m_ui->setupUi(this);
    recordInstance(this);
    m_dialog = new UpdateTemp(this);
    m_dialog->setDuplicateCheck([this](const QString &text) { return Check_Duplicate_Template(text); });
    m_ui->idTemplateList->setModel(m_model);
    m_ui->idTemplateList->horizontalHeader()->setStretchLastSection(true);
    connect(m_ui->idTemplateList, &QTableView::doubleClicked, this, &Templates::doubleClickInTable);
    // Return or F2 edits the row, as a double click does.
    corvane::addRowKeys(m_ui->idTemplateList, [this] { doubleClickInTable(); }, [this] { Clear_Sel_Btn(); });
    connect(m_ui->_add_btn, &QPushButton::clicked, this, &Templates::AddNew_Btn);
    connect(m_ui->_update_btn, &QPushButton::clicked, this, &Templates::Update_Btn);
    connect(m_ui->_use_btn, &QPushButton::clicked, this, &Templates::Use_template_Btn);
    awakeFromNib({m_ui->idTemplateList, m_ui->_templ_list_count, m_ui->_unreadable_label, m_ui->_clear_sel_btn,
                  m_ui->_clear_all_btn, m_ui->_export_btn, m_ui->_close_btn, kListEmpty, kSelectOne, kItemsEmpty});
}

Templates::~Templates()
{
    stopLoading();
    delete m_ui;
}

void Templates::setComposer(QPlainTextEdit *composer)
{
    Update_Composer_Msg = composer;
}

QTableView *Templates::idTemplateList() const
{
    return m_ui->idTemplateList;
}

void Templates::Open_Template_Wnd()
{
    openWhileLoading();
}

void Templates::LoadItems()
{
    m_model->clear();
    m_removed.clear();
}

QString Templates::Load_Thread(const LoadPost &post, const std::atomic<bool> &cancelled)
{
    // The worker reads and sorts out repeats; the list changes on the interface thread.
    const corvane::TemplatesFile file = corvane::readTemplates(Templates_Path);
    qsizetype at = 0;
    qsizetype part = corvane::kFirstLoadPart;
    while (at < file.records.size() && !cancelled.load()) {
        const QList<corvane::TemplateRecord> records = file.records.mid(at, part);
        at += records.size();
        part = corvane::kLoadPart;
        post([this, records] {
            m_model->append(records);
            Update_Template_List_Count();
        });
    }
    return corvane::unreadableNote(file.ok, file.error, file.unreadableLines, QFileInfo(Templates_Path).fileName());
}

bool Templates::Check_Duplicate_Template(const QString &text) const
{
    const QList<corvane::TemplateRecord> &records = m_model->rows();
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
    showCount();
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
    const QList<int> rows = corvane::selectedRows(m_ui->idTemplateList);
    if (rows.isEmpty() || Trim_Str(m_model->rows().at(rows.first()).Message).isEmpty()) {
        Show_MessageBox(kSelectOne);
        m_ui->idTemplateList->setFocus();
        return;
    }
    OnGetSelected();
}

void Templates::doubleClickInTable()
{
    const QList<int> rows = corvane::selectedRows(m_ui->idTemplateList);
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
    const QList<int> rows = corvane::selectedRows(m_ui->idTemplateList);
    if (!rows.contains(row))
        row = rows.isEmpty() ? -1 : rows.first();
    if (row < 0)
        return;
    if (const std::optional<QString> text = m_dialog->editTemplate(m_model->rows().at(row).Message)) {
        replaceTemplate(row, *text);
        ListreloadData();
    }
}

void Templates::takeRows(const QList<int> &listed)
{
    m_removed += m_model->take(listed);
}

void Templates::rowsTaken()
{
    ListreloadData();
    Update_Template_List_Count();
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
    const QString t = m_model->rows().at(rows.first()).Message;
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
    const QList<corvane::TemplateRecord> &records = m_model->rows();
    return std::any_of(records.cbegin(), records.cend(),
                       [](const corvane::TemplateRecord &record) { return record.changed(); });
}

bool Templates::Write_Template_file()
{
    if (!changed())
        return true; // nothing to bring over: the file stays as it is
    corvane::ScopedPleaseWait wait(*this);
    QString error;
    const bool ok = corvane::writeTemplateChanges(Templates_Path, m_removed, m_model->rows(), &error);
    wait.hide();
    if (!ok) {
        Show_MessageBox(kNotWritten.arg(error));
        return false;
    }
    // Only a delete-all leaves the window open after a write, with an empty list.
    m_removed.clear();
    return true;
}

void Templates::Export_Btn()
{
    QList<corvane::TemplateExportRecord> records;
    records.reserve(nsTemplateListData().size());
    for (const corvane::TemplateRecord &record : nsTemplateListData())
        records.append(corvane::TemplateExportRecord{record.Message});
    corvane::exportTemplates(this, records, idTemplateList());
}
