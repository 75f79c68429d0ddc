/*
 * Walks the user through three screens in one dialog: the lists, the name of a new list, and the
 * numbers of a new or existing one. m_screen records where the user is and decides what Next, Back
 * and Finish do, while the Show_Hide methods switch the widgets to match. The work itself is
 * passed on to three helper objects, and the number draft's change mark decides whether leaving
 * needs a question. Finish writes the list and goes back to the first screen rather than closing,
 * so a save is announced by the exclusionListsSaved signal.
 */
#include "ui/stores/Exclusion_Wizard.h"

#include "ui_Exclusion_Wizard.h"

#include "core/DataFolder.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/core/RowKeys.h"
#include "ui/core/TableSelection.h"
#include "stores/ExclusionStore.h"
#include "stores/ExclusionTexts.h"
#include "ui/stores/ExclusionListsScreen.h"
#include "ui/stores/ExclusionNameScreen.h"
#include "ui/stores/ExclusionNumbersScreen.h"
#include "ui/stores/ExclusionTables.h"

namespace texts = corvane::texts;

namespace {

// The wizard built last, or null once that one is destroyed.
Exclusion_Wizard *g_defaultInstance = nullptr;

QString fixed(const char *text)
{
    return QString::fromUtf8(text);
}

// The flag is hide, not show, as in the Show_Hide methods that pass it on: true hides the widgets.
void setShown(std::initializer_list<QWidget *> widgets, bool hide)
{
    for (QWidget *widget : widgets)
        widget->setVisible(!hide);
}

} // namespace

Exclusion_Wizard::Exclusion_Wizard(QWidget *parent) : QDialog(parent), m_ui(new Ui::Exclusion_Wizard)
{
    m_ui->setupUi(this);
    corvane::applyApplicationBackground(this);
    // This helper and m_numbers are children of the dialog and go with it; m_naming is no QObject,
    // so a unique_ptr owns it. All three must exist before wireControls lets signals reach them.
    m_lists = new corvane::ExclusionListsScreen(m_ui->m_exclusion_list, m_ui->m_applied_axclusion_list, this);
    m_naming = std::make_unique<corvane::ExclusionNameScreen>(m_ui->m_ex_list_name_edit);
    m_numbers = new corvane::ExclusionNumbersScreen(
        {m_ui->m_ex_num_list, m_ui->m_loadnum_edit, m_ui->m_loadfile_edit, m_ui->m_st_num_count}, this);
    connect(m_lists, &corvane::ExclusionListsScreen::saved, this, &Exclusion_Wizard::exclusionListsSaved);
    wireControls();
    g_defaultInstance = this;
}

Exclusion_Wizard::~Exclusion_Wizard()
{
    // If a newer wizard has taken the place since, its pointer must stay.
    if (g_defaultInstance == this)
        g_defaultInstance = nullptr;
    delete m_ui;
}

Exclusion_Wizard *Exclusion_Wizard::defaultInstance()
{
    return g_defaultInstance;
}

void Exclusion_Wizard::wireControls()
{
    // The actions take no argument, so the checked flag of clicked is dropped.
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
    for (QAbstractItemView *table : {m_exclusion_list(), m_applied_axclusion_list(), m_ex_num_list()})
        connect(table, &QAbstractItemView::doubleClicked, this, [this, table] { doubleClickInTable(table); });
    // Return or F2 opens a row as a double click does, Delete takes the
    // table's own button, and Tab leaves the table.
    corvane::addRowKeys(m_ui->m_exclusion_list, [this] { doubleClickInTable(m_ui->m_exclusion_list); },
                        [this] { Delete_Btn(); });
    corvane::addRowKeys(m_ui->m_applied_axclusion_list, [this] { doubleClickInTable(m_ui->m_applied_axclusion_list); },
                        [this] { Remove_List_Btn(); });
    corvane::addRowKeys(m_ui->m_ex_num_list, [this] { doubleClickInTable(m_ui->m_ex_num_list); },
                        [this] { Remove_Number_Btn(); });
    // Runs on each change, so pasted text is cut to length as well as typed text.
    for (QLineEdit *field : {m_ui->m_ex_list_name_edit, m_ui->m_loadnum_edit})
        connect(field, &QLineEdit::textChanged, this, [this, field] { controlTextDidChange(field); });
}

corvane::ExclusionListModel *Exclusion_Wizard::m_exclusion_list_Data() const
{
    return m_lists->availableLists();
}

corvane::ExclusionListModel *Exclusion_Wizard::m_applied_axclusion_list_Data() const
{
    return m_lists->appliedLists();
}

corvane::ExclusionListModel *Exclusion_Wizard::m_ex_num_list_Data() const
{
    return m_numbers->draft().model();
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

Update_Ex_Num *Exclusion_Wizard::Update_Excl_Num_Window() const
{
    return m_numbers->editDialog();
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

// Looks at the numbers on screen, saved or not.
bool Exclusion_Wizard::Skip_Duplicate_Number(const QString &number) const
{
    return m_numbers->draft().holds(number);
}

bool Exclusion_Wizard::hasUnsavedNumbers() const
{
    return m_numbers->draft().hasChanges();
}

// --- screens ---

void Exclusion_Wizard::Show_Hide_First_Screen(bool hide)
{
    // The help box m_st_msg_gp_box is also switched by both Add_Screen methods, so the last call
    // decides. To show this screen, hide the others first.
    setShown({m_ui->m_st_msg_gp_box, m_ui->m_first_screen, m_ui->m_saveapplied_btn, m_ui->m_cancel_btn}, hide);
}

// Showing brings up Next and Finish together; the caller has to hide the one that does not fit.
void Exclusion_Wizard::Show_Hide_Add_Screen_1(bool hide)
{
    setShown({m_ui->m_st_msg_gp_box, m_ui->m_name_screen, m_ui->m_back_btn, m_ui->m_next_btn, m_ui->m_finish_btn,
              m_ui->m_cancel2_btn},
             hide);
}

// Showing swaps Finish for Next. Hiding leaves both buttons' visibility as it is and only enables
// Next.
void Exclusion_Wizard::Show_Hide_Add_Screen_2(bool hide)
{
    setShown({m_ui->m_st_msg_gp_box, m_ui->m_name_screen}, hide);
    m_ui->m_next_btn->setEnabled(true);
    if (!hide) {
        m_ui->m_next_btn->show();
        m_ui->m_finish_btn->hide();
    }
}

// The counterpart for the number screen: showing swaps Next for Finish, hiding does not hide
// Finish.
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
    m_screen = Screen::Lists;
    Show_Hide_Add_Screen_1(true);
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(true);
    m_ui->m_st_msg->setText(fixed(texts::kWizardHelp));
    Show_Hide_First_Screen(false);
    m_ui->m_finish_btn->hide();
    // The dialog can be run again after numbers were discarded, so the draft is emptied here;
    // otherwise the old change mark would raise a question on closing.
    m_numbers->start();
    // Two small files: read at once, so no button can act on lists still loading.
    m_lists->LoadItems();
}

// The wizard's own buttons and reject all end the run with 0, so the result does not tell whether
// anything was saved.
int Exclusion_Wizard::Open_Exclusion_Wnd()
{
    showFirstScreen();
    return corvane::runModal(this);
}

void Exclusion_Wizard::clearFields()
{
    m_ui->m_ex_list_name_edit->clear();
    m_ui->m_loadnum_edit->clear();
    m_ui->m_loadfile_edit->clear();
}

void Exclusion_Wizard::showNumberScreen(const QString &name)
{
    // Empties the draft, so stored numbers have to be loaded after this method. Going Back to the
    // name and then Next again therefore starts with no numbers.
    m_numbers->start();
    Show_Hide_First_Screen(true);
    Show_Hide_Add_Screen_1(true);
    m_ui->m_st_curr_use_ex_list->setText(fixed(texts::kCurrentlyUsing).arg(name));
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(false);
    // Back and Cancel were hidden with the naming screen above but are needed here too, so they
    // are shown again one by one.
    m_ui->m_back_btn->show();
    m_ui->m_cancel2_btn->show();
    m_ui->m_loadfile_edit->setFocus(Qt::OtherFocusReason);
}

// Used after a successful Finish. Unlike showFirstScreen it does not call LoadItems, so moves
// between the two tables that are not saved yet survive the trip to the number screen.
void Exclusion_Wizard::returnToFirstScreen()
{
    m_screen = Screen::Lists;
    m_numbers->start();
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

// --- walking the screens ---

void Exclusion_Wizard::AddNew_Btn()
{
    clearFields();
    Show_Hide_First_Screen(true);
    m_ui->m_st_msg->setText(fixed(texts::kWizardNameHelp));
    // Comes after the first screen is hidden, because that also hides the help box, which this
    // call shows again.
    Show_Hide_Add_Screen_1(false);
    m_ui->m_next_btn->setEnabled(true);
    m_ui->m_finish_btn->hide();
    m_ui->m_ex_list_name_edit->setFocus(Qt::OtherFocusReason);
    m_screen = Screen::Naming;
}

void Exclusion_Wizard::OnUpdate()
{
    m_screen = Screen::Lists;
    clearFields();
    // If the list is refused the name is empty, and the user stays on the first screen with the
    // fields cleared.
    openNumbers(m_lists->listToOpenFromAvailable());
}

void Exclusion_Wizard::Update_Btn()
{
    OnUpdate();
}

// Same path for a list chosen in the applied table.
void Exclusion_Wizard::Update_By_Applied_List()
{
    m_screen = Screen::Lists;
    clearFields();
    openNumbers(m_lists->listToOpenFromApplied());
}

void Exclusion_Wizard::openNumbers(const QString &name)
{
    if (name.isEmpty())
        return;
    // The naming screen is not shown on this path, but Finish_Btn takes the list's name from this
    // field, so it must be filled.
    m_ui->m_ex_list_name_edit->setText(name);
    m_numbers->draft().forgetChanges();
    m_exlist_name_str = name;
    m_exlist_path_str = m_ui->m_loadfile_edit->text();
    m_screen = Screen::EditNumbers;
    showNumberScreen(name);
    // Must follow showNumberScreen, which empties the draft.
    m_numbers->openList(name);
    corvane::scrollToFirstRow(m_ex_num_list());
}

void Exclusion_Wizard::OnContinue()
{
    m_numbers->draft().forgetChanges();
    m_exlist_name_str = m_naming->name();
    m_exlist_path_str = m_ui->m_loadfile_edit->text();
    if (m_screen == Screen::Naming) {
        // A refused name leaves m_screen at Naming, so the user can correct it and press Next
        // again. It is compared with the available lists as they stand in the table.
        if (!m_naming->accepts(m_exlist_name_str, m_lists->availableLists()->items()))
            return;
        m_screen = Screen::NewNumbers;
        showNumberScreen(m_exlist_name_str);
    }
    corvane::scrollToFirstRow(m_ex_num_list());
}

void Exclusion_Wizard::Next_Btn()
{
    OnContinue();
}

void Exclusion_Wizard::Back_Btn()
{
    if (m_screen == Screen::Lists)
        return;
    // Asked while m_screen still names the screen being left. On No nothing has changed yet, so
    // the user stays with the numbers.
    if (corvane::showsNumbers(m_screen) && !confirmLeavingNumbers())
        return;
    m_screen = corvane::screenBefore(m_screen);
    Show_Hide_Finish_Screen(true);
    if (m_screen == Screen::Naming) {
        m_ui->m_st_msg->setText(fixed(texts::kWizardNameHelp));
        // Shows the name panel and the help box and puts Next in the place of Finish; Back and
        // Cancel are still visible from the number screen.
        Show_Hide_Add_Screen_2(false);
        m_ui->m_ex_list_name_edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_ui->m_st_msg->setText(fixed(texts::kWizardHelp));
    // Before the first screen is shown, since both switch the help box.
    Show_Hide_Add_Screen_1(true);
    Show_Hide_First_Screen(false);
    m_exclusion_list()->setFocus(Qt::OtherFocusReason);
}

bool Exclusion_Wizard::confirmLeavingNumbers()
{
    if (hasUnsavedNumbers() && !Show_YES_NO_MessageBox(fixed(texts::kBackQuestion)))
        return false;
    // After a Yes the change mark is cleared, so closing the wizard later does not ask about the
    // same numbers again.
    m_numbers->draft().forgetChanges();
    return true;
}

void Exclusion_Wizard::Finish_Btn()
{
    const QStringList numbers = m_ex_num_list_Data()->items();
    // A list without numbers is not written, neither as a new one nor over an existing one.
    if (numbers.isEmpty())
        return corvane::showRefusal(texts::kExNumbersEmpty);
    m_exlist_name_str = m_naming->name();
    Check_Path_And_Create_Files();
    const bool adding = m_screen == Screen::NewNumbers;
    // Only the two number screens can save; on the others Finish ends here.
    if (!adding && m_screen != Screen::EditNumbers)
        return;
    if (!Show_YES_NO_MessageBox(fixed(texts::kContinueQuestion)))
        return;
    // The screen decides the write: NewNumbers creates a list under the typed name, EditNumbers
    // replaces the numbers of the opened one.
    const bool saved = adding ? corvane::createExclusionList(m_exlist_name_str, numbers)
                              : corvane::rewriteExclusionList(m_exlist_name_str, numbers);
    if (!saved) {
        // The numbers stay on screen, so nothing typed or loaded is lost.
        return corvane::showRefusal(texts::kFileAccessError);
    }
    // Only a new list gets a row; adding an edited one would list it twice.
    if (adding)
        m_lists->listCreated(m_exlist_name_str);
    returnToFirstScreen();
}

// The first screen's Cancel asks nothing. Unsaved moves between the tables are dropped, as the
// next opening reads both lists afresh.
void Exclusion_Wizard::Cancel_Btn()
{
    done(0);
}

void Exclusion_Wizard::Cancel_2_Btn()
{
    if (confirmDiscardingNumbers())
        done(0);
}

// Escape and the close box arrive here, so they ask the same question as Cancel on the later
// screens; on No the dialog stays open.
void Exclusion_Wizard::reject()
{
    if (confirmDiscardingNumbers())
        done(0);
}

// Without changes no question is asked. The change mark is left set even after a Yes;
// showFirstScreen resets it at the next opening.
bool Exclusion_Wizard::confirmDiscardingNumbers()
{
    // Unsaved numbers are only ever on the number screen; No keeps them there.
    return !hasUnsavedNumbers() || corvane::askYesNoDefaultNo(fixed(texts::kCancelQuestion));
}

// --- the lists screen ---

void Exclusion_Wizard::Delete_Btn()
{
    // The Delete key in the available table ends up here too, so it deletes the lists themselves
    // once the user agrees.
    m_lists->deleteChosenLists();
}

void Exclusion_Wizard::Save_Applied_Btn()
{
    m_lists->saveApplied();
}

void Exclusion_Wizard::Add_List_Btn()
{
    m_lists->addChosenLists();
}

void Exclusion_Wizard::Add_All_List_Btn()
{
    m_lists->addAllLists();
}

void Exclusion_Wizard::Remove_List_Btn()
{
    // Also reached by the Delete key, but in the applied table it only takes the lists out of use.
    m_lists->removeChosenLists();
}

void Exclusion_Wizard::Remove_All_List_Btn()
{
    m_lists->removeAllLists();
}

// --- the number screen ---

void Exclusion_Wizard::Add_Number_Btn()
{
    m_numbers->addTypedNumber();
}

void Exclusion_Wizard::Browse_Btn()
{
    m_numbers->browseForFile();
}

void Exclusion_Wizard::Load_File_Btn()
{
    m_numbers->loadFile();
}

void Exclusion_Wizard::Update_Number_Btn()
{
    // Goes through the check that explains a missing or multiple choice, whereas a double click
    // calls OnGetSelected directly.
    m_numbers->updateChosenNumber();
}

void Exclusion_Wizard::Remove_Number_Btn()
{
    m_numbers->removeChosenNumbers();
}

void Exclusion_Wizard::doubleClickInTable(QAbstractItemView *table)
{
    // Works from the selection, not the clicked cell, because Return and F2 come here as well;
    // with nothing selected they do nothing.
    const QList<int> rows = corvane::selectedRows(table);
    if (rows.isEmpty())
        return;
    if (rows.size() > 1)
        return corvane::showRefusal(texts::kSelectOnlyOne);
    if (table == m_exclusion_list())
        OnUpdate();
    else if (table == m_applied_axclusion_list())
        Update_By_Applied_List();
    else if (table == m_ex_num_list())
        m_numbers->OnGetSelected();
}

// Both limits may set the text again, which emits textChanged and calls this once more. For the
// name field that second pass finds the length within the limit and changes nothing.
void Exclusion_Wizard::controlTextDidChange(QObject *control)
{
    if (control == m_ui->m_loadnum_edit)
        m_numbers->limitNumberField();
    else if (control == m_ui->m_ex_list_name_edit)
        m_naming->limitLength();
}
