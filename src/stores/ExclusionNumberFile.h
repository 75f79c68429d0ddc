#pragma once
// The exclusion wizard's reading of a number file. A plain-text file is
// decoded line by line, so a byte that is not UTF-8 costs its own line only,
// and the wizard can tell which lines it could not read.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

struct ExclusionNumberFile
{
    QString error;           // why nothing could be read; empty when it was read
    QStringList numbers;     // what the file adds, in file order
    QList<int> unreadableLines; // 1-based; a line ends at LF, CRLF or CR
};

// Reads path (a regular file only: a folder or FIFO is refused at once) and
// takes its numbers by the wizard's rule (exclusionNumbersFromFile). RTF goes
// to the RTF reader whole.
ExclusionNumberFile readExclusionNumberFile(const QString &path, const std::function<bool(const QString &)> &isListed);

// What the wizard tells after a load: the file that could not be read, or the
// lines of it that could not; empty when everything was read.
QString exclusionNumberFileNote(const ExclusionNumberFile &file, const QString &path);

} // namespace corvane
