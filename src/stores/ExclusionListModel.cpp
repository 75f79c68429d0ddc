#include "stores/ExclusionListModel.h"

#include "core/TextHelpers.h"
#include "recipients/NumberRules.h"

#include <algorithm>

using corvane::ExclusionListModel;

namespace {

QString headerFor(const QString &field)
{
    if (field == QLatin1String("Avail_List"))
        return QStringLiteral("Available Lists");
    if (field == QLatin1String("Exclude_List"))
        return QStringLiteral("Exclude when sending SMS");
    return QStringLiteral("Exclusion Numbers");
}

} // namespace

ExclusionListModel::ExclusionListModel(const QString &field, QObject *parent)
    : QAbstractTableModel(parent), m_field(field), m_header(headerFor(field))
{
}

QString ExclusionListModel::keyOf(const QString &value) const
{
    return m_field == QLatin1String("Exclusion_Num_List") ? lineIdentity(value) : value;
}

void ExclusionListModel::tally(const QString &value, int delta)
{
    const QString key = keyOf(value);
    int &n = m_counts[key];
    n += delta;
    if (n <= 0)
        m_counts.remove(key);
}

void ExclusionListModel::append(const QString &value)
{
    const QString trimmed = Trim_Str(value);
    if (trimmed.isEmpty())
        return;
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(trimmed);
    tally(trimmed, 1);
    endInsertRows();
}

void ExclusionListModel::appendAll(const QStringList &values)
{
    QStringList kept;
    kept.reserve(values.size());
    for (const QString &value : values) {
        const QString trimmed = Trim_Str(value);
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    if (kept.isEmpty())
        return;
    beginInsertRows(QModelIndex(), count(), count() + int(kept.size()) - 1);
    for (const QString &value : std::as_const(kept)) {
        m_items.append(value);
        tally(value, 1);
    }
    endInsertRows();
}

void ExclusionListModel::replace(int row, const QString &value)
{
    if (row < 0 || row >= count())
        return;
    tally(m_items.at(row), -1);
    m_items[row] = value;
    tally(value, 1);
    emit dataChanged(index(row, 0), index(row, 0));
}

void ExclusionListModel::removeRowsAt(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    beginResetModel();
    QStringList kept;
    kept.reserve(m_items.size());
    qsizetype next = 0;
    for (int row = 0; row < count(); ++row) {
        if (next < rows.size() && rows.at(next) == row) {
            ++next;
            tally(m_items.at(row), -1);
            continue;
        }
        kept.append(m_items.at(row));
    }
    m_items = kept;
    endResetModel();
}

void ExclusionListModel::setItems(const QStringList &values)
{
    beginResetModel();
    m_items.clear();
    m_counts.clear();
    for (const QString &value : values) {
        const QString trimmed = Trim_Str(value);
        if (trimmed.isEmpty())
            continue;
        m_items.append(trimmed);
        tally(trimmed, 1);
    }
    endResetModel();
}

int ExclusionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int ExclusionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ExclusionListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0 || index.row() >= count())
        return QVariant();
    return m_items.at(index.row());
}

QVariant ExclusionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return m_header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ExclusionListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
