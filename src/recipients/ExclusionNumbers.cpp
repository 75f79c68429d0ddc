#include "recipients/ExclusionNumbers.h"

#include "core/TextHelpers.h"
#include "recipients/NumberRules.h"

#include <QThread>

#include <algorithm>

using corvane::ExclusionNumbers;
using corvane::ExclusionTableModel;

void ExclusionNumbers::Create_Exclusion_List(const QString &number)
{
    const QString trimmed = Trim_Str(number);
    if (trimmed.isEmpty())
        return;
    if (!appendListLine(trimmed)) {
        m_numbers.append(trimmed);
        ++m_index[trimmed];
    }
}

bool ExclusionNumbers::appendListLine(const QString &line)
{
    const QStringList numbers = numbersInLine(line);
    if (numbers.isEmpty())
        return false;
    // Shown in the one stored form, as the recipient list shows numbers.
    m_numbers.append(numbers.join(QLatin1String(", ")));
    for (const QString &number : numbers)
        ++m_index[numberIdentity(number)];
    return true;
}

bool ExclusionNumbers::Check_Exclusion_Number(const QString &number) const
{
    const QStringList readings = numberReadings(number);
    if (readings.isEmpty())
        return m_index.contains(Trim_Str(number));
    return std::any_of(readings.cbegin(), readings.cend(),
                       [this](const QString &identity) { return m_index.contains(identity); });
}

void ExclusionNumbers::reindex()
{
    const QStringList lines = m_numbers;
    m_numbers.clear();
    m_index.clear();
    for (const QString &line : lines)
        Create_Exclusion_List(line);
}

void ExclusionNumbers::clear()
{
    m_numbers.clear();
    m_index.clear();
    m_unusable.clear();
}

ExclusionTableModel::ExclusionTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void ExclusionTableModel::Create_Exclusion_List(const QString &number)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (Trim_Str(number).isEmpty())
        return;
    const int row = m_list.size();
    beginInsertRows(QModelIndex(), row, row);
    m_list.Create_Exclusion_List(number);
    endInsertRows();
}

void ExclusionTableModel::clear()
{
    Q_ASSERT(QThread::currentThread() == thread());
    beginResetModel();
    m_list.clear();
    endResetModel();
}

void ExclusionTableModel::setList(const ExclusionNumbers &numbers)
{
    Q_ASSERT(QThread::currentThread() == thread());
    beginResetModel();
    m_list = numbers;
    endResetModel();
}

void ExclusionTableModel::reindex()
{
    Q_ASSERT(QThread::currentThread() == thread());
    beginResetModel();
    m_list.reindex();
    endResetModel();
}

int ExclusionTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.size();
}

int ExclusionTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ExclusionTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0 || index.row() < 0
        || index.row() >= m_list.size())
        return QVariant();
    return m_list.numbers().at(index.row());
}

QVariant ExclusionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return QStringLiteral("Number");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ExclusionTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
