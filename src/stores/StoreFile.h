#pragma once
// The stores' shared file handling: the line-feed escape of the sent-items
// and template files, line-by-line reading that keeps what it cannot decode,
// one lock for every writer of the data folder, appends that start on a line
// of their own, and atomic rewrites.
//
// Every store file must be a regular file (a symbolic link to one is
// followed); a folder, FIFO or device in its place is refused at once, so
// nothing is written to it and nothing waits on it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace corvane {

// A line feed inside a field is stored as these eight characters.
inline constexpr const char *kStoredLineFeed = "|AP*|DX/";

QString escapeLineFeeds(const QString &text);
QString restoreLineFeeds(const QString &text);

// The whole file as UTF-8 text; a null string when it is missing, not a
// regular file, unreadable or not valid UTF-8.
QString readUtf8File(const QString &path);

// One line of a store file as it is on disk, without its "\n".
struct StoreLine
{
    QByteArray bytes;
    QString text; // empty when the line is not valid UTF-8
    bool readable = true;
};

struct StoreContent
{
    bool exists = false;
    // Every line in file order; a last line without "\n" is included.
    QList<StoreLine> lines;
    bool endsWithLineFeed = true; // false only when the last line has no "\n"

    int unreadableLines() const;
    // The decoded lines, leaving out those that are not valid UTF-8.
    QStringList readableTexts() const;
};

// Reads a store file line by line; each line is decoded on its own, so one
// bad byte costs one line. A missing file is no error (no lines). False, with
// a reason in *error, when something other than a regular file is in its
// place or it cannot be read.
bool readStoreFile(const QString &path, StoreContent *content, QString *error = nullptr);

// Holds the data folder's store lock (a lock file beside the stores) for its
// lifetime, so that the window, corvane-send and every rewrite take turns
// across processes. Nested locks on one thread share the outer one. A lock
// left behind is broken: at once when its process on this host is gone, after
// 2 s when it is empty or unreadable, after 30 s when it is another host's.
// error() names the lock file, and why it is held or cannot be made.
class StoreLock
{
public:
    StoreLock();
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    bool isLocked() const { return m_locked; }
    QString error() const { return m_error; }

    // How long a writer waits for another one before giving up.
    static void setWaitMilliseconds(int milliseconds);

private:
    bool m_locked = false;
    bool m_outer = false;
    QString m_error;
};

// Appends bytes (whole lines, each ended by "\n") to path under the store
// lock, creating it user-only when missing. When the file does not end with
// a line feed one is written first, so the bytes start on a line of their
// own. False, with a reason, when nothing or not everything was written.
bool appendStoreLines(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Rewrites path atomically under the store lock: build gets the file as it
// stands at that moment and returns the new content. A failure leaves the old
// file whole. A symbolic link stays a link; its target is replaced.
bool rewriteStoreFile(const QString &path, const std::function<QByteArray(const StoreContent &)> &build,
                      QString *error = nullptr);

// A stored line (without its "\n") to take out of a file, or to put another
// line in its place.
struct LineChange
{
    QByteArray line;
    bool replace = false;
    QByteArray replacement;
};

// The content of current with each change applied to the first line of equal
// bytes that no earlier change took, then appended (whole lines) at the end;
// every other line is kept byte for byte. *matched (optional) tells, per
// change, whether its line was found.
QByteArray applyLineChanges(const StoreContent &current, const QList<LineChange> &changes,
                            const QByteArray &appended = QByteArray(), QList<bool> *matched = nullptr);

// Replaces path's content atomically under the store lock.
bool writeStoreFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Deletes path under the store lock; a missing file counts as deleted.
bool removeStoreFile(const QString &path, QString *error = nullptr);

} // namespace corvane
