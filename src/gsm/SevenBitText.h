#pragma once
// What a 7-bit message becomes on the way: the text that is sent (and that a
// handset shows), and the characters the user typed that will not arrive as
// typed, with what arrives instead.

#include "gsm/NationalLanguage.h"

#include <QList>
#include <QString>

namespace corvane::gsm {

// The message as it goes in 7-bit: a character of the default alphabet or
// the extension table (or of the given shift tables) stays as it is, one of
// the transliteration table becomes its replacement, and every other
// character (a whole code point) "?".
QString delivered7BitText(const QString &message, ShiftTables tables = {});

struct CharacterChange {
    QString typed;    // one code point
    QString sent;     // what arrives instead
    int occurrences = 0;
    friend bool operator==(const CharacterChange &, const CharacterChange &) = default;
};

// The characters of the message that arrive otherwise in 7-bit, each listed
// once, in the order they first appear.
QList<CharacterChange> changesIn7Bit(const QString &message, ShiftTables tables = {});

// How many characters of the message (code points, every occurrence) arrive
// otherwise in 7-bit.
int changedCharacterCount(const QString &message, ShiftTables tables = {});

// Septets of the text as it is sent: one a character, two for one that
// follows the escape.
int septetCount(const QString &message, ShiftTables tables = {});

// The changes as a user reads them: "á" as "a", "Ж" as "?", U+0009 as " ".
QString describeChanges(const QList<CharacterChange> &changes);

} // namespace corvane::gsm
