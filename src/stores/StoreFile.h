#pragma once
// The line stores' shared file handling: the line-feed escape of the
// sent-items and template files, whole-file UTF-8 reading and one-line appends.

#include <QByteArray>
#include <QString>

namespace corvane {

// A line feed inside a field is stored as these eight characters.
inline constexpr const char *kStoredLineFeed = "|AP*|DX/";

QString escapeLineFeeds(const QString &text);
QString restoreLineFeeds(const QString &text);

// The whole file as UTF-8 text; a null string when it is missing, unreadable
// or not valid UTF-8.
QString readUtf8File(const QString &path);

// Opens path for appending (created user-only when missing), writes bytes,
// flushes and closes. False when it cannot be opened or written; the caller
// drops the line without a message.
bool appendToFile(const QString &path, const QByteArray &bytes);

} // namespace corvane
