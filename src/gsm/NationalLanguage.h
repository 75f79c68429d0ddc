#pragma once
// National language shift tables of the 7-bit alphabet: a locking shift
// table stands in for the default alphabet, a single shift table for the
// extension table. A message names the tables it uses in its user-data
// header (elements 0x25 and 0x24, each with the language's identifier), and
// only a recipient's phone that knows them shows the text as typed.

#include <QList>
#include <QString>
#include <optional>

namespace corvane::gsm {

// The language identifiers of the standard.
enum class NationalLanguage { None = 0, Turkish = 1, Spanish = 2, Portuguese = 3 };

// The languages offered, None first.
QList<NationalLanguage> nationalLanguages();
// "None", "Turkish", ...
QString languageName(NationalLanguage language);
// The language of a name, case aside ("turkish"); nullopt for an unknown name.
std::optional<NationalLanguage> languageNamed(const QString &name);

// The language of an identifier in a header; nullopt for one without tables here.
std::optional<NationalLanguage> languageWithIdentifier(int identifier);

bool hasLockingShiftTable(NationalLanguage language);
bool hasSingleShiftTable(NationalLanguage language);

// The tables a 7-bit message is written in; None is the default alphabet or
// the extension table.
struct ShiftTables {
    NationalLanguage locking = NationalLanguage::None;
    NationalLanguage single = NationalLanguage::None;
    bool isDefault() const { return locking == NationalLanguage::None && single == NationalLanguage::None; }
    friend bool operator==(const ShiftTables &, const ShiftTables &) = default;
};

// The tables a message may be written in with this language: the default
// ones first, then each combination the language has.
QList<ShiftTables> shiftTableChoices(NationalLanguage language);

// The information elements that name the tables, as hexadecimal octets
// ("240101" for Turkish single shift); empty for the default tables.
QString shiftTableElements(ShiftTables tables);

} // namespace corvane::gsm
