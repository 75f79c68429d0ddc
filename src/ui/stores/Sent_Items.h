#pragma once
// The sent items window: lists the records of the sent-items file, shows the
// selected one's details and deletes selected records or all of them. The
// file changes only by those deletions, each removing exactly the deleted
// records' lines, so records another program appends meanwhile stay.

#include "ui/core/SharedInstance.h"
#include "ui/stores/StoreTableModels.h"
#include "ui/stores/StoreWindow.h"

#include <QPointer>

#include <climits>

namespace Ui {
class Sent_Items;
}
class QTableView;

class Sent_Items : public corvane::StoreWindow, public corvane::SharedInstance<Sent_Items>
{
    Q_OBJECT

public:
    // Give it the main window as parent, so that it shows as a sheet over it.
    explicit Sent_Items(QWidget *parent = nullptr);
    ~Sent_Items() override;

    // Starts loading the file, waits the open delay, runs the window modally;
    // returns when it is closed.
    void Open_Sent_Item_Wnd();

    void Create_Sent_Item_List(const QString &number, const QString &Message_str, const QString &Date_str,
                               const QString &Status_str);
    void Update_Send_List_Count();

    // The records shown, in file order; the table lists them through a
    // sorting model, newest first until a column header is clicked.
    const QList<corvane::SentRow> &nsSendListData() const { return m_model->rows(); }
    QTableView *idSendList() const;

    // "Number\t: ..." of the record shown.
    QString detailsText() const;

public slots:
    void tableViewSelectionDidChange();
    void Export_Btn() override;

protected:
    void LoadItems() override;
    QString Load_Thread(const LoadPost &post, const std::atomic<bool> &cancelled) override;
    void takeRows(const QList<int> &listed) override;
    void rowsTaken() override;
    // Removes the deleted records' lines from the file.
    bool writeChanges() override;

private:
    // The records of these listed rows, as indexes into nsSendListData (ascending).
    QList<int> recordsOf(const QList<int> &listed) const;
    void showDetails();

    Ui::Sent_Items *m_ui;
    corvane::SentItemTableModel *m_model;
    corvane::SentItemSortModel *m_listed;
    QList<QByteArray> m_lines;            // stored lines that records came from
    QList<corvane::SentRow> m_removed;    // deleted, not yet removed from the file
    unsigned int Prev_Index = INT_MAX;    // record shown, index in nsSendListData; INT_MAX: none
};

// The shared instance, once one is made.
extern const QPointer<Sent_Items> &SENT_WND;
