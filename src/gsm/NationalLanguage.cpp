#include "gsm/NationalLanguage.h"

namespace corvane::gsm {

QList<NationalLanguage> nationalLanguages()
{
    return {NationalLanguage::None, NationalLanguage::Turkish, NationalLanguage::Spanish, NationalLanguage::Portuguese};
}

QString languageName(NationalLanguage language)
{
    switch (language) {
    case NationalLanguage::None: return QStringLiteral("None");
    case NationalLanguage::Turkish: return QStringLiteral("Turkish");
    case NationalLanguage::Spanish: return QStringLiteral("Spanish");
    case NationalLanguage::Portuguese: return QStringLiteral("Portuguese");
    }
    return QString();
}

std::optional<NationalLanguage> languageNamed(const QString &name)
{
    for (const NationalLanguage language : nationalLanguages()) {
        if (languageName(language).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return language;
    }
    return std::nullopt;
}

std::optional<NationalLanguage> languageWithIdentifier(int identifier)
{
    for (const NationalLanguage language : nationalLanguages()) {
        if (int(language) == identifier)
            return language;
    }
    return std::nullopt;
}

bool hasLockingShiftTable(NationalLanguage language)
{
    // Spanish has a single shift table only.
    return language == NationalLanguage::Turkish || language == NationalLanguage::Portuguese;
}

bool hasSingleShiftTable(NationalLanguage language)
{
    return language != NationalLanguage::None;
}

QList<ShiftTables> shiftTableChoices(NationalLanguage language)
{
    constexpr NationalLanguage none = NationalLanguage::None;
    QList<ShiftTables> choices{{none, none}};
    if (hasSingleShiftTable(language))
        choices.append({none, language});
    if (hasLockingShiftTable(language)) {
        choices.append({language, none});
        choices.append({language, language});
    }
    return choices;
}

QString shiftTableElements(ShiftTables tables)
{
    QString elements;
    const auto element = [&elements](int id, NationalLanguage language) {
        elements += QStringLiteral("%1%2%3").arg(id, 2, 16, QLatin1Char('0')).arg(1, 2, 16, QLatin1Char('0'))
                        .arg(int(language), 2, 16, QLatin1Char('0'));
    };
    if (tables.single != NationalLanguage::None)
        element(0x24, tables.single);
    if (tables.locking != NationalLanguage::None)
        element(0x25, tables.locking);
    return elements.toUpper();
}

} // namespace corvane::gsm
