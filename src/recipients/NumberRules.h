#pragma once
// The one rule for phone numbers: how a written number is read, the form it is
// stored and shown in, how two numbers are compared and how one goes to the
// phone. Built on libphonenumber; numbers written without "+" are read in the
// home region (HomeRegion.h). Safe to call from any thread.

#include <QString>
#include <QStringList>

namespace corvane {

// The longest stored form, in UTF-16 units.
inline constexpr int kMaxNumberLength = 20;

class RecipientList;
class ExclusionNumbers;

// The stored form of a written number: digits only, an international number
// as "00" and its digits; empty when the text is not a number.
// - Written as digits with dashes and at most one leading "+" (the plain
//   form): accepted when at most 20 long once "+" is "00", whatever
//   libphonenumber says (short codes, unknown countries). A leading "00"
//   always means "+"; the home region's own international prefix (011,
//   0011) is stored as "00".
// - Written any other way (spaces, dots, parentheses, "(0)"): accepted only
//   when libphonenumber finds the whole a possible number in the home region,
//   and not when every group of it is a possible number on its own (two
//   numbers on one line). International ones are stored as "00" and their
//   E.164 digits, national ones as their digits.
QString storedNumber(const QString &written);

// A number written in the plain form alone, as storedNumber reads that form:
// its digits with "+" as "00", before any prefix of the home region is
// worked out; empty for anything else. A service-centre number goes to the
// phone as typed, so it must be written so.
QString plainNumber(const QString &written);

// What numbers are compared by: "00" and the E.164 digits when libphonenumber
// places the stored number, else the stored form itself. "+44 7700 900123",
// "0044 7700 900123" and, in GB, "07700 900123" have one identity.
QString numberIdentity(const QString &stored);

// The identity of a line as a list file holds it: of its number when it is
// one, else the trimmed line itself.
QString lineIdentity(const QString &line);

// What the phone is given: "+" and the E.164 digits when libphonenumber
// places the number (it then goes as international), else the stored form.
QString wireNumber(const QString &stored);

// True when libphonenumber finds the number valid and a fixed line: it may
// not receive SMS.
bool isLandline(const QString &stored);

// Every number a line of an exclusion list can be read as, stored forms: the
// line when it is one number; else the line read as one number even though
// its groups are numbers too, and each piece between "," or ";" (or else each
// group between spaces) read the same way. Empty when none.
QStringList numbersInLine(const QString &line);
// The identities of numbersInLine, without repeats.
QStringList numberReadings(const QString &line);

// A number field's text as the field may hold it: at most 20 digits (the
// rest cut) and at most kMaxWrittenNumberLength characters.
inline constexpr int kMaxWrittenNumberLength = 32;
QString limitNumberField(const QString &text);

enum class NumberCheck { Accepted, Invalid, Duplicate, Excluded };

// The typed-number check, refusals in this order: not a number, then a
// duplicate (by identity) while skipDuplicates is on, then an excluded number
// while exclusionOn is on. stored (may be null) receives the stored form,
// empty when the text is not a number.
NumberCheck checkTypedNumber(const QString &written, bool skipDuplicates, bool exclusionOn,
                             const RecipientList &list, const ExclusionNumbers &exclusions,
                             QString *stored = nullptr);

// The message the main window shows for a refusal; empty for Accepted.
QString refusalText(NumberCheck check);

// One line of a loaded file: the stored number when it may be added,
// otherwise the empty string. Shows nothing.
QString numberAbleToInsert(const QString &rawLine, bool skipDuplicates, bool exclusionOn,
                           const RecipientList &list, const ExclusionNumbers &exclusions);

} // namespace corvane

// True when the number is NOT acceptable: longer than 20 units, or a character
// other than a digit, "+" or "-" ("," too when test_flag is set). The empty
// string passes; callers refuse it themselves. The application itself reads
// recipient numbers with corvane::storedNumber and service-centre numbers
// with corvane::plainNumber.
bool Check_Ph_Number(const QString &number, bool test_flag);
