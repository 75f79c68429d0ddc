#pragma once
// The recipient table's model: columns "Number", "Message" and "Status",
// read-only cells. It owns the list; change it only through this model and
// only on the thread the model lives on (the interface thread), so the view
// never reads a half-changed list.
//
// A row's status is what the last send job that included it made of it. It
// belongs to the row as it was then: changing the row's number or message
// drops it.

#include "recipients/RecipientList.h"
#include "recipients/RecipientStatus.h"

#include <QAbstractTableModel>
#include <QSet>

namespace corvane {

class RecipientTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NumberColumn = 0, MessageColumn = 1, StatusColumn = 2, ColumnCount = 3 };

    explicit RecipientTableModel(QObject *parent = nullptr);

    const RecipientList &list() const { return m_list; }

    void append(const RecipientEntry &entry);
    void append(const QList<RecipientEntry> &entries);
    // The same, with each row's number identity already known (one per entry).
    void append(const QList<RecipientEntry> &entries, const QStringList &identities);
    // Appends the rows by which whole extends the list. whole begins with the
    // list's own rows: a worker built it from a copy of list() while nothing
    // changed the list, so its index is taken over instead of built here.
    void appendExtended(RecipientList whole);
    void removeRows(const QList<int> &indexes);
    void clear();
    // Reads every number again in the home region (after it changed): the
    // duplicate test and the landline hints follow it.
    void reindex();
    void replace(int row, const RecipientEntry &entry);
    // Gives these rows one message, numbers and places unchanged, with one
    // change notice over them: no reset, so the table keeps its selection.
    // Rows out of range are ignored.
    void fillMessages(const QList<int> &rows, const QString &message);

    // Sets the status of each of rows (statuses in the same order); rows out
    // of range are ignored.
    void setStatuses(const QList<int> &rows, const QList<RecipientStatus> &statuses);
    // None when no job has reached the row since it last changed.
    RecipientStatus status(int row) const;
    // The rows whose status is one of outcomes, in list order.
    QList<int> rowsWithStatus(const QSet<Outcome> &outcomes) const;
    // The same, less the rows that would give a number the message twice
    // (corvane::rowsToSendAgain).
    QList<int> rowsToSendAgain(const QSet<Outcome> &outcomes) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // After every change, with the new row count (for "Total Numbers : %d").
    void countChanged(int count);

private:
    void assertOwnThread() const;
    // A landline gets a hint in the Status column while it has no status.
    bool isLandlineRow(int row) const;

    // A status and the row it was given for: an editor that changes the row
    // without going through replace() still cannot leave a stale status.
    struct StatusSlot
    {
        RecipientStatus status;
        RecipientEntry entry;
    };

    RecipientList m_list;
    QList<StatusSlot> m_status; // one per row
    mutable QHash<QString, bool> m_landlines; // by number, for the rows shown so far
};

} // namespace corvane
