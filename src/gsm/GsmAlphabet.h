#pragma once
// The GSM 7-bit default alphabet and its extension table, in both directions.
// The sending direction is this application's own table (it differs from the
// standard in a few listed places); the receiving direction is the standard
// one, as a handset reads it.

#include <QChar>
#include <optional>

namespace corvane::gsm {

inline constexpr int EscapeSeptet = 0x1B;
// What a character that has no septet is sent as.
inline constexpr int ReplacementSeptet = 0x3F; // '?'

// Septet of the character in the sending alphabet table, if it is listed there.
std::optional<int> alphabetSeptet(char16_t unit);
// Septet that follows the escape for the character, if it is in the extension table.
std::optional<int> extensionSeptet(char16_t unit);

// The septet a UTF-16 unit is sent as; escaped: it follows the escape septet.
int sendingSeptet(char16_t unit, bool *escaped);
// What a handset shows for the unit sent in 7-bit (the sending septet read
// back with the standard tables).
char16_t deliveredChar(char16_t unit);

// Standard reading of a septet (0..127) of the default alphabet.
char16_t defaultAlphabetChar(int septet);
// Standard reading of an escape followed by the septet; nullopt when the
// extension table has nothing there (a handset then shows the default character).
std::optional<char16_t> extensionChar(int septet);

} // namespace corvane::gsm
