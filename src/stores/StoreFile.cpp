#include "stores/StoreFile.h"

#include "core/DataFolder.h"
#include "core/DeveloperLog.h"
#include "core/WholeFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> g_lockWaitMilliseconds{10000};

thread_local int t_lockDepth = 0;
thread_local QLockFile *t_lockFile = nullptr;

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(fileName(path), reason);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void setError(QString *error, const QString &text)
{
    Show_NSLog_Message(corvane::logFiles(), QtWarningMsg, text);
    if (error)
        *error = text;
}

QString notRegularReason()
{
    return QStringLiteral("not a regular file");
}

// Opens path without ever waiting on it (a FIFO with no writer would block a
// plain open) and accepts only a regular file behind it.
int openRegular(const QString &path, int flags, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Opening a folder for writing or a reader-less FIFO for writing
        // fails before fstat could tell.
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            *reason = notRegularReason();
        else
            *reason = systemReason(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *reason = notRegularReason();
        return -1;
    }
    const int current = ::fcntl(fd, F_GETFL);
    if (current >= 0)
        ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    return fd;
}

void splitLines(const QByteArray &bytes, corvane::StoreContent *content)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool ended = end >= 0;
        if (!ended)
            end = bytes.size();
        corvane::StoreLine line;
        line.bytes = bytes.mid(start, end - start);
        // Most lines are plain ASCII (numbers, names), which needs no decoder.
        const bool ascii = std::all_of(line.bytes.cbegin(), line.bytes.cend(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            line.text = QString::fromLatin1(line.bytes);
        } else {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            line.text = decoder.decode(line.bytes);
            if (decoder.hasError()) {
                line.readable = false;
                line.text.clear();
            }
        }
        content->lines.append(line);
        content->endsWithLineFeed = ended;
        start = end + 1;
    }
}

// QSaveFile would replace a symbolic link by a plain file; write its target.
QString rewriteTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

constexpr int kForeignLockStaleMilliseconds = 30000;
constexpr int kEmptyLockStaleMilliseconds = 2000;
constexpr int kLockSliceMilliseconds = 250;

// QLockFile writes its content as it creates the file: a lock still empty or
// unreadable after a while was left by a writer that died half way. The
// removal fails while a live writer holds the file's flock.
bool removeIfLeftEmpty(QLockFile &lock)
{
    if (lock.getLockInfo(nullptr, nullptr, nullptr))
        return false;
    const QFileInfo info(lock.fileName());
    if (!info.exists())
        return false;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    return std::abs(age) > kEmptyLockStaleMilliseconds && lock.removeStaleLockFile();
}

QString lockHeldBy(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program))
        return QStringLiteral("the lock file %1 is held, and what holds it cannot be read").arg(lock.fileName());
    if (program.isEmpty())
        program = QStringLiteral("a program");
    return QStringLiteral("the lock file %1 is held by %2 (process %3 on %4)")
        .arg(lock.fileName(), program, QString::number(pid), host.isEmpty() ? QStringLiteral("this computer") : host);
}

// QLockFile tells only "permission" or "unknown"; the folder tells why.
QString lockCannotBeMade(const QString &lockPath)
{
    const QString folder = QFileInfo(lockPath).absolutePath();
    QString reason;
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        reason = systemReason(errno);
    else
        reason = QStringLiteral("the disk may be full");
    return QStringLiteral("the lock file %1 cannot be made: %2").arg(lockPath, reason);
}

} // namespace

QString corvane::escapeLineFeeds(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\n'), QLatin1String(kStoredLineFeed));
    return escaped;
}

QString corvane::restoreLineFeeds(const QString &text)
{
    QString restored = text;
    restored.replace(QLatin1String(kStoredLineFeed), QStringLiteral("\n"));
    return restored;
}

int corvane::StoreContent::unreadableLines() const
{
    int count = 0;
    for (const StoreLine &line : lines)
        count += line.readable ? 0 : 1;
    return count;
}

QStringList corvane::StoreContent::readableTexts() const
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const StoreLine &line : lines) {
        if (line.readable)
            texts.append(line.text);
    }
    return texts;
}

bool corvane::readStoreFile(const QString &path, StoreContent *content, QString *error)
{
    *content = StoreContent();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    QString reason;
    const int fd = openRegular(path, O_RDONLY, &reason);
    if (fd < 0) {
        if (reason == systemReason(ENOENT))
            return true;
        setError(error, failure(path, reason));
        return false;
    }
    content->exists = true;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            ::close(fd);
            setError(error, failure(path, systemReason(saved)));
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    splitLines(bytes, content);
    return true;
}

QString corvane::readUtf8File(const QString &path)
{
    StoreContent content;
    if (!readStoreFile(path, &content) || !content.exists || content.unreadableLines() > 0)
        return QString();
    QString text = QLatin1String(""); // an empty file is text, just no lines
    for (qsizetype i = 0; i < content.lines.size(); ++i) {
        text += content.lines.at(i).text;
        if (i + 1 < content.lines.size() || content.endsWithLineFeed)
            text += QLatin1Char('\n');
    }
    return text;
}

void corvane::StoreLock::setWaitMilliseconds(int milliseconds)
{
    g_lockWaitMilliseconds = milliseconds;
}

corvane::StoreLock::StoreLock()
{
    if (t_lockDepth > 0) {
        ++t_lockDepth;
        m_locked = true;
        return;
    }
    Check_Path_And_Create_Files();
    const QString lockPath = QDir(Corvane_Data_Folder_Path).filePath(QStringLiteral("Stores.lock"));
    auto lock = std::make_unique<QLockFile>(lockPath);
    // A lock of a dead process of this host is stale at once, any other after
    // 30 s; QLockFile removes one only when no live writer here holds its
    // flock, so a slow rewrite keeps its lock however long it takes.
    lock->setStaleLockTime(kForeignLockStaleMilliseconds);
    const QDeadlineTimer deadline(g_lockWaitMilliseconds.load());
    for (;;) {
        if (lock->tryLock(int(std::min<qint64>(deadline.remainingTime(), kLockSliceMilliseconds))))
            break;
        if (lock->error() != QLockFile::LockFailedError) {
            m_error = lockCannotBeMade(lockPath);
            Show_NSLog_Message(corvane::logFiles(), QtWarningMsg, m_error);
            return;
        }
        if (removeIfLeftEmpty(*lock))
            continue;
        if (deadline.hasExpired()) {
            m_error = lockHeldBy(*lock);
            Show_NSLog_Message(corvane::logFiles(), QtWarningMsg, m_error);
            return;
        }
    }
    t_lockFile = lock.release();
    t_lockDepth = 1;
    m_locked = true;
    m_outer = true;
}

corvane::StoreLock::~StoreLock()
{
    if (!m_locked)
        return;
    if (--t_lockDepth == 0 && m_outer) {
        t_lockFile->unlock();
        delete t_lockFile;
        t_lockFile = nullptr;
    }
}

bool corvane::appendStoreLines(const QString &path, const QByteArray &bytes, QString *error)
{
    StoreLock lock;
    if (!lock.isLocked()) {
        setError(error, failure(path, lock.error()));
        return false;
    }
    QString reason;
    const int fd = openRegular(path, O_RDWR | O_APPEND | O_CREAT, &reason);
    if (fd < 0) {
        setError(error, failure(path, reason));
        return false;
    }
    ::fchmod(fd, 0600);
    QByteArray data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            data.append('\n');
    }
    data.append(bytes);
    const off_t start = ::lseek(fd, 0, SEEK_END);
    bool ok = corvane::writeAllBytes(fd, data.constData(), data.size());
    int saved = ok ? 0 : errno;
    // Half a record would read back as a record of its own: cut back to where it began.
    if (!ok && start >= 0 && ::ftruncate(fd, start) != 0)
        Show_NSLog_Message(corvane::logFiles(), QtWarningMsg, path + QStringLiteral(": a cut-off record stays"));
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok)
        setError(error, failure(path, systemReason(saved)));
    return ok;
}

bool corvane::rewriteStoreFile(const QString &path,
                               const std::function<QByteArray(const StoreContent &)> &build,
                               QString *error)
{
    StoreLock lock;
    if (!lock.isLocked()) {
        setError(error, failure(path, lock.error()));
        return false;
    }
    StoreContent current;
    if (!readStoreFile(path, &current, error))
        return false;
    const QByteArray bytes = build(current);
    QSaveFile file(rewriteTarget(path));
    file.setDirectWriteFallback(false);
    // Unbuffered and written through the descriptor: a buffered write that a
    // full disk cuts short at commit would still be committed, and with no reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setError(error, failure(path, file.errorString()));
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!corvane::writeAllBytes(file.handle(), bytes.constData(), bytes.size())) {
        setError(error, failure(path, systemReason(errno)));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, failure(path, file.errorString()));
        return false;
    }
    return true;
}

QByteArray corvane::applyLineChanges(const StoreContent &current, const QList<LineChange> &changes,
                                     const QByteArray &appended, QList<bool> *matched)
{
    // Line bytes to the indexes that hold them, in file order.
    QHash<QByteArray, QList<qsizetype>> where;
    for (qsizetype i = 0; i < current.lines.size(); ++i)
        where[current.lines.at(i).bytes].append(i);
    QHash<QByteArray, qsizetype> used;
    QList<const LineChange *> changeAt(current.lines.size(), nullptr);
    if (matched)
        matched->clear();
    for (const LineChange &change : changes) {
        const auto found = where.constFind(change.line);
        qsizetype &next = used[change.line];
        const bool hit = found != where.constEnd() && next < found->size();
        if (hit)
            changeAt[found->at(next++)] = &change;
        if (matched)
            matched->append(hit);
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(current.lines.size()) * 16 + appended.size());
    const qsizetype last = current.lines.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const LineChange *change = changeAt.at(i);
        if (change && !change->replace)
            continue;
        bytes += change ? change->replacement : current.lines.at(i).bytes;
        if (i < last || current.endsWithLineFeed || !appended.isEmpty())
            bytes += '\n';
    }
    bytes += appended;
    return bytes;
}

bool corvane::writeStoreFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return rewriteStoreFile(path, [&bytes](const StoreContent &) { return bytes; }, error);
}

bool corvane::removeStoreFile(const QString &path, QString *error)
{
    StoreLock lock;
    if (!lock.isLocked()) {
        setError(error, failure(path, lock.error()));
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) {
        setError(error, failure(path, systemReason(errno)));
        return false;
    }
    return true;
}
