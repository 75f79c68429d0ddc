#include "recipients/NumberFileLoader.h"

#include "core/DeveloperLog.h"
#include "core/RtfReader.h"
#include "core/TextHelpers.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientList.h"
#include "recipients/RecipientTexts.h"

#include <QFileInfo>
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
    QStringList lines;
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

corvane::LoadedNumbers corvane::loadNumbers(const QByteArray &content, bool isRtf, bool skipDuplicates,
                                            bool exclusionOn, const RecipientList &existing,
                                            const ExclusionNumbers &exclusions,
                                            const std::function<void(const QString &)> &logLine)
{
    const QStringList lines = numberFileLines(content, isRtf);
    LoadedNumbers loaded;
    loaded.numbers.reserve(lines.size());
    loaded.identities.reserve(lines.size());
    // Numbers taken from this file so far: a repeat inside the file is a duplicate too.
    QSet<QString> taken;
    if (skipDuplicates)
        taken.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &raw = lines.at(i);
        if (logLine)
            logLine(raw);
        else
            Show_NSLog_Message(corvane::logLoad(), QtDebugMsg, raw);
        const QString line = withoutMarkup(raw);
        const QString number = storedNumber(line);
        if (number.isEmpty()) {
            const QString text = Trim_Str(raw);
            if (!Trim_Str(line).isEmpty())
                loaded.invalid.append(InvalidLine{int(i + 1), text});
            continue;
        }
        const QString identity = numberIdentity(number);
        if (skipDuplicates) {
            if (existing.containsIdentity(identity) || taken.contains(identity))
                continue;
            taken.insert(identity);
        }
        if (exclusionOn && exclusions.Check_Exclusion_Number(number))
            continue;
        loaded.numbers.append(number);
        loaded.identities.append(identity);
    }
    return loaded;
}

QStringList corvane::numbersFromFile(const QByteArray &content, bool isRtf, bool skipDuplicates, bool exclusionOn,
                                     const RecipientList &existing, const ExclusionNumbers &exclusions,
                                     const std::function<void(const QString &)> &logLine)
{
    return loadNumbers(content, isRtf, skipDuplicates, exclusionOn, existing, exclusions, logLine).numbers;
}

QString corvane::invalidLinesText(const QList<InvalidLine> &invalid)
{
    if (invalid.isEmpty())
        return QString();
    constexpr qsizetype kShown = 5;
    QStringList shown;
    for (qsizetype i = 0; i < invalid.size() && i < kShown; ++i)
        shown << QString::fromUtf8(texts::kInvalidLine).arg(invalid.at(i).line).arg(invalid.at(i).text);
    const QString count = invalid.size() == 1 ? QString::fromUtf8(texts::kOneLineNotANumber)
                                              : QString::fromUtf8(texts::kLinesNotNumbers).arg(invalid.size());
    return count + QLatin1String("\n\n") + shown.join(QLatin1Char('\n'))
        + (invalid.size() > kShown ? QStringLiteral("\n...") : QString());
}
