#pragma once
// The templates window: lists the templates, adds and edits them through the
// UpdateTemp dialog, deletes them, and puts one into the composer. Edits
// reach the file when the window closes or a template is used (deleting all
// at once), each as a change to exactly the lines concerned.

#include "ui/core/SharedInstance.h"
#include "ui/stores/StoreTableModels.h"
#include "ui/stores/StoreWindow.h"

#include <QPointer>

namespace Ui {
class Templates;
}
class QPlainTextEdit;
class QTableView;
class UpdateTemp;

class Templates : public corvane::StoreWindow, public corvane::SharedInstance<Templates>
{
    Q_OBJECT

public:
    explicit Templates(QWidget *parent = nullptr);
    ~Templates() override;

    // The main window's composer. A template goes in as an edit of it, so the
    // composer's own change handling cuts, counts and gives the notice.
    void setComposer(QPlainTextEdit *composer);

    // Starts loading the file, waits the open delay, runs the window modally;
    // returns when it is closed.
    void Open_Template_Wnd();

    bool Check_Duplicate_Template(const QString &text) const;
    void Create_Template_List(const QString &text);
    // The dialog's update: the template at row becomes text.
    void replaceTemplate(int row, const QString &text);
    void Update_Template_List_Count();
    // Brings the file in line with the list; false (the user told) when it could not.
    bool Write_Template_file();

    const QList<corvane::TemplateRecord> &nsTemplateListData() const { return m_model->rows(); }
    QTableView *idTemplateList() const;
    UpdateTemp *Update_temp_Window() const { return m_dialog; }

public slots:
    void AddNew_Btn();
    void Update_Btn();
    void doubleClickInTable();
    void OnGetSelected();
    void Use_template_Btn();
    void Export_Btn() override;

protected:
    void LoadItems() override;
    QString Load_Thread(const LoadPost &post, const std::atomic<bool> &cancelled) override;
    void takeRows(const QList<int> &listed) override;
    void rowsTaken() override;
    bool writeChanges() override { return Write_Template_file(); }

private:
    bool changed() const;

    Ui::Templates *m_ui;
    corvane::TemplateTableModel *m_model;
    UpdateTemp *m_dialog;
    QList<corvane::TemplateRecord> m_removed; // deleted, not yet out of the file
    QPlainTextEdit *Update_Composer_Msg = nullptr;
};

// The templates window's controller, once one is made.
extern const QPointer<Templates> &Template_Window;
