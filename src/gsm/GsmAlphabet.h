#pragma once
// The GSM 7-bit default alphabet and its extension table, in both directions,
// exactly as the standard lists them.

#include <QChar>
#include <optional>

namespace corvane::gsm {

inline constexpr int EscapeSeptet = 0x1B;
// What a character that has no septet is sent as.
inline constexpr int ReplacementSeptet = 0x3F; // '?'

// Septet of the character in the default alphabet, if it is there.
std::optional<int> alphabetSeptet(char16_t unit);
// Septet that follows the escape for the character, if it is in the extension table.
std::optional<int> extensionSeptet(char16_t unit);

// The septet a UTF-16 unit is sent as; escaped: it follows the escape septet.
// A unit in neither table is sent as '?'.
int sendingSeptet(char16_t unit, bool *escaped);

// Reading of a septet (0..127) of the default alphabet. The escape position
// reads as a space on its own.
char16_t defaultAlphabetChar(int septet);
// Reading of an escape followed by the septet; nullopt when the extension
// table has nothing there (a handset then shows the default character).
std::optional<char16_t> extensionChar(int septet);

} // namespace corvane::gsm
