#include "stores/ExclusionRules.h"

#include "core/TextHelpers.h"
#include "recipients/NumberFileLoader.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientTexts.h"
#include "stores/ExclusionTexts.h"

#include <QSet>

namespace {

constexpr int kMaxNameLength = 50;
const QString kForbiddenNameCharacters = QStringLiteral("\\/:*?\"<>|");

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
    const QString stored = storedNumber(typed);
    if (stored.isEmpty())
        return QString::fromLatin1(texts::kInvalidNumber);
    if (isListed && isListed(stored))
        return QString::fromLatin1(texts::kNumberExists);
    if (number)
        *number = stored;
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
        // A line that may be one number or several keeps each of them out.
        for (const QString &number : numbersInLine(line)) {
            const QString identity = numberIdentity(number);
            if (seen.contains(identity) || (isListed && isListed(number)))
                continue;
            seen.insert(identity);
            added.append(number);
        }
    }
    return added;
}
