#pragma once
// The sent items window: lists the records of the sent-items file, shows the
// selected one's details and deletes selected records or all of them. The
// file changes only by those deletions, each removing exactly the deleted
// records' lines, so records another program appends meanwhile stay.

#include "ui/core/Worker.h"
#include "ui/stores/StoreTableModels.h"
#include "ui/stores/StoreWindowLoad.h"

#include <QDialog>

#include <climits>

namespace Ui {
class Sent_Items;
}
class PleaseWait_Modeless;
class QTableView;

class Sent_Items : public QDialog
{
    Q_OBJECT

public:
    // The first one made records itself as the shared instance; give it the
    // main window as parent so it shows as a sheet over it.
    explicit Sent_Items(QWidget *parent = nullptr);
    ~Sent_Items() override;

    static Sent_Items *defaultInstance();

    // Starts loading the file, waits the open delay, runs the window modally;
    // returns when it is closed.
    void Open_Sent_Item_Wnd();
    // The first half of Open_Sent_Item_Wnd: starts loading the file, without
    // the wait or the modal run (loadFinished tells when it is in).
    void startLoading();

    void ListreloadData();
    void Create_Sent_Item_List(const QString &number, const QString &Message_str, const QString &Date_str,
                               const QString &Status_str);
    void Update_Send_List_Count();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    // The records shown, in file order; the table lists them through a
    // sorting model, newest first until a column header is clicked.
    const QList<corvane::SentRow> &nsSendListData() const { return m_model->rows(); }
    QTableView *idSendList() const;
    bool loading() const { return m_loading; }

    // "Number\t: ..." of the record shown, the count label and the note on
    // what could not be read.
    QString detailsText() const;
    QString countText() const;
    QString unreadableText() const;

public slots:
    void tableViewSelectionDidChange();
    void Clear_Sel_Btn();
    void Clear_All_Btn();
    void Cancel_Btn();
    void Export_Btn();

signals:
    // On the interface thread, once the last loaded record is in the list.
    void loadFinished();

protected:
    // Escape closes like the close button.
    void reject() override { Cancel_Btn(); }

private:
    void awakeFromNib();
    void LoadItems();
    void Load_Thread(int generation, const std::atomic<bool> &cancelled);
    // Removes the deleted records' lines from the file; false (the user told) when it could not.
    bool writeRemovals();
    // The selected records, as indexes into nsSendListData (ascending).
    QList<int> selectedRecords() const;
    void showDetails();

    Ui::Sent_Items *m_ui;
    corvane::SentItemTableModel *m_model;
    corvane::SentItemSortModel *m_listed;
    PleaseWait_Modeless *plz_wait_Window;
    corvane::Worker m_loader;
    QList<QByteArray> m_lines;            // stored lines that records came from
    QList<corvane::SentRow> m_removed;    // deleted, not yet removed from the file
    unsigned int Prev_Index = INT_MAX;    // record shown, index in nsSendListData; INT_MAX: none
    int m_generation = 0;
    bool m_loading = false;
};

// The sent items window once it is loaded.
extern Sent_Items *SENT_WND;
