#include "stores/ExclusionRules.h"

#include "core/TextHelpers.h"
#include "recipients/NumberFileLoader.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientTexts.h"
#include "stores/ExclusionTexts.h"

#include <QSet>

namespace {

constexpr int kMaxNameLength = 50;
constexpr int kMaxNumberLength = 20;
const QString kForbiddenNameCharacters = QStringLiteral("\\/:*?\"<>|");

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString withZerosForPlus(const QString &number)
{
    return number.startsWith(QLatin1Char('+')) ? QStringLiteral("00") + number.mid(1) : number;
}

} // namespace

QString corvane::exclusionListNameRefusal(const QString &name, const QStringList &existing)
{
    if (name.isEmpty())
        return QString::fromLatin1(texts::kEnterListName);
    for (const QChar c : name) {
        // A NUL or line break can be pasted into the field; neither names a file.
        if (kForbiddenNameCharacters.contains(c) || c == QChar(0) || c == u'\n' || c == u'\r')
            return QString::fromLatin1(texts::kInvalidListName);
    }
    if (name.size() > kMaxNameLength)
        return QString::fromLatin1(texts::kInvalidListName);
    if (name.compare(QLatin1String("ExListIndex"), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(texts::kAnotherListName);
    for (const QString &other : existing) {
        if (Trim_Str(other).compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(texts::kListNameExists);
    }
    return QString();
}

QString corvane::exclusionNumberRefusal(const QString &typed, const std::function<bool(const QString &)> &isListed,
                                        QString *number)
{
    const QString invalid = QString::fromLatin1(texts::kInvalidNumber);
    QString candidate = Trim_Str(QString(typed).remove(QLatin1Char('-')));
    if (candidate.isEmpty() || candidate.size() > kMaxNumberLength)
        return invalid;
    candidate = withZerosForPlus(candidate);
    if (candidate.contains(QLatin1Char('+')) || Check_Ph_Number(candidate, false))
        return invalid;
    if (isListed && isListed(candidate))
        return QString::fromLatin1(texts::kNumberExists);
    if (number)
        *number = candidate;
    return QString();
}

QStringList corvane::exclusionNumbersFromFile(const QByteArray &content, bool isRtf,
                                              const std::function<bool(const QString &)> &isListed)
{
    QStringList added;
    QSet<QString> seen;
    const QStringList lines = numberFileLines(content, isRtf);
    for (QString line : lines) {
        line.remove(QLatin1Char('\\')).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        QString number;
        const auto listed = [&](const QString &n) { return seen.contains(n) || (isListed && isListed(n)); };
        if (!exclusionNumberRefusal(line, listed, &number).isEmpty())
            continue;
        seen.insert(number);
        added.append(number);
    }
    return added;
}

QString corvane::exclusionNumberForm(const QString &line)
{
    // The common case, a line the wizard wrote: already the form, no copy.
    const QString trimmed = Trim_Str(line);
    if (!trimmed.isEmpty() && trimmed.size() <= kMaxNumberLength && allDigits(trimmed))
        return trimmed;
    QString number;
    number.reserve(line.size() + 1);
    bool first = true;
    for (const QChar c : line) {
        if (c.isSpace() || c == u'-' || c == u'(' || c == u')' || c == u'.')
            continue;
        if (first && c == u'+')
            number.append(QLatin1String("00"));
        else if (c < u'0' || c > u'9')
            return QString();
        else
            number.append(c);
        first = false;
    }
    if (number.isEmpty() || number.size() > kMaxNumberLength)
        return QString();
    return number;
}
