#include "device/CustomSmsc.h"

#include "core/TextHelpers.h"
#include "recipients/NumberRules.h"

#include <algorithm>

QString corvane::cappedCustomSmsc(const QString &text)
{
    return Left_Str_substringToIndex(text, kCustomSmscMaxLength);
}

bool corvane::isValidCustomSmsc(const QString &text)
{
    QString number = Trim_Str(QString(text).remove(QLatin1Char('-')));
    if (number.isEmpty())
        return false;
    // "+" alone would pass as "00" and make every message invalid.
    if (!std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    if (number.startsWith(QLatin1Char('+')))
        number.replace(0, 1, QStringLiteral("00"));
    if (number.contains(QLatin1Char('+')))
        return false;
    // The length rule is the recipients' one, on the number with "00" for "+".
    return !Check_Ph_Number(number, false);
}
