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

} // namespace

std::optional<int> alphabetSeptet(char16_t unit)
{
    if (unit < 256) {
        const int septet = kLatin1.alphabet[unit];
        return septet < 0 ? std::nullopt : std::optional<int>(septet);
    }
    for (int septet = 0; septet < 128; ++septet) {
        if (kDefault[septet] == unit)
            return septet;
    }
    return std::nullopt;
}

std::optional<int> extensionSeptet(char16_t unit)
{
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

int sendingSeptet(char16_t unit, bool *escaped)
{
    *escaped = false;
    if (const auto code = alphabetSeptet(unit))
        return *code;
    if (const auto code = extensionSeptet(unit)) {
        *escaped = true;
        return *code;
    }
    return ReplacementSeptet;
}

char16_t defaultAlphabetChar(int septet)
{
    return kDefault[septet & 0x7F];
}

std::optional<char16_t> extensionChar(int septet)
{
    for (const Extension &entry : kExtension) {
        if (entry.septet == septet)
            return entry.ch;
    }
    return std::nullopt;
}

} // namespace corvane::gsm
