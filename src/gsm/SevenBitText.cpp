#include "gsm/SevenBitText.h"

#include "gsm/GsmAlphabet.h"

namespace corvane::gsm {

namespace {

// Calls visit(character, arrivesAsTyped) for every code point of the message.
template <typename Visit>
void forEachCharacter(const QString &message, Visit visit)
{
    for (qsizetype i = 0; i < message.size(); ++i) {
        const bool pair = message.at(i).isHighSurrogate() && i + 1 < message.size() && message.at(i + 1).isLowSurrogate();
        if (pair) {
            // Nothing outside the basic plane has a septet.
            visit(message.mid(i, 2), false);
            ++i;
            continue;
        }
        const char16_t unit = message.at(i).unicode();
        visit(QString(QChar(unit)), deliveredChar(unit) == unit);
    }
}

} // namespace

QString delivered7BitText(const QString &message)
{
    QString text;
    text.reserve(message.size());
    for (const QChar ch : message)
        text.append(QChar(deliveredChar(ch.unicode())));
    return text;
}

QStringList changedIn7Bit(const QString &message)
{
    QStringList changed;
    forEachCharacter(message, [&changed](const QString &character, bool same) {
        if (!same && !changed.contains(character))
            changed.append(character);
    });
    return changed;
}

int changedCharacterCount(const QString &message)
{
    int count = 0;
    forEachCharacter(message, [&count](const QString &, bool same) { count += same ? 0 : 1; });
    return count;
}

} // namespace corvane::gsm
