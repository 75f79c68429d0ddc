#pragma once
// The table models of the sent items and templates windows. Each owns its
// window's list; change it only through the model and only on the interface
// thread, so the view never reads a half-changed list. The records stay in
// the stores' own form, which the export takes as it is.

#include "stores/SentItemStore.h"
#include "stores/TemplateStore.h"

#include <QAbstractTableModel>
#include <QList>

namespace corvane {

// A sent record and the index of the stored line it was read from.
struct SentRow
{
    SentRecord record;
    int line = -1;
};

// Columns "Number", "Message", "Date"; a cell shows the field its column names.
class SentItemTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SentItemTableModel(QObject *parent = nullptr);

    const QList<SentRow> &rows() const { return m_rows; }
    void append(const QList<SentRow> &rows);
    // Removes the rows at these indexes (any order) and returns them.
    QList<SentRow> take(const QList<int> &indexes);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<SentRow> m_rows;
};

// One column, "Message".
class TemplateTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TemplateTableModel(QObject *parent = nullptr);

    const QList<TemplateRecord> &records() const { return m_records; }
    void append(const QList<TemplateRecord> &records);
    void replaceMessage(int row, const QString &message);
    QList<TemplateRecord> take(const QList<int> &indexes);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TemplateRecord> m_records;
};

} // namespace corvane
