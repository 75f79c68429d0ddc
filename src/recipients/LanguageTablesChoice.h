#pragma once
// The "Language tables" choice of the main window, kept from one run to the
// next in a one-line file of the data folder ("LanguageTables.KOLT").

#include "gsm/NationalLanguage.h"

#include <QString>

namespace corvane {

// The file beside the other stores; empty before the data folder is set.
QString languageTablesChoicePath();

// The language last chosen; None when nothing was kept or the file names no
// known language.
gsm::NationalLanguage readLanguageTablesChoice();

// Keeps the choice; false (and why in *error) when it cannot be written.
bool writeLanguageTablesChoice(gsm::NationalLanguage language, QString *error);

} // namespace corvane
