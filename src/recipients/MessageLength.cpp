#include "recipients/MessageLength.h"

#include "core/TextHelpers.h"
#include "gsm/MessageParts.h"
#include "gsm/SevenBitText.h"

#include <algorithm>

namespace {

int counted(int length)
{
    return std::clamp(length, 0, corvane::kMaxMessageLength);
}

int budget(bool unicode)
{
    return unicode ? corvane::kUnicodeSmsBudget : corvane::kSmsBudget;
}

} // namespace

QString corvane::cutToMessageLimit(const QString &message)
{
    if (message.size() <= kMaxMessageLength)
        return message;
    const bool splitsPair = message.at(kMaxMessageLength - 1).isHighSurrogate();
    return message.left(kMaxMessageLength - (splitsPair ? 1 : 0));
}

int corvane::smsCount(int length, bool unicode)
{
    const int n = counted(length);
    const int b = budget(unicode);
    if (n <= b)
        return 1;
    return (n + b - 1) / b;
}

QString corvane::lengthLabelText(int length, bool unicode)
{
    const int n = counted(length);
    if (n <= budget(unicode))
        return QStringLiteral("%1 Characters").arg(n);
    return QStringLiteral("%1 Characters (Each Message will now consume %2 SMS)").arg(n).arg(smsCount(n, unicode));
}

bool corvane::longSmsNoticeDue(int length, bool unicode, const QString &previousLabel)
{
    return counted(length) > budget(unicode) && !Find_Str(previousLabel, QStringLiteral("SMS"));
}

QString corvane::longSmsNoticeText(bool unicode)
{
    if (unicode) {
        return QStringLiteral(
            "Your current message is exceeding the typical Unicode SMS (non-English text SMS) Length of 70 "
            "Characters. Messages of more than 70 characters will be delivered in multiple messages of 70 "
            "characters to each recipient.\n\nEither shorten the length of your existing text message or click "
            "OK to continue anyway by delivering each message in multiple parts of 70 characters.");
    }
    return QStringLiteral(
        "Your current message is exceeding the typical SMS Length of 160 Characters. Messages of more than 160 "
        "characters will be delivered in multiple messages of 160 characters to each recipient.\n\nEither "
        "shorten the length of your existing text message or click OK to continue anyway by delivering each "
        "message in multiple parts of 160 characters.");
}

QString corvane::characterChangeText(const QString &message, bool unicode, gsm::NationalLanguage language)
{
    if (sendsAsUnicode(message, unicode, language))
        return {};
    const gsm::ShiftTables tables = gsm::bestShiftTables(message, language);
    const QList<gsm::CharacterChange> changes = gsm::changesIn7Bit(message, tables);
    const int changed = gsm::changedCharacterCount(message, tables);
    if (changed == 0)
        return {};
    const QString list = gsm::describeChanges(changes);
    return changed == 1
        ? QStringLiteral("1 character will not arrive as typed: %1. Turn on Unicode SMS to keep it.").arg(list)
        : QStringLiteral("%1 characters will not arrive as typed: %2. Turn on Unicode SMS to keep them.")
              .arg(changed)
              .arg(list);
}

bool corvane::sendsAsUnicode(const QString &message, bool unicodeAsked, gsm::NationalLanguage language)
{
    if (!unicodeAsked || language == gsm::NationalLanguage::None)
        return unicodeAsked;
    return gsm::changedCharacterCount(message, gsm::bestShiftTables(message, language)) > 0;
}

QString corvane::tablesLengthLabelText(const QString &message, gsm::NationalLanguage language)
{
    const QString text = cutToMessageLimit(message);
    const gsm::ShiftTables tables = gsm::bestShiftTables(text, language);
    if (tables.isDefault())
        return {};
    return QStringLiteral("%1 Characters (%2 SMS with %3 tables, %4 as Unicode)")
        .arg(text.size())
        .arg(gsm::messagePartCount(text, false, tables))
        .arg(gsm::languageName(language))
        .arg(gsm::messagePartCount(text, true));
}
