#pragma once
// The recipient table's model: columns "Number" and "Message", read-only
// cells. It owns the list; change it only through this model and only on the
// thread the model lives on (the interface thread), so the view never reads a
// half-changed list.

#include "recipients/RecipientList.h"

#include <QAbstractTableModel>

namespace corvane {

class RecipientTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NumberColumn = 0, MessageColumn = 1, ColumnCount = 2 };

    explicit RecipientTableModel(QObject *parent = nullptr);

    const RecipientList &list() const { return m_list; }

    void append(const RecipientEntry &entry);
    void append(const QList<RecipientEntry> &entries);
    void removeRows(const QList<int> &indexes);
    void clear();
    void replace(int row, const RecipientEntry &entry);
    // Gives these rows one message, numbers and places unchanged, with one
    // change notice over them: no reset, so the table keeps its selection.
    // Rows out of range are ignored.
    void fillMessages(const QList<int> &rows, const QString &message);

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

    RecipientList m_list;
};

} // namespace corvane
