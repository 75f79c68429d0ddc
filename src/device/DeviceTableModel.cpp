#include "device/DeviceTableModel.h"

#include "core/TextHelpers.h"

using corvane::DeviceTableModel;

DeviceTableModel::DeviceTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QStringList DeviceTableModel::columnIdentifiers()
{
    return {QStringLiteral("COM_PORT"), QStringLiteral("PORT_DETAL"), QStringLiteral("PORT_STATUS"),
            QStringLiteral("IMEI")};
}

bool DeviceTableModel::appendDevice(const QString &name, const QString &path, const QString &status,
                                    const QString &imei)
{
    const QString trimmed = Trim_Str(name);
    if (trimmed.isEmpty())
        return false;
    const int row = static_cast<int>(m_entries.size());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(DeviceEntry{trimmed, path, status, imei});
    endInsertRows();
    return true;
}

void DeviceTableModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void DeviceTableModel::setProbeResult(const QString &path, const QString &status, const QString &imei)
{
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        DeviceEntry &entry = m_entries[row];
        if (entry.PORT_DETAL != path)
            continue;
        entry.PORT_STATUS = status;
        entry.IMEI = imei;
        emit dataChanged(index(int(row), PortStatus), index(int(row), Imei));
    }
}

int DeviceTableModel::numberOfRowsInTableView() const
{
    return static_cast<int>(m_entries.size());
}

QString DeviceTableModel::objectValueForTableColumn(const QString &identifier, int row) const
{
    if (row < 0 || row >= m_entries.size())
        return {};
    const DeviceEntry &entry = m_entries.at(row);
    if (identifier == u"COM_PORT")
        return entry.COM_PORT;
    if (identifier == u"PORT_DETAL")
        return entry.PORT_DETAL;
    if (identifier == u"PORT_STATUS")
        return entry.PORT_STATUS;
    if (identifier == u"IMEI")
        return entry.IMEI;
    return {};
}

int DeviceTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : numberOfRowsInTableView();
}

int DeviceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DeviceTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return objectValueForTableColumn(columnIdentifiers().value(index.column()), index.row());
}

QVariant DeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == IdentifierRole)
        return columnIdentifiers().at(section);
    if (role != Qt::DisplayRole)
        return {};
    static const char *const titles[ColumnCount] = {"Port", "Device path", "Status", "IMEI"};
    return QString::fromLatin1(titles[section]);
}

Qt::ItemFlags DeviceTableModel::flags(const QModelIndex &index) const
{
    // Cells are shown, never edited in place.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
