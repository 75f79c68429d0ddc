#pragma once
// Writing an export file in one piece: the bytes go to a temporary file
// beside the target that replaces it only once everything is written, so a
// failed export leaves the file that was there before as it was.

#include <QByteArray>
#include <QString>

namespace corvane {

// False when the file cannot be created or not every byte was written (a full
// disk, a quota). Where the folder allows no temporary file but the target can
// be written, the bytes are written to the target directly, without emptying
// it first.
bool writeExportFile(const QString &path, const QByteArray &bytes);

} // namespace corvane
