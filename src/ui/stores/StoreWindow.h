#pragma once
// The shape the sent items and templates windows share. The file is read on
// a worker while the window opens, its records handed to the interface
// thread a part at a time; a label counts them and another tells what could
// not be read. Rows are deleted under the please-wait panel and leave the
// file when the window closes, or at once for a delete-all.

#include "ui/core/Worker.h"

#include <QDialog>

#include <atomic>
#include <functional>

class PleaseWait_Modeless;
class QLabel;
class QPushButton;
class QTableView;

namespace corvane {

// The widgets of a store window that the shared part works with, and what
// it says when there is nothing to delete.
struct StoreWindowParts
{
    QTableView *table;
    QLabel *count;
    QLabel *unreadable;
    QPushButton *clearSelected;
    QPushButton *clearAll;
    QPushButton *exportList;
    QPushButton *close;
    QString emptyText;         // when a row is asked for and there is none
    QString selectOneText;     // when a row is asked for and none is selected
    QString clearAllEmptyText; // when all are to go and there is none
};

class StoreWindow : public QDialog
{
    Q_OBJECT

public:
    ~StoreWindow() override;

    // Starts loading the file, without the open delay or the modal run
    // (loadFinished tells when it is in).
    void startLoading();
    bool loading() const { return m_loading; }

    // The count label, and the note on what could not be read.
    QString countText() const;
    QString unreadableText() const;

    void ListreloadData();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

public slots:
    // Deletes the selected rows and selects the one listed next.
    void Clear_Sel_Btn();
    // Asks, deletes every row and brings the file in line at once.
    void Clear_All_Btn();
    // Brings the file in line with the list and closes the window.
    void Cancel_Btn();
    virtual void Export_Btn() = 0;

signals:
    // On the interface thread, once the last loaded record is in the list.
    void loadFinished();

protected:
    // Hands a change from the loader to the interface thread, where it runs
    // only while its load is still the window's latest.
    using LoadPost = std::function<void(std::function<void()>)>;

    explicit StoreWindow(QWidget *parent);
    // Once the window's widgets exist.
    void awakeFromNib(const StoreWindowParts &parts);
    // Escape closes like the close button.
    void reject() override { Cancel_Btn(); }

    // Starts loading, waits the open delay and runs the window modally;
    // returns when it is closed.
    void openWhileLoading();
    // Ends a load still running. The window's own destructor calls it
    // first: the loader runs its Load_Thread.
    void stopLoading();
    // "Total Items : N".
    void showCount();

    // The listed rows selected; none, after the message that says why, when
    // the list is empty or nothing is selected (the table gets the focus).
    QList<int> selectedRowsOrSayWhyNone();

    // Empties the list and its labels before a load.
    virtual void LoadItems() = 0;
    // On the loader's thread: reads the file and hands its records over
    // through post while cancelled stays false; returns the note on what
    // could not be read.
    virtual QString Load_Thread(const LoadPost &post, const std::atomic<bool> &cancelled) = 0;
    // Takes these listed rows out of the list; they leave the file with writeChanges.
    virtual void takeRows(const QList<int> &listed) = 0;
    // After rows were taken and the next one selected: what shows them follows.
    virtual void rowsTaken() = 0;
    // Brings the file in line with the list; false (the user told) when it could not.
    virtual bool writeChanges() = 0;

private:
    int rowCount() const;

    StoreWindowParts m_parts{};
    PleaseWait_Modeless *plz_wait_Window;
    Worker m_loader;
    int m_generation = 0;
    bool m_loading = false;
};

} // namespace corvane
