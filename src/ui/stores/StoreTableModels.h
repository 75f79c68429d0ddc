#pragma once
// The table models of the sent items and templates windows. Each owns its
// window's list; change it only through the model and only on the interface
// thread, so the view never reads a half-changed list. The records stay in
// the stores' own form, which the export takes as it is.

#include "stores/SentItemStore.h"
#include "stores/TemplateStore.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <limits>

namespace corvane {

// A sent record and the index of the stored line it was read from.
struct SentRow
{
    SentRecord record;
    int line = -1;
    // When it was sent (sentItemTime), in ms since the epoch, for sorting;
    // kUnknownTime for a date that says nothing readable.
    qint64 when = kUnknownTime;
    static constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::min();
};

// The row of a record read from line, its time read (on the loader's thread,
// so that the interface thread only appends).
SentRow sentRow(const SentRecord &record, int line);

// A store window's list as a read-only table, one column per title; cell
// says what a row shows in a column.
template<class Row>
class StoreTableModel : public QAbstractTableModel
{
public:
    const QList<Row> &rows() const { return m_rows; }
    void append(const QList<Row> &rows);
    // Removes the rows at these indexes (any order) and returns them, in list order.
    QList<Row> take(const QList<int> &indexes);
    QList<Row> takeAll();
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    StoreTableModel(const QStringList &titles, QObject *parent);
    virtual QString cell(const Row &row, int column) const = 0;
    // Changes the row at index in place (nothing when there is none) and tells the view.
    template<class Change>
    void changeRow(int index, Change change)
    {
        if (index < 0 || index >= m_rows.size())
            return;
        change(m_rows[index]);
        emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
    }

private:
    QStringList m_titles;
    QList<Row> m_rows;
};

extern template class StoreTableModel<SentRow>;
extern template class StoreTableModel<TemplateRecord>;

// Columns "Number", "Message", "Date"; a cell shows the field its column names.
class SentItemTableModel : public StoreTableModel<SentRow>
{
public:
    explicit SentItemTableModel(QObject *parent = nullptr);

protected:
    QString cell(const SentRow &row, int column) const override;
};

// The sent items as the window lists them: newest first unless the user
// sorts by another column. Records with equal keys keep the order they were
// sent in, and a date that cannot be read counts as older than any other.
class SentItemSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SentItemSortModel(SentItemTableModel *records, QObject *parent = nullptr);

    // The index in records() of the row listed at listedRow, and back.
    int recordRow(int listedRow) const;
    int listedRow(int recordRow) const;
    // Rows are numbered as listed, whatever the order.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    SentItemTableModel *m_records;
};

// One column, "Message".
class TemplateTableModel : public StoreTableModel<TemplateRecord>
{
public:
    explicit TemplateTableModel(QObject *parent = nullptr);

    void replaceMessage(int row, const QString &message);

protected:
    QString cell(const TemplateRecord &row, int column) const override;
};

} // namespace corvane
