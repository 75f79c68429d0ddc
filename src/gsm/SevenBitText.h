#pragma once
// What a 7-bit message becomes on the way: the text a handset shows, and the
// characters the user typed that will not arrive as typed.

#include <QString>
#include <QStringList>

namespace corvane::gsm {

// The text a handset shows for the message sent in the 7-bit alphabet.
QString delivered7BitText(const QString &message);

// The characters (whole code points) of the message that arrive otherwise in
// 7-bit, each listed once, in the order they first appear.
QStringList changedIn7Bit(const QString &message);

// How many characters of the message (code points, every occurrence) arrive
// otherwise in 7-bit.
int changedCharacterCount(const QString &message);

} // namespace corvane::gsm
