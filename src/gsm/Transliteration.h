#pragma once
// The few characters outside the GSM tables that 7-bit text carries in a
// near form instead of "?": a, i, o and u with an acute accent lose it,
// curly quotes become straight, a tab a space, the en and em dashes "-"
// and the ellipsis three full stops.

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace corvane::gsm {

struct Transliteration {
    char32_t character;
    const char16_t *replacement; // characters of the default alphabet
};

// The whole table, for the guide and the tests.
const QList<Transliteration> &transliterations();

// The replacement of the character, if the table has one.
std::optional<QStringView> transliterated(char32_t character);

} // namespace corvane::gsm
