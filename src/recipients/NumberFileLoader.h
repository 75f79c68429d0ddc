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

// A line of a numbers file that is no phone number (blank lines are none).
struct InvalidLine
{
    int line = 0; // from 1; a line ends at LF, CRLF or CR
    QString text; // trimmed
};

struct LoadedNumbers
{
    QStringList numbers;    // to append, in file order
    QStringList identities; // of each number (RecipientList::append takes them)
    QList<InvalidLine> invalid;
};

// The numbers to append, in order. Each raw line goes to logLine (the
// developer log unless told otherwise); "\\", "{", "}" and "-" are dropped,
// then a line that is not blank must pass numberAbleToInsert, else it is an
// invalid line. With skipDuplicates on, a number already in existing or
// earlier in the same file, in any form, is skipped. Called from a worker,
// give it copies of the lists taken on the interface thread (copies are cheap:
// they share their data until one side changes).
LoadedNumbers loadNumbers(const QByteArray &content, bool isRtf, bool skipDuplicates, bool exclusionOn,
                          const RecipientList &existing, const ExclusionNumbers &exclusions,
                          const std::function<void(const QString &)> &logLine = {});
// loadNumbers' numbers alone.
QStringList numbersFromFile(const QByteArray &content, bool isRtf, bool skipDuplicates, bool exclusionOn,
                            const RecipientList &existing, const ExclusionNumbers &exclusions,
                            const std::function<void(const QString &)> &logLine = {});

// How many lines were not numbers and the first of them with their line
// numbers, for a message; empty when there were none.
QString invalidLinesText(const QList<InvalidLine> &invalid);

} // namespace corvane
