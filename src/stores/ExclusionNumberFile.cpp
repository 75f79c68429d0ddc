#include "stores/ExclusionNumberFile.h"

#include "recipients/NumberFileLoader.h"
#include "stores/ExclusionRules.h"
#include "stores/ExclusionTexts.h"
#include "stores/StoreFile.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr qsizetype kListedLineNumbers = 10;

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: only the conversion to QString runs it.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString lineNumbers(const QList<int> &lines)
{
    QStringList shown;
    for (qsizetype i = 0; i < lines.size() && i < kListedLineNumbers; ++i)
        shown.append(QString::number(lines.at(i)));
    QString text = shown.join(QStringLiteral(", "));
    if (lines.size() > kListedLineNumbers)
        text += QStringLiteral(", ...");
    return text;
}

} // namespace

corvane::ExclusionNumberFile corvane::readExclusionNumberFile(const QString &path,
                                                              const std::function<bool(const QString &)> &isListed)
{
    ExclusionNumberFile file;
    StoreContent content;
    if (!readStoreFile(path, &content, &file.error))
        return file;
    const bool rtf = isRtfPath(path);
    QByteArray usable;
    int number = 0;
    for (const StoreLine &line : std::as_const(content.lines)) {
        if (rtf) {
            usable += line.bytes + '\n';
            continue;
        }
        // A CR alone ends a line too; the CR of a CRLF does not start another.
        QByteArray bytes = line.bytes;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        for (const QByteArray &piece : bytes.split('\r')) {
            ++number;
            if (isUtf8(piece))
                usable += piece + '\n';
            else
                file.unreadableLines.append(number);
        }
    }
    file.numbers = exclusionNumbersFromFile(usable, rtf, isListed);
    return file;
}

QString corvane::exclusionNumberFileNote(const ExclusionNumberFile &file, const QString &path)
{
    if (!file.error.isEmpty())
        return QString::fromUtf8(texts::kNumberFileUnreadable).arg(file.error);
    const QString name = QFileInfo(path).fileName();
    if (file.unreadableLines.size() == 1)
        return QString::fromUtf8(texts::kNumberFileLineUnreadable).arg(file.unreadableLines.first()).arg(name);
    if (file.unreadableLines.size() > 1)
        return QString::fromUtf8(texts::kNumberFileLinesUnreadable)
            .arg(file.unreadableLines.size())
            .arg(name, lineNumbers(file.unreadableLines));
    return QString();
}
