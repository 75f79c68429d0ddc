#pragma once
// Composer length rules: the 1600-unit cap, SMS budgets of 160 (GSM 7-bit)
// and 70 (UCS2) per SMS, the length label and the long-message notice.

#include "gsm/NationalLanguage.h"

#include <QString>

namespace corvane {

constexpr int kMaxMessageLength = 1600;
constexpr int kSmsBudget = 160;
constexpr int kUnicodeSmsBudget = 70;

// The message cut to the 1600-unit cap; a character of two code units that
// would straddle the cap is left out whole, never cut in half.
QString cutToMessageLimit(const QString &message);

// Number of SMS a message of this length takes (at most 1600 counted); 1 for
// anything that fits one SMS, including the empty message.
int smsCount(int length, bool unicode);

// "%d Characters", or "%d Characters (Each Message will now consume %d SMS)"
// once the length is over the budget; the length is capped at 1600.
QString lengthLabelText(int length, bool unicode);

// True when the notice is due: the message is over one SMS now and the
// previous label did not say so yet (it held no "SMS").
bool longSmsNoticeDue(int length, bool unicode, const QString &previousLabel);

// The label under the composer when a 7-bit message will not arrive as
// typed: how many characters change, and that Unicode keeps them. Empty when
// nothing changes or Unicode is on.
QString characterChangeText(const QString &message, bool unicode,
                            gsm::NationalLanguage language = gsm::NationalLanguage::None);

// Whether a message goes as Unicode: only where Unicode is asked for, and,
// with language tables chosen, only when the tables do not carry it whole.
bool sendsAsUnicode(const QString &message, bool unicodeAsked, gsm::NationalLanguage language);

// The label under the composer with language tables chosen, for a message
// that needs them: "%d Characters (%d SMS with Turkish tables, %d as Unicode)".
// Empty when no tables are chosen or the message does not need them.
QString tablesLengthLabelText(const QString &message, gsm::NationalLanguage language);

// The notice's text for the 160- or the 70-character budget.
QString longSmsNoticeText(bool unicode);

} // namespace corvane
