#include "gsm/GsmAlphabet.h"

#include <array>
#include <utility>

namespace corvane::gsm {
namespace {

// The sending table. ASCII characters that are not listed go under their own
// code, which is also their GSM position for the printable ones.
constexpr std::pair<char16_t, int> kAlphabet[] = {
    {u'@', 0x00},    {u'\u00A3', 0x01}, {u'$', 0x02},      {u'\u00A5', 0x03},
    {u'\u00E8', 0x04}, {u'\u00E9', 0x05}, {u'\u00FA', 0x06}, {u'\u00EC', 0x07},
    {u'\u00F2', 0x08}, {u'\u00C7', 0x09}, {u'\u00D8', 0x0B}, {u'\u00F8', 0x0C},
    {u'\u00C5', 0x0E}, {u'\u00E5', 0x0F}, {u'\u0394', 0x10}, {u'_', 0x11},
    {u'\u03A6', 0x12}, {u'\u0393', 0x13}, {u'\u03A9', 0x15}, {u'\u03A0', 0x16},
    {u'\u03A8', 0x17}, {u'\u03A3', 0x18}, {u'\u0398', 0x19}, {u'\u039E', 0x1A},
    {u'\u00C6', 0x1C}, {u'\u00E6', 0x1D}, {u'\u00DF', 0x1E}, {u'\u00C9', 0x1F},
    {u'\u201C', 0x22}, {u'\u00A4', 0x24}, {u'\u2018', 0x27}, {u'\u00A1', 0x40},
    {u'\u00C4', 0x5B}, {u'\u00D6', 0x5C}, {u'\u00D1', 0x5D}, {u'\u00DC', 0x5E},
    {u'\u00A7', 0x5F}, {u'\u00BF', 0x60}, {u'\u00E4', 0x7B}, {u'\u00F6', 0x7C},
    {u'\u00F1', 0x7D}, {u'\u00FC', 0x7E}, {u'\u00E0', 0x7F},
};

constexpr std::pair<char16_t, int> kExtension[] = {
    {u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'\\', 0x2F},
    {u'[', 0x3C}, {u'~', 0x3D}, {u']', 0x3E}, {u'|', 0x40},
    {u'\u20AC', 0x65},
};

// Standard default alphabet, septet -> character. The escape position reads as
// a space on its own.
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

// Lookup for the first 256 code points, which hold all but a few table
// entries; -1 where a table has nothing.
struct Latin1Table {
    std::array<signed char, 256> septet{};
    constexpr Latin1Table(const std::pair<char16_t, int> *entries, std::size_t count)
    {
        septet.fill(-1);
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].first < 256)
                septet[entries[i].first] = static_cast<signed char>(entries[i].second);
        }
    }
};

constexpr Latin1Table kAlphabetLatin1(kAlphabet, std::size(kAlphabet));
constexpr Latin1Table kExtensionLatin1(kExtension, std::size(kExtension));

template <std::size_t N>
std::optional<int> find(const std::pair<char16_t, int> (&table)[N], const Latin1Table &latin1, char16_t unit)
{
    if (unit < 256) {
        const int septet = latin1.septet[unit];
        return septet < 0 ? std::nullopt : std::optional<int>(septet);
    }
    for (const auto &[ch, septet] : table) {
        if (ch == unit)
            return septet;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> alphabetSeptet(char16_t unit)
{
    return find(kAlphabet, kAlphabetLatin1, unit);
}

std::optional<int> extensionSeptet(char16_t unit)
{
    return find(kExtension, kExtensionLatin1, unit);
}

int sendingSeptet(char16_t unit, bool *escaped)
{
    if (const auto code = extensionSeptet(unit)) {
        *escaped = true;
        return *code;
    }
    *escaped = false;
    if (const auto code = alphabetSeptet(unit))
        return *code;
    // Only ASCII goes under its own code; anything else has no septet, and its
    // low eight bits would name an unrelated GSM character.
    return unit < 0x80 ? unit : ReplacementSeptet;
}

char16_t deliveredChar(char16_t unit)
{
    bool escaped = false;
    const int septet = sendingSeptet(unit, &escaped);
    if (escaped)
        return extensionChar(septet).value_or(defaultAlphabetChar(septet));
    return defaultAlphabetChar(septet);
}

char16_t defaultAlphabetChar(int septet)
{
    return kDefault[septet & 0x7F];
}

std::optional<char16_t> extensionChar(int septet)
{
    switch (septet) {
    case 0x0A: return u'\f';
    case 0x14: return u'^';
    case 0x28: return u'{';
    case 0x29: return u'}';
    case 0x2F: return u'\\';
    case 0x3C: return u'[';
    case 0x3D: return u'~';
    case 0x3E: return u']';
    case 0x40: return u'|';
    case 0x65: return u'\u20AC';
    default: return std::nullopt;
    }
}

} // namespace corvane::gsm
