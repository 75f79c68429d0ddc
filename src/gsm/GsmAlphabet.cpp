#include "gsm/GsmAlphabet.h"

#include <array>

namespace corvane::gsm {
namespace {

// Default alphabet, septet -> character.
constexpr char16_t kDefault[128] = {
    u'@', u'\u00A3', u'$', u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n', u'\u00D8', u'\u00F8', u'\r', u'\u00C5', u'\u00E5',
    u'\u0394', u'_', u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', u' ', u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ', u'!', u'"', u'#', u'\u00A4', u'%', u'&', u'\'',
    u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
    u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'\u00A1', u'A', u'B', u'C', u'D', u'E', u'F', u'G',
    u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W',
    u'X', u'Y', u'Z', u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00BF', u'a', u'b', u'c', u'd', u'e', u'f', u'g',
    u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w',
    u'x', u'y', u'z', u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

struct Extension {
    int septet;
    char16_t ch;
};

constexpr Extension kExtension[] = {
    {0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
    {0x3C, u'['}, {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'\u20AC'},
};

// The sending direction for the first 256 code points, where all but the
// Greek capitals and the euro sign live; -1 where a table has nothing.
struct Latin1Septets {
    std::array<signed char, 256> alphabet{};
    std::array<signed char, 256> extension{};
    constexpr Latin1Septets()
    {
        alphabet.fill(-1);
        extension.fill(-1);
        for (int septet = 0; septet < 128; ++septet) {
            if (septet != EscapeSeptet && kDefault[septet] < 256)
                alphabet[kDefault[septet]] = static_cast<signed char>(septet);
        }
        for (const Extension &entry : kExtension) {
            if (entry.ch < 256)
                extension[entry.ch] = static_cast<signed char>(entry.septet);
        }
    }
};

constexpr Latin1Septets kLatin1;

// Locking shift tables, septet -> character, as the default one above.
constexpr char16_t kTurkishLocking[128] = {
    u'@', u'\u00A3', u'$', u'\u00A5', u'\u20AC', u'\u00E9', u'\u00F9', u'\u0131',
    u'\u00F2', u'\u00C7', u'\n', u'\u011E', u'\u011F', u'\r', u'\u00C5', u'\u00E5',
    u'\u0394', u'_', u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', u' ', u'\u015E', u'\u015F', u'\u00DF', u'\u00C9',
    u' ', u'!', u'"', u'#', u'\u00A4', u'%', u'&', u'\'',
    u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
    u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'\u0130', u'A', u'B', u'C', u'D', u'E', u'F', u'G',
    u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W',
    u'X', u'Y', u'Z', u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00E7', u'a', u'b', u'c', u'd', u'e', u'f', u'g',
    u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w',
    u'x', u'y', u'z', u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

constexpr char16_t kPortugueseLocking[128] = {
    u'@', u'\u00A3', u'$', u'\u00A5', u'\u00EA', u'\u00E9', u'\u00FA', u'\u00ED',
    u'\u00F3', u'\u00E7', u'\n', u'\u00D4', u'\u00F4', u'\r', u'\u00C1', u'\u00E1',
    u'\u0394', u'_', u'\u00AA', u'\u00C7', u'\u00C0', u'\u221E', u'^', u'\\',
    u'\u20AC', u'\u00D3', u'|', u' ', u'\u00C2', u'\u00E2', u'\u00CA', u'\u00C9',
    u' ', u'!', u'"', u'#', u'\u00BA', u'%', u'&', u'\'',
    u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
    u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'\u00CD', u'A', u'B', u'C', u'D', u'E', u'F', u'G',
    u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W',
    u'X', u'Y', u'Z', u'\u00C3', u'\u00D5', u'\u00DA', u'\u00DC', u'\u00A7',
    u'~', u'a', u'b', u'c', u'd', u'e', u'f', u'g',
    u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w',
    u'x', u'y', u'z', u'\u00E3', u'\u00F5', u'`', u'\u00FC', u'\u00E0',
};

// Single shift tables: the extension table's entries, and the language's own.
constexpr Extension kTurkishSingle[] = {
    {0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
    {0x3C, u'['}, {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x47, u'\u011E'},
    {0x49, u'\u0130'}, {0x53, u'\u015E'}, {0x63, u'\u00E7'}, {0x65, u'\u20AC'}, {0x67, u'\u011F'},
    {0x69, u'\u0131'}, {0x73, u'\u015F'},
};

constexpr Extension kSpanishSingle[] = {
    {0x09, u'\u00E7'}, {0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'},
    {0x2F, u'\\'}, {0x3C, u'['}, {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'},
    {0x41, u'\u00C1'}, {0x49, u'\u00CD'}, {0x4F, u'\u00D3'}, {0x55, u'\u00DA'}, {0x61, u'\u00E1'},
    {0x65, u'\u20AC'}, {0x69, u'\u00ED'}, {0x6F, u'\u00F3'}, {0x75, u'\u00FA'},
};

constexpr Extension kPortugueseSingle[] = {
    {0x05, u'\u00EA'}, {0x09, u'\u00E7'}, {0x0A, u'\f'}, {0x0B, u'\u00D4'}, {0x0C, u'\u00F4'},
    {0x0E, u'\u00C1'}, {0x0F, u'\u00E1'}, {0x12, u'\u03A6'}, {0x13, u'\u0393'}, {0x14, u'^'},
    {0x15, u'\u03A9'}, {0x16, u'\u03A0'}, {0x17, u'\u03A8'}, {0x18, u'\u03A3'}, {0x19, u'\u0398'},
    {0x1F, u'\u00CA'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'}, {0x3C, u'['},
    {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x41, u'\u00C0'}, {0x49, u'\u00CD'},
    {0x4F, u'\u00D3'}, {0x55, u'\u00DA'}, {0x5B, u'\u00C3'}, {0x5C, u'\u00D5'}, {0x61, u'\u00C2'},
    {0x65, u'\u20AC'}, {0x69, u'\u00ED'}, {0x6F, u'\u00F3'}, {0x75, u'\u00FA'}, {0x7B, u'\u00E3'},
    {0x7C, u'\u00F5'}, {0x7F, u'\u00E2'},
};

const char16_t *lockingTable(NationalLanguage language)
{
    switch (language) {
    case NationalLanguage::Turkish: return kTurkishLocking;
    case NationalLanguage::Portuguese: return kPortugueseLocking;
    default: return kDefault;
    }
}

// The sending direction of a locking table: by character for the first
// code points (Latin and Greek), a short list for the few above. Every
// character of a message is looked up here, several times over.
struct ReverseTable {
    static constexpr std::size_t kDirect = 0x400;
    std::array<signed char, kDirect> direct{};
    std::array<Extension, 4> above{};
    std::size_t aboveCount = 0;
    constexpr explicit ReverseTable(const char16_t *table)
    {
        direct.fill(-1);
        for (int septet = 127; septet >= 0; --septet) { // the first septet of a character wins
            if (septet == EscapeSeptet)
                continue;
            const char16_t unit = table[septet];
            if (unit < kDirect)
                direct[unit] = static_cast<signed char>(septet);
            else
                above[aboveCount++] = {septet, unit};
        }
    }
    std::optional<int> septet(char16_t unit) const
    {
        if (unit < kDirect)
            return direct[unit] < 0 ? std::nullopt : std::optional<int>(direct[unit]);
        for (std::size_t i = 0; i < aboveCount; ++i) {
            if (above[i].ch == unit)
                return above[i].septet;
        }
        return std::nullopt;
    }
};

constexpr ReverseTable kDefaultReverse(kDefault);
constexpr ReverseTable kTurkishReverse(kTurkishLocking);
constexpr ReverseTable kPortugueseReverse(kPortugueseLocking);

const ReverseTable &reverseTable(NationalLanguage language)
{
    switch (language) {
    case NationalLanguage::Turkish: return kTurkishReverse;
    case NationalLanguage::Portuguese: return kPortugueseReverse;
    default: return kDefaultReverse;
    }
}

struct SingleTable {
    const Extension *entries;
    std::size_t count;
};

SingleTable singleTable(NationalLanguage language)
{
    switch (language) {
    case NationalLanguage::Turkish: return {kTurkishSingle, std::size(kTurkishSingle)};
    case NationalLanguage::Spanish: return {kSpanishSingle, std::size(kSpanishSingle)};
    case NationalLanguage::Portuguese: return {kPortugueseSingle, std::size(kPortugueseSingle)};
    default: return {kExtension, std::size(kExtension)};
    }
}

} // namespace

std::optional<int> alphabetSeptet(char16_t unit, NationalLanguage locking)
{
    if (locking != NationalLanguage::None && hasLockingShiftTable(locking))
        return reverseTable(locking).septet(unit);
    if (unit < 256) {
        const int septet = kLatin1.alphabet[unit];
        return septet < 0 ? std::nullopt : std::optional<int>(septet);
    }
    return kDefaultReverse.septet(unit);
}

std::optional<int> extensionSeptet(char16_t unit, NationalLanguage single)
{
    if (single != NationalLanguage::None) {
        const SingleTable table = singleTable(single);
        for (std::size_t i = 0; i < table.count; ++i) {
            if (table.entries[i].ch == unit)
                return table.entries[i].septet;
        }
        return std::nullopt;
    }
    if (unit < 256) {
        const int septet = kLatin1.extension[unit];
        return septet < 0 ? std::nullopt : std::optional<int>(septet);
    }
    for (const Extension &entry : kExtension) {
        if (entry.ch == unit)
            return entry.septet;
    }
    return std::nullopt;
}

int sendingSeptet(char16_t unit, bool *escaped, ShiftTables tables)
{
    *escaped = false;
    if (const auto code = alphabetSeptet(unit, tables.locking))
        return *code;
    if (const auto code = extensionSeptet(unit, tables.single)) {
        *escaped = true;
        return *code;
    }
    return ReplacementSeptet;
}

char16_t defaultAlphabetChar(int septet, NationalLanguage locking)
{
    return lockingTable(locking)[septet & 0x7F];
}

std::optional<char16_t> extensionChar(int septet, NationalLanguage single)
{
    const SingleTable table = singleTable(single);
    for (std::size_t i = 0; i < table.count; ++i) {
        if (table.entries[i].septet == septet)
            return table.entries[i].ch;
    }
    return std::nullopt;
}

} // namespace corvane::gsm
