/*
 * Holds the lists behind the store windows and the sorted view of the sent items. Changes to a
 * list are announced to Qt around the moment they happen, which lets attached views and the
 * sorting model keep their selection and row mapping right. The sorting model never reorders the
 * records themselves: it compares them in place and translates between listed rows and record
 * indexes.
 */
#include "ui/stores/StoreTableModels.h"

#include <algorithm>
#include <numeric>

namespace {

// A message shows on one line in the table; the details show it whole.
QString oneLine(const QString &text)
{
    QString line = text;
    // A "\r\n" pair becomes one space: the line feed is replaced here and the carriage return
    // dropped next, so "a\r\nb" shows as "a b".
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
    // unique drops only neighbouring duplicates, so it relies on the sort above. A repeated index
    // would otherwise take a second, wrong row.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    indexes.removeIf([&list](int row) { return row < 0 || row >= list.size(); });
    QList<T> taken;
    // Working from the end keeps the indexes still to come valid. For 2, 3, 5 the first pass
    // removes row 5, the second joins 3 and 2 into one run and removes rows 2 to 3, and taken ends
    // as rows 2, 3, 5.
    qsizetype i = indexes.size() - 1;
    while (i >= 0) {
        const int last = indexes.at(i);
        int first = last;
        while (i > 0 && indexes.at(i - 1) == first - 1) {
            --i;
            --first;
        }
        --i;
        // Qt requires this announcement before the list changes, while the old rows can still be
        // read, and end() once they are gone.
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
    // The date is read once here, so sorting compares plain integers instead of parsing text at
    // each comparison.
    const QDateTime when = sentItemTime(record.Date);
    return SentRow{record, line, when.isValid() ? when.toMSecsSinceEpoch() : SentRow::kUnknownTime};
}

template<class Row>
corvane::StoreTableModel<Row>::StoreTableModel(const QStringList &titles, QObject *parent)
    : QAbstractTableModel(parent), m_titles(titles)
{
}

template<class Row>
void corvane::StoreTableModel<Row>::append(const QList<Row> &rows)
{
    // An empty insertion would announce a last row before the first, which Qt does not allow.
    // Adding 2 rows to 3 announces rows 3 to 4.
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size()) - 1);
    m_rows += rows;
    endInsertRows();
}

template<class Row>
QList<Row> corvane::StoreTableModel<Row>::take(const QList<int> &indexes)
{
    // The begin and end calls are protected members of the model, so the free function gets them
    // as lambdas.
    return takeRows(
        m_rows, indexes, [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); },
        [this] { endRemoveRows(); });
}

template<class Row>
QList<Row> corvane::StoreTableModel<Row>::takeAll()
{
    QList<int> all(m_rows.size());
    std::iota(all.begin(), all.end(), 0);
    return take(all);
}

template<class Row>
void corvane::StoreTableModel<Row>::clear()
{
    // A reset makes views drop their selection and current row, with no removal announced row by
    // row.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

template<class Row>
int corvane::StoreTableModel<Row>::rowCount(const QModelIndex &parent) const
{
    // Cells have no children; only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

template<class Row>
int corvane::StoreTableModel<Row>::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

template<class Row>
QVariant corvane::StoreTableModel<Row>::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_rows.size() || index.column() < 0
        || index.column() >= m_titles.size())
        return {};
    return cell(m_rows.at(index.row()), index.column());
}

template<class Row>
QVariant corvane::StoreTableModel<Row>::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section >= 0 && section < m_titles.size() ? QVariant(m_titles.at(section)) : QVariant();
}

// The member definitions above are visible in this file alone, so each row type must be
// instantiated here, paired with its extern line in the header.
template class corvane::StoreTableModel<corvane::SentRow>;
template class corvane::StoreTableModel<corvane::TemplateRecord>;

corvane::SentItemTableModel::SentItemTableModel(QObject *parent)
    : StoreTableModel({QStringLiteral("Number"), QStringLiteral("Message"), QStringLiteral("Date")}, parent)
{
}

QString corvane::SentItemTableModel::cell(const SentRow &row, int column) const
{
    switch (column) {
    case 0:
        return row.record.Number;
    case 1:
        return oneLine(row.record.Message);
    // data has already checked the column against the three titles, so this is column 2.
    default:
        return row.record.Date;
    }
}

corvane::SentItemSortModel::SentItemSortModel(SentItemTableModel *records, QObject *parent)
    : QSortFilterProxyModel(parent), m_records(records)
{
    // Must be the same model as m_records, because lessThan looks up the source rows there.
    setSourceModel(records);
}

int corvane::SentItemSortModel::recordRow(int listedRow) const
{
    // A row outside the list gives an invalid index and so -1.
    return mapToSource(index(listedRow, 0)).row();
}

int corvane::SentItemSortModel::listedRow(int recordRow) const
{
    return mapFromSource(m_records->index(recordRow, 0)).row();
}

QVariant corvane::SentItemSortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class would ask the source model for the record's own number, so the newest of five
    // records would show 5 at the top instead of 1.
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
        // Numbers compare as text, so "10" comes before "9".
        order = a.record.Number.compare(b.record.Number);
        break;
    case 1:
        order = a.record.Message.localeAwareCompare(b.record.Message);
        break;
    default:
        // Compared rather than subtracted, since a difference with kUnknownTime, the smallest
        // qint64, could overflow.
        if (a.when != b.when)
            order = a.when < b.when ? -1 : 1;
        break;
    }
    // Equal keys fall back to the record index, so the result does not depend on the previous
    // sort. Ascending puts the lower index first; descending swaps the arguments, so of records 3
    // and 4 with equal times, 4 is listed first.
    return order != 0 ? order < 0 : left.row() < right.row();
}

corvane::TemplateTableModel::TemplateTableModel(QObject *parent) : StoreTableModel({QStringLiteral("Message")}, parent)
{
}

void corvane::TemplateTableModel::replaceMessage(int row, const QString &message)
{
    changeRow(row, [&message](TemplateRecord &record) { record.Message = message; });
}

QString corvane::TemplateTableModel::cell(const TemplateRecord &row, int) const
{
    // The column is ignored because data lets only column 0 through for a single title.
    return oneLine(row.Message);
}
