#include "recipients/MessageLength.h"

#include "core/TextHelpers.h"
#include "gsm/MessageParts.h"
#include "gsm/SevenBitText.h"

namespace {

int smsOf(const QString &message, const corvane::gsm::PartRules &rules)
{
    return corvane::gsm::partCount(corvane::cutToMessageLimit(message), rules);
}

} // namespace

QString corvane::cutToMessageLimit(const QString &message)
{
    if (message.size() <= kMaxMessageLength)
        return message;
    const bool splitsPair = message.at(kMaxMessageLength - 1).isHighSurrogate();
    return message.left(kMaxMessageLength - (splitsPair ? 1 : 0));
}

QString corvane::lengthLabelText(const QString &message, const gsm::PartRules &rules)
{
    const QString counted = cutToMessageLimit(message);
    const int sms = gsm::partCount(counted, rules);
    if (sms <= 1)
        return QStringLiteral("%1 Characters").arg(counted.size());
    return QStringLiteral("%1 Characters (Each Message will now consume %2 SMS)").arg(counted.size()).arg(sms);
}

bool corvane::longSmsNoticeDue(const QString &message, const gsm::PartRules &rules, const QString &previousLabel)
{
    return smsOf(message, rules) > 1 && !Find_Str(previousLabel, QStringLiteral("SMS"));
}

QString corvane::longSmsNoticeText(const QString &message, const gsm::PartRules &rules)
{
    gsm::PartRules sevenBit = rules;
    sevenBit.unicode = false;
    gsm::PartRules unicode = rules;
    unicode.unicode = true;
    return QStringLiteral("This message is longer than one SMS: each recipient will receive %1 SMS (up to %2 "
                          "characters each, %3 with Unicode).")
        .arg(smsOf(message, rules))
        .arg(gsm::partSizes(sevenBit).perPart)
        .arg(gsm::partSizes(unicode).perPart);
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

QString corvane::tablesLengthLabelText(const QString &message, gsm::NationalLanguage language,
                                      const gsm::PartRules &rules)
{
    const QString text = cutToMessageLimit(message);
    const gsm::ShiftTables tables = gsm::bestShiftTables(text, language);
    if (tables.isDefault())
        return {};
    return QStringLiteral("%1 Characters (%2 SMS with %3 tables, %4 as Unicode)")
        .arg(text.size())
        .arg(gsm::partCount(text, {false, rules.route, tables}))
        .arg(gsm::languageName(language))
        .arg(gsm::partCount(text, {true, rules.route, {}}));
}
