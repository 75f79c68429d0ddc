#include "gsm/SevenBitText.h"

#include "gsm/GsmAlphabet.h"
#include "gsm/Transliteration.h"

#include <QStringList>

namespace corvane::gsm {

namespace {

bool inTables(char32_t character, ShiftTables tables)
{
    if (character > 0xFFFF)
        return false;
    const auto unit = static_cast<char16_t>(character);
    return alphabetSeptet(unit, tables.locking) || extensionSeptet(unit, tables.single);
}

// Calls visit(character, sent) for every code point of the message, with
// what 7-bit sends for it. Views, not copies: whole messages pass through
// here several times on each count and encoding.
template <typename Visit>
void forEachCharacter(const QString &message, ShiftTables tables, Visit visit)
{
    static constexpr char16_t replacement[] = u"?";
    const auto *text = reinterpret_cast<const char16_t *>(message.constData());
    const qsizetype size = message.size();
    for (qsizetype i = 0; i < size; ++i) {
        const bool pair = QChar::isHighSurrogate(text[i]) && i + 1 < size && QChar::isLowSurrogate(text[i + 1]);
        const QStringView character(text + i, pair ? 2 : 1);
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i];
        if (pair)
            ++i;
        if (inTables(code, tables)) {
            visit(character, character);
        } else {
            visit(character, transliterated(code).value_or(QStringView(replacement)));
        }
    }
}

// A character as a user can read it in a list: itself, or its code when it
// would not show.
QString shownCharacter(const QString &character)
{
    const QChar first = character.at(0);
    if (character.size() == 1 && (!first.isPrint() || first.isSpace()))
        return QStringLiteral("U+") + QString::number(first.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QLatin1Char('"') + character + QLatin1Char('"');
}

} // namespace

QString delivered7BitText(const QString &message, ShiftTables tables)
{
    QString text;
    text.reserve(message.size());
    forEachCharacter(message, tables, [&text](QStringView, QStringView sent) { text.append(sent); });
    return text;
}

QList<CharacterChange> changesIn7Bit(const QString &message, ShiftTables tables)
{
    QList<CharacterChange> changes;
    forEachCharacter(message, tables, [&changes](QStringView typed, QStringView sent) {
        if (typed == sent)
            return;
        for (CharacterChange &change : changes) {
            if (change.typed == typed) {
                ++change.occurrences;
                return;
            }
        }
        changes.append({typed.toString(), sent.toString(), 1});
    });
    return changes;
}

int changedCharacterCount(const QString &message, ShiftTables tables)
{
    int count = 0;
    for (const CharacterChange &change : changesIn7Bit(message, tables))
        count += change.occurrences;
    return count;
}

int septetCount(const QString &message, ShiftTables tables)
{
    int septets = 0;
    for (const QChar c : delivered7BitText(message, tables))
        septets += alphabetSeptet(c.unicode(), tables.locking) ? 1 : 2;
    return septets;
}

QString describeChanges(const QList<CharacterChange> &changes)
{
    QStringList shown;
    for (const CharacterChange &change : changes)
        shown << shownCharacter(change.typed) + QStringLiteral(" as ") + QLatin1Char('"') + change.sent + QLatin1Char('"');
    return shown.join(QStringLiteral(", "));
}

} // namespace corvane::gsm
