#include "core/WholeFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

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

bool writePieces(int fd, const QList<QByteArray> &pieces)
{
    for (const QByteArray &piece : pieces) {
        if (!corvane::writeAllBytes(fd, piece.constData(), piece.size()))
            return false;
    }
    return true;
}

// Where no temporary file can be made: the target is overwritten in place
// and cut to its new length only once every byte is written, so a write that
// fails at once leaves it as it was.
bool writeInPlace(const QString &path, const QList<QByteArray> &pieces, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = path + QStringLiteral(": ") + reason(errno);
        return false;
    }
    qsizetype size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    bool ok = writePieces(fd, pieces) && ::ftruncate(fd, off_t(size)) == 0 && ::fsync(fd) == 0;
    const int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        *error = path + QStringLiteral(": ") + reason(saved);
    return ok;
}

} // namespace

bool corvane::replaceFileWhole(const QString &path, const QList<QByteArray> &pieces, QString *error,
                               WholeFileFallback fallback)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered, through the descriptor: a buffered write that a full disk
    // cuts short at commit could otherwise still be committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (fallback == WholeFileFallback::DirectWrite && QFile::exists(path))
            return writeInPlace(path, pieces, error);
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (!writePieces(int(file.handle()), pieces)) {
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
