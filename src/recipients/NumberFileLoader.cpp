#include "recipients/NumberFileLoader.h"

#include "core/DeveloperLog.h"
#include "core/RtfReader.h"
#include "recipients/NumberRules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool isMarkup(QChar c)
{
    return c == u'\\' || c == u'{' || c == u'}' || c == u'-';
}

// The line without "\\", "{", "}" and "-", in one pass.
QString withoutMarkup(const QString &raw)
{
    if (std::none_of(raw.cbegin(), raw.cend(), isMarkup))
        return raw;
    QString line(raw.size(), Qt::Uninitialized);
    QChar *out = line.data();
    for (const QChar c : raw) {
        if (!isMarkup(c))
            *out++ = c;
    }
    line.truncate(out - line.constData());
    return line;
}

} // namespace

bool corvane::isRtfPath(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0;
}

QStringList corvane::numberFileLines(const QByteArray &content, bool isRtf)
{
    QString text;
    if (isRtf) {
        text = rtfToPlainText(content);
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8);
        text = decoder.decode(content);
        if (decoder.hasError())
            return {};
    }
    if (text.isEmpty())
        return {};
    // LF, CRLF and a CR alone (old Mac files) each end a line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

QStringList corvane::numbersFromFile(const QByteArray &content, bool isRtf, bool skipDuplicates, bool exclusionOn,
                                     const RecipientList &existing, const ExclusionNumbers &exclusions,
                                     const std::function<void(const QString &)> &logLine)
{
    const QStringList lines = numberFileLines(content, isRtf);
    QStringList numbers;
    numbers.reserve(lines.size());
    // Numbers taken from this file so far: a repeat inside the file is a duplicate too.
    QSet<QString> taken;
    if (skipDuplicates)
        taken.reserve(lines.size());
    for (const QString &raw : lines) {
        if (logLine)
            logLine(raw);
        else
            Show_NSLog_Message(corvane::logLoad(), QtDebugMsg, raw);
        const QString line = withoutMarkup(raw);
        const QString number = numberAbleToInsert(line, skipDuplicates, exclusionOn, existing, exclusions);
        if (number.isEmpty())
            continue;
        if (skipDuplicates) {
            if (taken.contains(number))
                continue;
            taken.insert(number);
        }
        numbers.append(number);
    }
    return numbers;
}
