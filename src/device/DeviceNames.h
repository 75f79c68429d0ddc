#pragma once
// How a device path is shown in the wizard's table.

#include <QString>

namespace corvane {

// The path without its device folder ("/dev/cu." on macOS, "/dev/" elsewhere),
// trimmed. A path outside the folder is shown whole; an empty result means the
// device gets no row. The demo phone is deviceText::demoPhoneName.
QString deviceDisplayName(const QString &path);

} // namespace corvane
