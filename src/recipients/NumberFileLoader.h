#pragma once
// The pure part of loading numbers from a file: which numbers a file's
// content adds to the list, in file order. Reading the file, the please-wait
// panel and the appending are the main window's.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

class RecipientList;
class ExclusionNumbers;

// True when the path's extension is "RTF" in any letter case.
bool isRtfPath(const QString &path);

// The lines of a file: RTF converted to plain text, anything else decoded as
// UTF-8 (content that is not valid UTF-8 gives no lines), split at LF, CRLF
// and CR alone.
QStringList numberFileLines(const QByteArray &content, bool isRtf);

// The numbers to append, in order. Each raw line goes to logLine (the
// developer log unless told otherwise); "\\", "{", "}" and "-" are dropped,
// then the line must pass numberAbleToInsert. With skipDuplicates on, a number
// already in existing or earlier in the same file is skipped. Called from a
// worker, give it copies of the lists taken on the interface thread (copies
// are cheap: they share their data until one side changes).
QStringList numbersFromFile(const QByteArray &content, bool isRtf, bool skipDuplicates, bool exclusionOn,
                            const RecipientList &existing, const ExclusionNumbers &exclusions,
                            const std::function<void(const QString &)> &logLine = {});

} // namespace corvane
