#pragma once
// The device wizard's search and probe, printed instead of shown.

#include <QIODevice>
#include <QString>

class MFCSMS;

namespace corvane {

// One line per device that can be opened, in search order: its display name,
// a tab and its path. Returns how many were listed.
int listDevices(MFCSMS &modem, QIODevice &out);

// The wizard's field names with the phone's display texts, one per line
// ("Manufacturer: ..."). Returns 0 when the phone answered, else 1 after the
// wizard's message on err.
int probeDevice(MFCSMS &modem, const QString &path, QIODevice &out, QIODevice &err);

} // namespace corvane
