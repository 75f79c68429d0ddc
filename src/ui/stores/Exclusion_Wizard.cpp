#include "ui/stores/Exclusion_Wizard.h"

#include "ui/core/TableSelection.h"

#include "ui_Exclusion_Wizard.h"

#include "core/DataFolder.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/Appearance.h"
#include "ui/core/FileChooser.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/RowKeys.h"
#include "recipients/RecipientTexts.h"
#include "ui/recipients/NumberField.h"
#include "stores/ExclusionListModel.h"
#include "stores/ExclusionNumberFile.h"
#include "stores/ExclusionRules.h"
#include "stores/ExclusionStore.h"
#include "stores/ExclusionTexts.h"
#include "ui/stores/Update_Ex_Num.h"

#include <QFileInfo>
#include <QItemSelectionModel>

#include <algorithm>

int32_t add_count = 0;
int32_t update_count = 0;
Exclusion_Wizard *Exclusion_wnd = nullptr;

namespace texts = corvane::texts;

namespace {

Exclusion_Wizard *g_defaultInstance = nullptr;

constexpr int kMaxNameField = 50;

QString fixed(const char *text)
{
    return QString::fromUtf8(text);
}

void setShown(std::initializer_list<QWidget *> widgets, bool hide)
{
    for (QWidget *widget : widgets)
        widget->setVisible(!hide);
}

void scrollToFirstRow(QAbstractItemView *table)
{
    if (table->model() && table->model()->rowCount() > 0)
        table->scrollTo(table->model()->index(0, 0));
}

void selectFirstRow(QAbstractItemView *table)
{
    table->clearSelection();
    if (table->model() && table->model()->rowCount() > 0)
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

Exclusion_Wizard::Exclusion_Wizard(QWidget *parent) : QDialog(parent), m_ui(new Ui::Exclusion_Wizard)
{
    m_ui->setupUi(this);
    awakeFromNib();
    g_defaultInstance = this;

    const auto wire = [this](QPushButton *button, void (Exclusion_Wizard::*action)()) {
        connect(button, &QPushButton::clicked, this, action);
    };
    wire(m_ui->m_addnew_btn, &Exclusion_Wizard::AddNew_Btn);
    wire(m_ui->m_update_btn, &Exclusion_Wizard::Update_Btn);
    wire(m_ui->m_delete_btn, &Exclusion_Wizard::Delete_Btn);
    wire(m_ui->m_saveapplied_btn, &Exclusion_Wizard::Save_Applied_Btn);
    wire(m_ui->m_addlist_btn, &Exclusion_Wizard::Add_List_Btn);
    wire(m_ui->m_addAll_list_btn, &Exclusion_Wizard::Add_All_List_Btn);
    wire(m_ui->m_dellist_btn, &Exclusion_Wizard::Remove_List_Btn);
    wire(m_ui->m_delall_list_btn, &Exclusion_Wizard::Remove_All_List_Btn);
    wire(m_ui->m_cancel_btn, &Exclusion_Wizard::Cancel_Btn);
    wire(m_ui->m_back_btn, &Exclusion_Wizard::Back_Btn);
    wire(m_ui->m_next_btn, &Exclusion_Wizard::Next_Btn);
    wire(m_ui->m_finish_btn, &Exclusion_Wizard::Finish_Btn);
    wire(m_ui->m_cancel2_btn, &Exclusion_Wizard::Cancel_2_Btn);
    wire(m_ui->m_browse_btn, &Exclusion_Wizard::Browse_Btn);
    wire(m_ui->m_load_btn, &Exclusion_Wizard::Load_File_Btn);
    wire(m_ui->m_add_num_btn, &Exclusion_Wizard::Add_Number_Btn);
    wire(m_ui->m_update_num_btn, &Exclusion_Wizard::Update_Number_Btn);
    wire(m_ui->m_del_num_btn, &Exclusion_Wizard::Remove_Number_Btn);
    // Return in the number field adds the number, in the file field loads the
    // file, in the name field goes on.
    connect(m_ui->m_loadnum_edit, &QLineEdit::returnPressed, this, &Exclusion_Wizard::Add_Number_Btn);
    connect(m_ui->m_loadfile_edit, &QLineEdit::returnPressed, this, &Exclusion_Wizard::Load_File_Btn);
    connect(m_ui->m_ex_list_name_edit, &QLineEdit::returnPressed, this, &Exclusion_Wizard::Next_Btn);
    // Return or F2 opens a row as a double click does, Delete takes the
    // table's own button, and Tab leaves the table.
    corvane::addRowKeys(m_ui->m_exclusion_list, [this] { doubleClickInTable(m_ui->m_exclusion_list); },
                        [this] { Delete_Btn(); });
    corvane::addRowKeys(m_ui->m_applied_axclusion_list, [this] { doubleClickInTable(m_ui->m_applied_axclusion_list); },
                        [this] { Remove_List_Btn(); });
    corvane::addRowKeys(m_ui->m_ex_num_list, [this] { doubleClickInTable(m_ui->m_ex_num_list); },
                        [this] { Remove_Number_Btn(); });
    for (QLineEdit *field : {m_ui->m_ex_list_name_edit, m_ui->m_loadnum_edit})
        connect(field, &QLineEdit::textChanged, this, [this, field] { controlTextDidChange(field); });
}

Exclusion_Wizard::~Exclusion_Wizard()
{
    if (g_defaultInstance == this)
        g_defaultInstance = nullptr;
    if (Exclusion_wnd == this)
        Exclusion_wnd = nullptr;
    delete m_ui;
}

Exclusion_Wizard *Exclusion_Wizard::defaultInstance()
{
    return g_defaultInstance;
}

void Exclusion_Wizard::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
    m_available = new corvane::ExclusionListModel(QStringLiteral("Avail_List"), this);
    m_applied = new corvane::ExclusionListModel(QStringLiteral("Exclude_List"), this);
    m_numbers = new corvane::ExclusionListModel(QStringLiteral("Exclusion_Num_List"), this);
    m_ui->m_exclusion_list->setModel(m_available);
    m_ui->m_applied_axclusion_list->setModel(m_applied);
    m_ui->m_ex_num_list->setModel(m_numbers);
    for (QAbstractItemView *table : {m_exclusion_list(), m_applied_axclusion_list(), m_ex_num_list()})
        connect(table, &QAbstractItemView::doubleClicked, this, [this, table] { doubleClickInTable(table); });
    m_updateDialog = new Update_Ex_Num(this);
    m_updateDialog->setDuplicateCheck([this](const QString &number) { return Skip_Duplicate_Number(number); });
    plz_wait_Window = new PleaseWait_Modeless(this);
    Exclusion_wnd = this;
}

QAbstractItemView *Exclusion_Wizard::m_exclusion_list() const
{
    return m_ui->m_exclusion_list;
}

QAbstractItemView *Exclusion_Wizard::m_applied_axclusion_list() const
{
    return m_ui->m_applied_axclusion_list;
}

QAbstractItemView *Exclusion_Wizard::m_ex_num_list() const
{
    return m_ui->m_ex_num_list;
}

QLineEdit *Exclusion_Wizard::m_ex_list_name_edit() const
{
    return m_ui->m_ex_list_name_edit;
}

QLineEdit *Exclusion_Wizard::m_loadnum_edit() const
{
    return m_ui->m_loadnum_edit;
}

QLineEdit *Exclusion_Wizard::m_loadfile_edit() const
{
    return m_ui->m_loadfile_edit;
}

QString Exclusion_Wizard::helpText() const
{
    return m_ui->m_st_msg->text();
}

QString Exclusion_Wizard::currentListLabel() const
{
    return m_ui->m_st_curr_use_ex_list->text();
}

QString Exclusion_Wizard::numberCountText() const
{
    return m_ui->m_st_num_count->text();
}

bool Exclusion_Wizard::Skip_Duplicate_Number(const QString &number) const
{
    return m_numbers->contains(number);
}

QList<int> Exclusion_Wizard::selectedRows(const QAbstractItemView *table)
{
    return corvane::selectedRows(table);
}

void Exclusion_Wizard::refuse(const char *text, QWidget *focus)
{
    Show_MessageBox(fixed(text));
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// --- screens ---

void Exclusion_Wizard::Show_Hide_First_Screen(bool hide)
{
    setShown({m_ui->m_st_msg_gp_box, m_ui->m_first_screen, m_ui->m_saveapplied_btn, m_ui->m_cancel_btn}, hide);
}

void Exclusion_Wizard::Show_Hide_Add_Screen_1(bool hide)
{
    setShown({m_ui->m_st_msg_gp_box, m_ui->m_name_screen, m_ui->m_back_btn, m_ui->m_next_btn, m_ui->m_finish_btn,
              m_ui->m_cancel2_btn},
             hide);
}

void Exclusion_Wizard::Show_Hide_Add_Screen_2(bool hide)
{
    setShown({m_ui->m_st_msg_gp_box, m_ui->m_name_screen}, hide);
    m_ui->m_next_btn->setEnabled(true);
    if (!hide) {
        m_ui->m_next_btn->show();
        m_ui->m_finish_btn->hide();
    }
}

void Exclusion_Wizard::Show_Hide_Finish_Screen(bool hide)
{
    m_ui->m_number_screen->setVisible(!hide);
    m_ui->m_finish_btn->setEnabled(true);
    if (!hide) {
        m_ui->m_finish_btn->show();
        m_ui->m_next_btn->hide();
    }
}

void Exclusion_Wizard::showFirstScreen()
{
    add_count = 0;
    update_count = 0;
    back_flag = false;
    Show_Hide_Add_Screen_1(true);
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(true);
    m_ui->m_st_msg->setText(fixed(texts::kWizardHelp));
    Show_Hide_First_Screen(false);
    m_ui->m_finish_btn->hide();
    m_numbers->clear();
    Update_Exclusion_Num_Count();
    // Two small files: read at once, so no button can act on lists still loading.
    LoadItems();
}

int Exclusion_Wizard::Open_Exclusion_Wnd()
{
    showFirstScreen();
    return corvane::runModal(this);
}

void Exclusion_Wizard::LoadItems()
{
    m_available->setItems(corvane::readExclusionIndex());
    m_applied->setItems(corvane::readAppliedExclusionNames());
    scrollToFirstRow(m_exclusion_list());
    scrollToFirstRow(m_applied_axclusion_list());
}

void Exclusion_Wizard::Update_Exclusion_Num_Count()
{
    m_ui->m_st_num_count->setText(fixed(texts::kTotalNumbers).arg(m_numbers->count()));
}

void Exclusion_Wizard::Show_Create_Modeless()
{
    plz_wait_Window->Show_Create_Modeless();
}

void Exclusion_Wizard::Hide_Destroy_Modeless()
{
    plz_wait_Window->Hide_Destroy_Modeless();
}

// --- first screen ---

void Exclusion_Wizard::AddNew_Btn()
{
    add_count = 0;
    update_count = 0;
    m_ui->m_ex_list_name_edit->clear();
    m_ui->m_loadnum_edit->clear();
    m_ui->m_loadfile_edit->clear();
    Show_Hide_First_Screen(true);
    m_ui->m_st_msg->setText(fixed(texts::kWizardNameHelp));
    Show_Hide_Add_Screen_1(false);
    m_ui->m_next_btn->setEnabled(true);
    m_ui->m_finish_btn->hide();
    m_ui->m_ex_list_name_edit->setFocus(Qt::OtherFocusReason);
    add_count = 1;
}

bool Exclusion_Wizard::listCanBeEdited(const QString &name)
{
    const corvane::ExclusionListContent list = corvane::readExclusionList(name);
    if (!list.readable) {
        refuse(texts::kFileAccessError);
        return false;
    }
    // Finish rewrites the whole file: it must not lose the lines it could not read.
    if (list.unreadableLines > 0) {
        Show_MessageBox(fixed(texts::kListHasUnreadableLines).arg(name));
        return false;
    }
    return true;
}

void Exclusion_Wizard::OnUpdate()
{
    add_count = 0;
    update_count = 0;
    m_ui->m_ex_list_name_edit->clear();
    m_ui->m_loadnum_edit->clear();
    m_ui->m_loadfile_edit->clear();
    const QList<int> rows = selectedRows(m_exclusion_list());
    if (m_available->count() == 0)
        return refuse(texts::kAvailableEmpty);
    if (rows.isEmpty() || m_available->at(rows.first()).isEmpty())
        return refuse(texts::kSelectAvailable, m_exclusion_list());
    if (rows.size() > 1)
        return refuse(texts::kSelectOnlyOne);
    const QString name = m_available->at(rows.first());
    if (!corvane::openExclusionListForUpdate(name))
        return refuse(texts::kFileAccessError);
    if (!listCanBeEdited(name))
        return;
    m_ui->m_ex_list_name_edit->setText(name);
    update_count = 2;
    OnContinue();
}

void Exclusion_Wizard::Update_Btn()
{
    OnUpdate();
}

void Exclusion_Wizard::Update_By_Applied_List()
{
    add_count = 0;
    update_count = 0;
    m_ui->m_ex_list_name_edit->clear();
    m_ui->m_loadnum_edit->clear();
    m_ui->m_loadfile_edit->clear();
    const QList<int> rows = selectedRows(m_applied_axclusion_list());
    if (m_applied->count() == 0)
        return refuse(texts::kAppliedEmpty);
    if (rows.isEmpty() || m_applied->at(rows.first()).isEmpty())
        return refuse(texts::kSelectApplied, m_applied_axclusion_list());
    if (rows.size() > 1)
        return refuse(texts::kSelectOnlyOne);
    const QString name = m_applied->at(rows.first());
    // No file is created here: a list whose file is missing opens empty.
    if (!listCanBeEdited(name))
        return;
    m_ui->m_ex_list_name_edit->setText(name);
    update_count = 2;
    OnContinue();
}

void Exclusion_Wizard::showNumberScreen(const QString &name)
{
    m_numbers->clear();
    Update_Exclusion_Num_Count();
    Show_Hide_First_Screen(true);
    Show_Hide_Add_Screen_1(true);
    m_ui->m_st_curr_use_ex_list->setText(fixed(texts::kCurrentlyUsing).arg(name));
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(false);
    m_ui->m_back_btn->show();
    m_ui->m_cancel2_btn->show();
    m_ui->m_loadfile_edit->setFocus(Qt::OtherFocusReason);
}

void Exclusion_Wizard::OnContinue()
{
    back_flag = false;
    m_exlist_name_str = Trim_Str(m_ui->m_ex_list_name_edit->text());
    m_exlist_path_str = m_ui->m_loadfile_edit->text();

    if (add_count == 1) {
        const QString refusal = corvane::exclusionListNameRefusal(m_exlist_name_str, m_available->items());
        if (!refusal.isEmpty()) {
            Show_MessageBox(refusal);
            if (refusal != fixed(texts::kListNameExists))
                m_ui->m_ex_list_name_edit->setFocus(Qt::OtherFocusReason);
            return;
        }
        add_count = 2;
        showNumberScreen(m_exlist_name_str);
    }
    if (update_count < 1) {
        scrollToFirstRow(m_ex_num_list());
        return;
    }
    showNumberScreen(m_exlist_name_str);
    Show_Create_Modeless();
    m_numbers->setItems(corvane::readExclusionList(m_exlist_name_str).numbers);
    Update_Exclusion_Num_Count();
    Hide_Destroy_Modeless();
    ++update_count;
    scrollToFirstRow(m_ex_num_list());
}

void Exclusion_Wizard::Back_Btn()
{
    if (add_count == 1) {
        add_count = 0;
        m_ui->m_st_msg->setText(fixed(texts::kWizardHelp));
        Show_Hide_Add_Screen_1(true);
        Show_Hide_First_Screen(false);
        m_exclusion_list()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (add_count == 2) {
        if (!confirmLeavingNumbers())
            return;
        add_count = 1;
        m_ui->m_st_msg->setText(fixed(texts::kWizardNameHelp));
        Show_Hide_Finish_Screen(true);
        Show_Hide_Add_Screen_2(false);
        m_ui->m_ex_list_name_edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (update_count > 0) {
        if (!confirmLeavingNumbers())
            return;
        update_count = 0;
        m_ui->m_st_msg->setText(fixed(texts::kWizardHelp));
        Show_Hide_Add_Screen_1(true);
        Show_Hide_Finish_Screen(true);
        Show_Hide_First_Screen(false);
        m_exclusion_list()->setFocus(Qt::OtherFocusReason);
    }
}

bool Exclusion_Wizard::confirmLeavingNumbers()
{
    if (back_flag && !Show_YES_NO_MessageBox(fixed(texts::kBackQuestion)))
        return false;
    back_flag = false;
    return true;
}

void Exclusion_Wizard::Next_Btn()
{
    OnContinue();
}

void Exclusion_Wizard::Finish_Btn()
{
    if (m_numbers->count() == 0)
        return refuse(texts::kExNumbersEmpty);
    m_exlist_name_str = Trim_Str(m_ui->m_ex_list_name_edit->text());
    Check_Path_And_Create_Files();
    const bool adding = add_count == 2;
    if (!adding && update_count != 3)
        return;
    if (!Show_YES_NO_MessageBox(fixed(texts::kContinueQuestion)))
        return;
    const bool saved = adding ? corvane::createExclusionList(m_exlist_name_str, m_numbers->items())
                              : corvane::rewriteExclusionList(m_exlist_name_str, m_numbers->items());
    if (!saved) {
        // The numbers stay on screen, so nothing typed or loaded is lost.
        return refuse(texts::kFileAccessError);
    }
    if (adding)
        m_available->append(m_exlist_name_str);
    returnToFirstScreen();
}

void Exclusion_Wizard::returnToFirstScreen()
{
    back_flag = false;
    m_numbers->clear();
    Update_Exclusion_Num_Count();
    Show_Hide_Add_Screen_1(true);
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(true);
    Show_Hide_First_Screen(false);
    m_ui->m_finish_btn->hide();
    m_ui->m_st_msg->setText(fixed(texts::kWizardHelp));
    m_ui->m_ex_list_name_edit->clear();
    m_ui->m_loadfile_edit->clear();
    emit exclusionListsSaved();
    m_exclusion_list()->setFocus(Qt::OtherFocusReason);
}

void Exclusion_Wizard::Cancel_Btn()
{
    done(0);
}

void Exclusion_Wizard::Cancel_2_Btn()
{
    if (confirmDiscardingNumbers())
        done(0);
}

void Exclusion_Wizard::reject()
{
    if (confirmDiscardingNumbers())
        done(0);
}

bool Exclusion_Wizard::confirmDiscardingNumbers()
{
    // Unsaved numbers are only ever on the number screen; No keeps them there.
    return !back_flag || corvane::askYesNoDefaultNo(fixed(texts::kCancelQuestion));
}

void Exclusion_Wizard::Delete_Btn()
{
    if (m_available->count() == 0)
        return refuse(texts::kAvailableEmpty);
    QList<int> rows = selectedRows(m_exclusion_list());
    if (rows.isEmpty() || m_available->at(rows.first()).isEmpty())
        return refuse(texts::kSelectAvailable, m_exclusion_list());
    if (!Show_YES_NO_MessageBox(fixed(texts::kDeleteListQuestion))) {
        m_exclusion_list()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QStringList deleted;
    QStringList applied = m_applied->items();
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        const QString name = Trim_Str(m_available->at(*row));
        deleted.append(name);
        for (qsizetype i = applied.size() - 1; i >= 0; --i) {
            if (Trim_Str(applied.at(i)) == name) {
                applied.removeAt(i);
                break;
            }
        }
    }
    m_available->removeRowsAt(rows);
    m_applied->setItems(applied);
    const corvane::ExclusionDeletion done = corvane::deleteExclusionLists(deleted, m_available->items());
    if (!done.indexWritten)
        Show_MessageBox(fixed(texts::kFileAccessError));
    if (done.appliedWritten)
        emit exclusionListsSaved();
    else
        Show_MessageBox(fixed(texts::kFileAccessError));
    m_exclusion_list()->setFocus(Qt::OtherFocusReason);
}

bool Exclusion_Wizard::Save_Applied_List()
{
    if (!corvane::saveAppliedExclusionLists(m_applied->items())) {
        Show_MessageBox(fixed(texts::kFileAccessError));
        return false;
    }
    emit exclusionListsSaved();
    return true;
}

void Exclusion_Wizard::Save_Applied_Btn()
{
    if (Show_YES_NO_MessageBox(fixed(texts::kContinueQuestion)))
        Save_Applied_List();
}

void Exclusion_Wizard::Add_List_Btn()
{
    if (m_available->count() == 0)
        return refuse(texts::kAvailableEmpty);
    const QList<int> rows = selectedRows(m_exclusion_list());
    if (rows.isEmpty() || m_available->at(rows.first()).isEmpty())
        return refuse(texts::kSelectAvailable, m_exclusion_list());
    const bool allApplied = std::all_of(rows.cbegin(), rows.cend(),
                                        [this](int row) { return m_applied->contains(m_available->at(row)); });
    if (m_applied->count() > 0 && allApplied)
        return refuse(texts::kSelectedInUse);
    for (const int row : rows) {
        if (!m_applied->contains(m_available->at(row)))
            m_applied->append(m_available->at(row));
    }
}

void Exclusion_Wizard::Add_All_List_Btn()
{
    if (m_available->count() == 0)
        return refuse(texts::kAvailableEmpty);
    const QStringList names = m_available->items();
    const bool allApplied =
        std::all_of(names.cbegin(), names.cend(), [this](const QString &name) { return m_applied->contains(name); });
    if (m_applied->count() > 0 && allApplied)
        return refuse(texts::kAllInUse);
    for (const QString &name : names) {
        if (!m_applied->contains(name))
            m_applied->append(name);
    }
}

void Exclusion_Wizard::Remove_List_Btn()
{
    if (m_applied->count() == 0)
        return refuse(texts::kAppliedEmpty);
    const QList<int> rows = selectedRows(m_applied_axclusion_list());
    if (rows.isEmpty() || m_applied->at(rows.first()).isEmpty())
        return refuse(texts::kSelectApplied, m_applied_axclusion_list());
    m_applied->removeRowsAt(rows);
    selectFirstRow(m_applied_axclusion_list());
    m_applied_axclusion_list()->setFocus(Qt::OtherFocusReason);
}

void Exclusion_Wizard::Remove_All_List_Btn()
{
    if (m_applied->count() == 0)
        return refuse(texts::kAppliedEmpty);
    m_applied->clear();
}

// --- number screen ---

void Exclusion_Wizard::Add_Number_Btn()
{
    QString number;
    const QString refusal = corvane::exclusionNumberRefusal(
        m_ui->m_loadnum_edit->text(), [this](const QString &n) { return Skip_Duplicate_Number(n); }, &number);
    if (!refusal.isEmpty()) {
        Show_MessageBox(refusal);
        m_ui->m_loadnum_edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    back_flag = true;
    m_numbers->append(number);
    Update_Exclusion_Num_Count();
    m_ui->m_loadnum_edit->clear();
    m_ui->m_loadnum_edit->setFocus(Qt::OtherFocusReason);
}

void Exclusion_Wizard::Browse_Btn()
{
    m_ui->m_loadfile_edit->clear();
    const QString path = corvane::chooseFileToOpen(this);
    if (!path.isEmpty())
        m_ui->m_loadfile_edit->setText(path);
}

void Exclusion_Wizard::Load_File_Btn()
{
    const QString path = m_ui->m_loadfile_edit->text();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refuse(texts::kSelectValidFile, m_ui->m_loadfile_edit);
    Show_Create_Modeless();
    // Only a regular file is read: a FIFO must not hang the window.
    const corvane::ExclusionNumberFile file =
        corvane::readExclusionNumberFile(path, [this](const QString &n) { return Skip_Duplicate_Number(n); });
    if (!file.numbers.isEmpty()) {
        back_flag = true;
        m_numbers->appendAll(file.numbers);
        Update_Exclusion_Num_Count();
    }
    Hide_Destroy_Modeless();
    if (const QString note = corvane::exclusionNumberFileNote(file, path); !note.isEmpty())
        Show_MessageBox(note);
}

void Exclusion_Wizard::Update_Number_Btn()
{
    if (m_numbers->count() == 0)
        return refuse(texts::kExNumbersEmpty);
    const QList<int> rows = selectedRows(m_ex_num_list());
    if (rows.isEmpty() || m_numbers->at(rows.first()).isEmpty())
        return refuse(texts::kSelectExNumber, m_ex_num_list());
    if (rows.size() > 1)
        return refuse(texts::kSelectOnlyOne);
    OnGetSelected();
}

void Exclusion_Wizard::OnGetSelected()
{
    const QList<int> rows = selectedRows(m_ex_num_list());
    if (m_numbers->count() == 0 || rows.isEmpty())
        return;
    const int row = rows.first();
    const QString number = Trim_Str(m_numbers->at(row));
    const std::optional<QString> edited = m_updateDialog->editNumber(number);
    if (!edited)
        return;
    if (*edited != number)
        m_numbers->replace(row, *edited);
    back_flag = true;
}

void Exclusion_Wizard::Remove_Number_Btn()
{
    if (m_numbers->count() == 0)
        return refuse(texts::kExNumbersEmpty);
    const QList<int> rows = selectedRows(m_ex_num_list());
    if (rows.isEmpty() || m_numbers->at(rows.first()).isEmpty())
        return refuse(texts::kSelectExNumber, m_ex_num_list());
    Show_Create_Modeless();
    m_numbers->removeRowsAt(rows);
    back_flag = true;
    selectFirstRow(m_ex_num_list());
    Update_Exclusion_Num_Count();
    m_ex_num_list()->setFocus(Qt::OtherFocusReason);
    Hide_Destroy_Modeless();
}

void Exclusion_Wizard::doubleClickInTable(QAbstractItemView *table)
{
    const QList<int> rows = selectedRows(table);
    if (rows.isEmpty())
        return;
    if (rows.size() > 1)
        return refuse(texts::kSelectOnlyOne);
    if (table == m_exclusion_list())
        OnUpdate();
    else if (table == m_applied_axclusion_list())
        Update_By_Applied_List();
    else if (table == m_ex_num_list())
        OnGetSelected();
}

void Exclusion_Wizard::controlTextDidChange(QObject *control)
{
    if (control == m_ui->m_loadnum_edit)
        corvane::limitNumberField(m_ui->m_loadnum_edit);
    else if (control == m_ui->m_ex_list_name_edit && m_ui->m_ex_list_name_edit->text().size() > kMaxNameField)
        m_ui->m_ex_list_name_edit->setText(m_ui->m_ex_list_name_edit->text().left(kMaxNameField));
}
