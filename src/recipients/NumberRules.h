#pragma once
// How a typed or loaded number is normalised and accepted.

#include <QString>

namespace corvane {

// The longest acceptable number, in UTF-16 units, after normalisation.
inline constexpr int kMaxNumberLength = 20;

class RecipientList;
class ExclusionNumbers;

// Every "-" removed, trimmed, then a leading "+" replaced by "00".
QString normaliseNumber(const QString &raw);

enum class NumberCheck { Accepted, Invalid, Duplicate, Excluded };

// The typed-number check, refusals in this order: empty, a "+" left inside,
// more than 20 units or a character other than a digit ("+" and "-" pass the
// character test), then a duplicate while skipDuplicates is on, then an
// excluded number while exclusionOn is on. normalised (may be null) receives
// the normalised number whatever the answer.
NumberCheck checkTypedNumber(const QString &raw, bool skipDuplicates, bool exclusionOn,
                             const RecipientList &list, const ExclusionNumbers &exclusions,
                             QString *normalised = nullptr);

// The message the main window shows for a refusal; empty for Accepted.
QString refusalText(NumberCheck check);

// One line of a loaded file: the normalised number when it may be added,
// otherwise the empty string. Shows nothing.
QString numberAbleToInsert(const QString &rawLine, bool skipDuplicates, bool exclusionOn,
                           const RecipientList &list, const ExclusionNumbers &exclusions);

} // namespace corvane

// True when the number is NOT acceptable: longer than 20 units, or a character
// other than a digit, "+" or "-" ("," too when test_flag is set). The empty
// string passes; callers refuse it themselves.
bool Check_Ph_Number(const QString &number, bool test_flag);
