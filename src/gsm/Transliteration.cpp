#include "gsm/Transliteration.h"

namespace corvane::gsm {

const QList<Transliteration> &transliterations()
{
    static const QList<Transliteration> table = {
        {U'\u00E1', u"a"},   {U'\u00ED', u"i"},   {U'\u00F3', u"o"},   {U'\u00FA', u"u"},
        {U'\u201C', u"\""},  {U'\u201D', u"\""},  {U'\u2018', u"'"},   {U'\u2019', u"'"},
        {U'\t', u" "},       {U'\u2013', u"-"},   {U'\u2014', u"-"},   {U'\u2026', u"..."},
    };
    return table;
}

std::optional<QStringView> transliterated(char32_t character)
{
    for (const Transliteration &entry : transliterations()) {
        if (entry.character == character)
            return QStringView(entry.replacement);
    }
    return std::nullopt;
}

} // namespace corvane::gsm
