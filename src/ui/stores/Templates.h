#pragma once
// The templates window: lists the templates, adds and edits them through the
// UpdateTemp dialog, deletes them, and puts one into the composer. Edits
// reach the file when the window closes or a template is used (deleting all
// at once), each as a change to exactly the lines concerned.

#include "ui/core/Worker.h"
#include "ui/stores/StoreTableModels.h"
#include "ui/stores/StoreWindowLoad.h"

#include <QDialog>

#include <functional>

namespace Ui {
class Templates;
}
class PleaseWait_Modeless;
class QLabel;
class QPlainTextEdit;
class QTableView;
class UpdateTemp;

class Templates : public QDialog
{
    Q_OBJECT

public:
    explicit Templates(QWidget *parent = nullptr);
    ~Templates() override;

    static Templates *defaultInstance();

    // The main window's composer. A template goes in as an edit of it, so the
    // composer's own change handling cuts, counts and gives the notice.
    void setComposer(QPlainTextEdit *composer);

    void Open_Template_Wnd();
    // The first half of Open_Template_Wnd: starts loading the file, without
    // the wait or the modal run (loadFinished tells when it is in).
    void startLoading();

    bool Check_Duplicate_Template(const QString &text) const;
    void Create_Template_List(const QString &text);
    // The dialog's update: the template at row becomes text.
    void replaceTemplate(int row, const QString &text);
    void Update_Template_List_Count();
    void ListreloadData();
    // Brings the file in line with the list; false (the user told) when it could not.
    bool Write_Template_file();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    const QList<corvane::TemplateRecord> &nsTemplateListData() const { return m_model->records(); }
    QTableView *idTemplateList() const;
    UpdateTemp *Update_temp_Window() const { return m_dialog; }
    bool loading() const { return m_loading; }
    QString countText() const;
    QString unreadableText() const;

public slots:
    void AddNew_Btn();
    void Update_Btn();
    void doubleClickInTable();
    void OnGetSelected();
    void Clear_Sel_Btn();
    void Clear_All_Btn();
    void Use_template_Btn();
    void Cancel_Btn();
    void Export_Btn();

signals:
    void loadFinished();

protected:
    void reject() override { Cancel_Btn(); }

private:
    void awakeFromNib();
    void LoadItems();
    void Load_Thread(int generation, const std::atomic<bool> &cancelled);
    // The selected rows; none, after the message that says why, when the
    // list is empty or nothing is selected (the table gets the focus).
    QList<int> selectedRowsOrSayWhyNone();
    bool changed() const;

    Ui::Templates *m_ui;
    corvane::TemplateTableModel *m_model;
    UpdateTemp *m_dialog;
    PleaseWait_Modeless *plz_wait_Window;
    corvane::Worker m_loader;
    QList<corvane::TemplateRecord> m_removed; // deleted, not yet out of the file
    QPlainTextEdit *Update_Composer_Msg = nullptr;
    int m_generation = 0;
    bool m_loading = false;
};

// The templates window's controller once it is loaded.
extern Templates *Template_Window;
