#include "device/CustomSmsc.h"

#include "core/TextHelpers.h"
#include "recipients/NumberRules.h"

QString corvane::cappedCustomSmsc(const QString &text)
{
    return Left_Str_substringToIndex(text, kCustomSmscMaxLength);
}

bool corvane::isValidCustomSmsc(const QString &text)
{
    QString number = Trim_Str(QString(text).remove(QLatin1Char('-')));
    if (number.isEmpty())
        return false;
    if (number.startsWith(QLatin1Char('+')))
        number.replace(0, 1, QStringLiteral("00"));
    if (number.contains(QLatin1Char('+')))
        return false;
    // The length rule is the recipients' one, on the number with "00" for "+".
    return !Check_Ph_Number(number, false);
}
