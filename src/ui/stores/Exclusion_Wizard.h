#pragma once
// The exclusion wizard: one modal window with three screens (the lists and
// the applied selection; naming a new list; the numbers of a list). All file
// work goes through the exclusion store. After every save of a list or of the
// applied selection it emits exclusionListsSaved, so the main window can
// rebuild the numbers in force.

#include <QDialog>
#include <QList>
#include <QString>

#include <cstdint>

class QAbstractItemView;
class QLineEdit;
class PleaseWait_Modeless;
class Update_Ex_Num;

namespace Ui {
class Exclusion_Wizard;
}

namespace corvane {
class ExclusionListModel;
}

// The wizard's step counters: add_count 0 none, 1 naming a new list, 2 its
// numbers; update_count 0 none, 2 while an update is being opened, 3 editing
// a list's numbers. Touched on the interface thread only.
extern int32_t add_count;
extern int32_t update_count;

class Exclusion_Wizard : public QDialog
{
    Q_OBJECT

public:
    explicit Exclusion_Wizard(QWidget *parent = nullptr);
    ~Exclusion_Wizard() override;

    static Exclusion_Wizard *defaultInstance();

    // Shows the first screen with the lists read afresh, runs the wizard
    // modally and returns when it closes.
    int Open_Exclusion_Wnd();
    // The first half of Open_Exclusion_Wnd, without the modal run.
    void showFirstScreen();

    bool Skip_Duplicate_Number(const QString &number) const;
    bool hasUnsavedNumbers() const { return back_flag; }

    corvane::ExclusionListModel *m_exclusion_list_Data() const { return m_available; }
    corvane::ExclusionListModel *m_applied_axclusion_list_Data() const { return m_applied; }
    corvane::ExclusionListModel *m_ex_num_list_Data() const { return m_numbers; }
    QAbstractItemView *m_exclusion_list() const;
    QAbstractItemView *m_applied_axclusion_list() const;
    QAbstractItemView *m_ex_num_list() const;
    QLineEdit *m_ex_list_name_edit() const;
    QLineEdit *m_loadnum_edit() const;
    QLineEdit *m_loadfile_edit() const;
    Update_Ex_Num *Update_Excl_Num_Window() const { return m_updateDialog; }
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
    void awakeFromNib();
    void OnUpdate();
    void Update_By_Applied_List();
    void OnContinue();
    void OnGetSelected();
    void Show_Hide_First_Screen(bool hide);
    void Show_Hide_Add_Screen_1(bool hide);
    void Show_Hide_Add_Screen_2(bool hide);
    void Show_Hide_Finish_Screen(bool hide);
    void LoadItems();
    bool Save_Applied_List();
    void Update_Exclusion_Num_Count();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    // Refuses a list that cannot be opened whole; true when it may be edited.
    bool listCanBeEdited(const QString &name);
    // Empties the number list and shows the number screen for name.
    void showNumberScreen(const QString &name);
    void returnToFirstScreen();
    bool confirmLeavingNumbers();
    // Cancel or Escape: true unless numbers are unsaved and the user keeps editing.
    bool confirmDiscardingNumbers();
    void refuse(const char *text, QWidget *focus = nullptr);
    static QList<int> selectedRows(const QAbstractItemView *table);

    Ui::Exclusion_Wizard *m_ui;
    corvane::ExclusionListModel *m_available = nullptr;
    corvane::ExclusionListModel *m_applied = nullptr;
    corvane::ExclusionListModel *m_numbers = nullptr;
    Update_Ex_Num *m_updateDialog = nullptr;
    PleaseWait_Modeless *plz_wait_Window = nullptr;
    bool back_flag = false;
    QString m_exlist_name_str;
    QString m_exlist_path_str;
};

// The wizard once its window is loaded.
extern Exclusion_Wizard *Exclusion_wnd;
