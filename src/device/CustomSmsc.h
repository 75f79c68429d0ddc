#pragma once
// The custom service-centre number the user may type in the device wizard.

#include <QString>

namespace corvane {

// The custom field never holds more than this many UTF-16 units.
inline constexpr int kCustomSmscMaxLength = 50;

// The text cut to kCustomSmscMaxLength.
QString cappedCustomSmsc(const QString &text);

// A number in the plain form of the number rule (plainNumber): once dashes
// and surrounding white space are gone, 1 to 20 digits, or a leading "+"
// (counted as "00") with 1 to 18 digits after it.
bool isValidCustomSmsc(const QString &text);

} // namespace corvane
