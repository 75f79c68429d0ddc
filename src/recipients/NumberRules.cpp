#include "recipients/NumberRules.h"

#include "core/TextHelpers.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/RecipientList.h"
#include "recipients/RecipientTexts.h"

QString corvane::normaliseNumber(const QString &raw)
{
    QString number = raw;
    if (number.contains(QLatin1Char('-')))
        number.remove(QLatin1Char('-'));
    number = Trim_Str(number);
    if (!number.startsWith(QLatin1Char('+')))
        return number;
    QString withZeros;
    withZeros.reserve(number.size() + 1);
    withZeros.append(QLatin1String("00")).append(QStringView(number).mid(1));
    return withZeros;
}

bool Check_Ph_Number(const QString &number, bool test_flag)
{
    if (number.size() > corvane::kMaxNumberLength)
        return true;
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        const bool acceptable = (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || (test_flag && u == u',');
        if (!acceptable)
            return true;
    }
    return false;
}

corvane::NumberCheck corvane::checkTypedNumber(const QString &raw, bool skipDuplicates, bool exclusionOn,
                                               const RecipientList &list, const ExclusionNumbers &exclusions,
                                               QString *normalised)
{
    const QString number = normaliseNumber(raw);
    if (normalised)
        *normalised = number;
    if (number.isEmpty() || number.contains(QLatin1Char('+')) || Check_Ph_Number(number, false))
        return NumberCheck::Invalid;
    if (skipDuplicates && list.Check_Duplicate_Number(number))
        return NumberCheck::Duplicate;
    if (exclusionOn && exclusions.Check_Exclusion_Number(number))
        return NumberCheck::Excluded;
    return NumberCheck::Accepted;
}

QString corvane::refusalText(NumberCheck check)
{
    switch (check) {
    case NumberCheck::Invalid:
        return QString::fromUtf8(texts::kInvalidNumber);
    case NumberCheck::Duplicate:
        return QString::fromUtf8(texts::kNumberExists);
    case NumberCheck::Excluded:
        return QString::fromUtf8(texts::kNumberExcluded);
    case NumberCheck::Accepted:
        break;
    }
    return QString();
}

QString corvane::numberAbleToInsert(const QString &rawLine, bool skipDuplicates, bool exclusionOn,
                                    const RecipientList &list, const ExclusionNumbers &exclusions)
{
    // The same refusals as for a typed number, only without a message.
    QString number;
    if (checkTypedNumber(rawLine, skipDuplicates, exclusionOn, list, exclusions, &number) != NumberCheck::Accepted)
        return QString();
    return number;
}
