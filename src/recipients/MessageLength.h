#pragma once
// Composer length rules: the 1600-unit cap, the length label with the SMS
// each recipient receives, and the long-message notice. The SMS are counted
// by gsm::partCount with the part sizes of the route the message takes.

#include "gsm/NationalLanguage.h"
#include "gsm/PartCount.h"

#include <QString>

namespace corvane {

constexpr int kMaxMessageLength = 1600;

// The message cut to the 1600-unit cap; a character of two code units that
// would straddle the cap is left out whole, never cut in half.
QString cutToMessageLimit(const QString &message);

// "%d Characters", or "%d Characters (Each Message will now consume %d SMS)"
// once the message takes more than one SMS; the message counts up to the cap.
QString lengthLabelText(const QString &message, const gsm::PartRules &rules);

// True when the notice is due: the message takes more than one SMS now and
// the previous label did not say so yet (it held no "SMS").
bool longSmsNoticeDue(const QString &message, const gsm::PartRules &rules, const QString &previousLabel);

// The notice: how many SMS each recipient receives, and how many characters
// each part holds with and without Unicode on this route.
QString longSmsNoticeText(const QString &message, const gsm::PartRules &rules);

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
// The SMS are counted on the rules' route.
QString tablesLengthLabelText(const QString &message, gsm::NationalLanguage language, const gsm::PartRules &rules);

} // namespace corvane
