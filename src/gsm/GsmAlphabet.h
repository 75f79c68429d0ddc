#pragma once
// The GSM 7-bit default alphabet and its extension table, and the national
// locking and single shift tables that stand in for them, in both
// directions, exactly as the standard lists them.

#include "gsm/NationalLanguage.h"

#include <QChar>
#include <optional>

namespace corvane::gsm {

inline constexpr int EscapeSeptet = 0x1B;
// What a character that has no septet is sent as.
inline constexpr int ReplacementSeptet = 0x3F; // '?'

// Septet of the character in the default alphabet (or the language's
// locking shift table), if it is there.
std::optional<int> alphabetSeptet(char16_t unit, NationalLanguage locking = NationalLanguage::None);
// Septet that follows the escape for the character, if it is in the
// extension table (or the language's single shift table).
std::optional<int> extensionSeptet(char16_t unit, NationalLanguage single = NationalLanguage::None);

// The septet a UTF-16 unit is sent as; escaped: it follows the escape septet.
// A unit in neither table is sent as '?'.
int sendingSeptet(char16_t unit, bool *escaped, ShiftTables tables = {});

// Reading of a septet (0..127) of the default alphabet or a locking shift
// table. The escape position reads as a space on its own.
char16_t defaultAlphabetChar(int septet, NationalLanguage locking = NationalLanguage::None);
// Reading of an escape followed by the septet; nullopt when the table has
// nothing there (a handset then shows the main table's character).
std::optional<char16_t> extensionChar(int septet, NationalLanguage single = NationalLanguage::None);

} // namespace corvane::gsm
