#pragma once
// One of the exclusion wizard's three lists (available lists, applied lists,
// numbers of the list being edited) and its one-column, read-only table. The
// lookup is a hash, not a walk: a number list may hold 100,000 numbers.

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace corvane {

class ExclusionListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // field is the column's key ("Avail_List", "Exclude_List", "Exclusion_Num_List").
    explicit ExclusionListModel(const QString &field, QObject *parent = nullptr);

    QString field() const { return m_field; }
    const QStringList &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    QString at(int row) const { return row >= 0 && row < count() ? m_items.at(row) : QString(); }
    // For the number list, any form of the same number (NumberRules.h).
    bool contains(const QString &value) const { return m_counts.contains(keyOf(value)); }

    // Trims value and appends it when something is left (Create_Avail_List and its kin).
    void append(const QString &value);
    void appendAll(const QStringList &values);
    void replace(int row, const QString &value);
    // Removes the given rows (any order, repeats allowed) in one reset.
    void removeRowsAt(QList<int> rows);
    void setItems(const QStringList &values);
    void clear() { setItems({}); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QString keyOf(const QString &value) const;
    void tally(const QString &value, int delta);

    QString m_field;
    QString m_header;
    QStringList m_items;
    QHash<QString, int> m_counts;
};

} // namespace corvane
