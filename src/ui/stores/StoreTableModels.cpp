#include "ui/stores/StoreTableModels.h"

#include <algorithm>

namespace {

// A message shows on one line in the table; the details show it whole.
QString oneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.remove(QLatin1Char('\r'));
    return line;
}

// Removes the rows at indexes from list, a run of neighbours at a time from
// the end, and returns them in list order.
template<class T, class Begin, class End>
QList<T> takeRows(QList<T> &list, QList<int> indexes, Begin begin, End end)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    indexes.removeIf([&list](int row) { return row < 0 || row >= list.size(); });
    QList<T> taken;
    qsizetype i = indexes.size() - 1;
    while (i >= 0) {
        const int last = indexes.at(i);
        int first = last;
        while (i > 0 && indexes.at(i - 1) == first - 1) {
            --i;
            --first;
        }
        --i;
        begin(first, last);
        const QList<T> run = list.mid(first, last - first + 1);
        list.remove(first, last - first + 1);
        end();
        taken = run + taken;
    }
    return taken;
}

} // namespace

corvane::SentRow corvane::sentRow(const SentRecord &record, int line)
{
    const QDateTime when = sentItemTime(record.Date);
    return SentRow{record, line, when.isValid() ? when.toMSecsSinceEpoch() : SentRow::kUnknownTime};
}

corvane::SentItemTableModel::SentItemTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void corvane::SentItemTableModel::append(const QList<SentRow> &rows)
{
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
    m_rows += rows;
    endInsertRows();
}

QList<corvane::SentRow> corvane::SentItemTableModel::take(const QList<int> &indexes)
{
    return takeRows(
        m_rows, indexes, [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); },
        [this] { endRemoveRows(); });
}

void corvane::SentItemTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int corvane::SentItemTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int corvane::SentItemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant corvane::SentItemTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const SentRecord &record = m_rows.at(index.row()).record;
    switch (index.column()) {
    case 0:
        return record.Number;
    case 1:
        return oneLine(record.Message);
    case 2:
        return record.Date;
    default:
        return {};
    }
}

QVariant corvane::SentItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const titles[] = {"Number", "Message", "Date"};
    return section >= 0 && section < 3 ? QString::fromLatin1(titles[section]) : QVariant();
}

corvane::SentItemSortModel::SentItemSortModel(SentItemTableModel *records, QObject *parent)
    : QSortFilterProxyModel(parent), m_records(records)
{
    setSourceModel(records);
}

int corvane::SentItemSortModel::recordRow(int listedRow) const
{
    return mapToSource(index(listedRow, 0)).row();
}

int corvane::SentItemSortModel::listedRow(int recordRow) const
{
    return mapFromSource(m_records->index(recordRow, 0)).row();
}

QVariant corvane::SentItemSortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool corvane::SentItemSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const SentRow &a = m_records->rows().at(left.row());
    const SentRow &b = m_records->rows().at(right.row());
    int order = 0;
    switch (left.column()) {
    case 0:
        order = a.record.Number.compare(b.record.Number);
        break;
    case 1:
        order = a.record.Message.localeAwareCompare(b.record.Message);
        break;
    default:
        if (a.when != b.when)
            order = a.when < b.when ? -1 : 1;
        break;
    }
    return order != 0 ? order < 0 : left.row() < right.row();
}

corvane::TemplateTableModel::TemplateTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void corvane::TemplateTableModel::append(const QList<TemplateRecord> &records)
{
    if (records.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_records.size()), int(m_records.size() + records.size()) - 1);
    m_records += records;
    endInsertRows();
}

void corvane::TemplateTableModel::replaceMessage(int row, const QString &message)
{
    if (row < 0 || row >= m_records.size())
        return;
    m_records[row].Message = message;
    emit dataChanged(index(row, 0), index(row, 0));
}

QList<corvane::TemplateRecord> corvane::TemplateTableModel::take(const QList<int> &indexes)
{
    return takeRows(
        m_records, indexes, [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); },
        [this] { endRemoveRows(); });
}

void corvane::TemplateTableModel::clear()
{
    beginResetModel();
    m_records.clear();
    endResetModel();
}

int corvane::TemplateTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int corvane::TemplateTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant corvane::TemplateTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.column() != 0 || index.row() < 0 || index.row() >= m_records.size())
        return {};
    return oneLine(m_records.at(index.row()).Message);
}

QVariant corvane::TemplateTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return QStringLiteral("Message");
    return QAbstractTableModel::headerData(section, orientation, role);
}
