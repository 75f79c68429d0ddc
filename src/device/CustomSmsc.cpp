#include "device/CustomSmsc.h"

#include "core/TextHelpers.h"
#include "recipients/NumberRules.h"

QString corvane::cappedCustomSmsc(const QString &text)
{
    return Left_Str_substringToIndex(text, kCustomSmscMaxLength);
}

bool corvane::isValidCustomSmsc(const QString &text)
{
    return !plainNumber(text).isEmpty();
}
