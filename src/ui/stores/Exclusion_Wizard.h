#pragma once
// The exclusion wizard: one modal window with three screens (the lists and
// the applied selection; naming a new list; the numbers of a list), each
// worked by its own class. The wizard walks between them and keeps the
// controls of each shown or hidden. After every save of a list or of the
// applied selection it emits exclusionListsSaved, so the main window can
// rebuild the numbers in force.

#include "stores/ExclusionWizardScreen.h"

#include <QDialog>
#include <QString>

#include <memory>

class QAbstractItemView;
class QLineEdit;
class Update_Ex_Num;

namespace Ui {
class Exclusion_Wizard;
}

namespace corvane {
class ExclusionListModel;
class ExclusionListsScreen;
class ExclusionNameScreen;
class ExclusionNumbersScreen;
} // namespace corvane

class Exclusion_Wizard : public QDialog
{
    Q_OBJECT

public:
    using Screen = corvane::ExclusionWizardScreen;

    explicit Exclusion_Wizard(QWidget *parent = nullptr);
    ~Exclusion_Wizard() override;

    static Exclusion_Wizard *defaultInstance();

    // Shows the first screen with the lists read afresh, runs the wizard
    // modally and returns when it closes.
    int Open_Exclusion_Wnd();
    // The first half of Open_Exclusion_Wnd, without the modal run.
    void showFirstScreen();

    Screen screen() const { return m_screen; }
    bool Skip_Duplicate_Number(const QString &number) const;
    bool hasUnsavedNumbers() const;

    corvane::ExclusionListModel *m_exclusion_list_Data() const;
    corvane::ExclusionListModel *m_applied_axclusion_list_Data() const;
    corvane::ExclusionListModel *m_ex_num_list_Data() const;
    QAbstractItemView *m_exclusion_list() const;
    QAbstractItemView *m_applied_axclusion_list() const;
    QAbstractItemView *m_ex_num_list() const;
    QLineEdit *m_ex_list_name_edit() const;
    QLineEdit *m_loadnum_edit() const;
    QLineEdit *m_loadfile_edit() const;
    Update_Ex_Num *Update_Excl_Num_Window() const;
    QString helpText() const;
    QString currentListLabel() const;
    QString numberCountText() const;

signals:
    void exclusionListsSaved();

public slots:
    void AddNew_Btn();
    void Update_Btn();
    void Delete_Btn();
    void Save_Applied_Btn();
    void Add_List_Btn();
    void Add_All_List_Btn();
    void Remove_List_Btn();
    void Remove_All_List_Btn();
    void Cancel_Btn();
    void Back_Btn();
    void Next_Btn();
    void Finish_Btn();
    void Cancel_2_Btn();
    void Browse_Btn();
    void Load_File_Btn();
    void Add_Number_Btn();
    void Update_Number_Btn();
    void Remove_Number_Btn();
    void doubleClickInTable(QAbstractItemView *table);
    void controlTextDidChange(QObject *control);

protected:
    // Escape is Cancel: nothing is saved.
    void reject() override;

private:
    void wireControls();
    void OnUpdate();
    void Update_By_Applied_List();
    void OnContinue();
    void Show_Hide_First_Screen(bool hide);
    void Show_Hide_Add_Screen_1(bool hide);
    void Show_Hide_Add_Screen_2(bool hide);
    void Show_Hide_Finish_Screen(bool hide);

    // The fields emptied before a new list or an update starts.
    void clearFields();
    // Opens the numbers of a stored list, on EditNumbers.
    void openNumbers(const QString &name);
    // Empties the number list and shows the number screen for name.
    void showNumberScreen(const QString &name);
    void returnToFirstScreen();
    bool confirmLeavingNumbers();
    // Cancel or Escape: true unless numbers are unsaved and the user keeps editing.
    bool confirmDiscardingNumbers();

    Ui::Exclusion_Wizard *m_ui;
    Screen m_screen = Screen::Lists;
    corvane::ExclusionListsScreen *m_lists = nullptr;
    std::unique_ptr<corvane::ExclusionNameScreen> m_naming;
    corvane::ExclusionNumbersScreen *m_numbers = nullptr;
    QString m_exlist_name_str;
    QString m_exlist_path_str;
};
