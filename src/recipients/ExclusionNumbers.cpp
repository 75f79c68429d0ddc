#include "recipients/ExclusionNumbers.h"

#include "core/TextHelpers.h"

#include <QThread>

using corvane::ExclusionNumbers;
using corvane::ExclusionTableModel;

void ExclusionNumbers::Create_Exclusion_List(const QString &number)
{
    const QString trimmed = Trim_Str(number);
    if (trimmed.isEmpty())
        return;
    m_numbers.append(trimmed);
    ++m_index[trimmed];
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
