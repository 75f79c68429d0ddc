#pragma once
// One row of the wizard's device table. The field names are the identifiers of
// the table's columns.

#include <QString>

namespace corvane {

struct DeviceEntry
{
    QString COM_PORT;    // display name, never empty
    QString PORT_DETAL;  // device path as the search delivered it
    QString PORT_STATUS; // unused, always empty
    QString IMEI;        // unused, always empty
};

} // namespace corvane
