#include "core/WholeFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

bool corvane::writeAllBytes(int fd, const char *data, qsizetype size)
{
    qsizetype written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size_t(size - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += n;
    }
    return true;
}

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where no temporary file can be made: the target is overwritten in place
// and cut to its new length only once every byte is written, so a write that
// fails at once leaves it as it was.
bool writeInPlace(const QString &path, const QByteArray &bytes, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = path + QStringLiteral(": ") + reason(errno);
        return false;
    }
    bool ok = corvane::writeAllBytes(fd, bytes.constData(), bytes.size()) && ::ftruncate(fd, off_t(bytes.size())) == 0
        && ::fsync(fd) == 0;
    const int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        *error = path + QStringLiteral(": ") + reason(saved);
    return ok;
}

// A temporary file beside the target, renamed over it, without waiting for
// the disk: a rewrite that comes again within a second need not pay for it.
bool replaceWithoutSync(const QString &path, const QByteArray &bytes, QString *error, bool *opened)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    *opened = file.open();
    if (!*opened) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (QFile::exists(path))
        file.setPermissions(QFile::permissions(path));
    if (!corvane::writeAllBytes(int(file.handle()), bytes.constData(), bytes.size())) {
        *error = path + QStringLiteral(": ") + reason(errno);
        return false;
    }
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = path + QStringLiteral(": ") + reason(errno);
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

} // namespace

bool corvane::replaceFileWhole(const QString &path, const QByteArray &bytes, QString *error,
                               WholeFileFallback fallback, WholeFileSync sync)
{
    if (sync == WholeFileSync::Replacing) {
        bool opened = false;
        if (replaceWithoutSync(path, bytes, error, &opened))
            return true;
        if (!opened && fallback == WholeFileFallback::DirectWrite && QFile::exists(path))
            return writeInPlace(path, bytes, error);
        return false;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered, through the descriptor: a buffered write that a full disk
    // cuts short at commit could otherwise still be committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (fallback == WholeFileFallback::DirectWrite && QFile::exists(path))
            return writeInPlace(path, bytes, error);
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (!writeAllBytes(int(file.handle()), bytes.constData(), bytes.size())) {
        *error = path + QStringLiteral(": ") + reason(errno);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}
