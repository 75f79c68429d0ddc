#include "stores/StoreFile.h"

#include "core/DeveloperLog.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

QString corvane::readUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    if (text.isNull())
        text = QLatin1String(""); // an empty file is text, just no lines
    return text;
}

bool corvane::appendToFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Show_NSLog_Message(QStringLiteral("Cannot open %1 for appending").arg(path));
        return false;
    }
    qsizetype written = 0;
    bool ok = true;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        written += n;
    }
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        Show_NSLog_Message(QStringLiteral("Cannot write to %1").arg(path));
    return ok;
}
