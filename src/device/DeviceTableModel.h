#pragma once
// The devices found by the last search, in the order found, as a read-only
// table whose columns are identified by the DeviceEntry field names. Changed
// only on the interface thread.

#include "device/DeviceEntry.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace corvane {

class DeviceTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ComPort, PortDetail, PortStatus, Imei, ColumnCount };

    // Identifies a column in headerData under this role.
    static constexpr int IdentifierRole = Qt::UserRole;

    explicit DeviceTableModel(QObject *parent = nullptr);

    static QStringList columnIdentifiers();

    // Appends a row unless the trimmed name is empty; true when a row was added.
    bool appendDevice(const QString &name, const QString &path, const QString &status = {},
                      const QString &imei = {});
    void clear();
    // What a probe of the device at path found: its status and the phone's IMEI.
    void setProbeResult(const QString &path, const QString &status, const QString &imei);

    qsizetype size() const { return m_entries.size(); }
    const DeviceEntry &at(qsizetype row) const { return m_entries.at(row); }
    const QList<DeviceEntry> &entries() const { return m_entries; }

    // The table's data source: a row outside the list shows an empty cell.
    int numberOfRowsInTableView() const;
    QString objectValueForTableColumn(const QString &identifier, int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<DeviceEntry> m_entries;
};

} // namespace corvane
