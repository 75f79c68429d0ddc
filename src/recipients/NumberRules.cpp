#include "recipients/NumberRules.h"

#include "core/TextHelpers.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/HomeRegion.h"
#include "recipients/RecipientList.h"
#include "recipients/RecipientTexts.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

namespace {

const PhoneNumberUtil &util()
{
    return *PhoneNumberUtil::GetInstance();
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

bool parse(const QString &text, const std::string &region, PhoneNumber *number)
{
    return util().ParseAndKeepRawInput(text.toStdString(), region, number) == PhoneNumberUtil::NO_PARSING_ERROR;
}

// A number libphonenumber can place. A length only dialled locally (without
// the area code) is possible for a national number, never for one written
// with its calling code.
bool possible(const QString &text, const std::string &region, PhoneNumber *number)
{
    if (!parse(text, region, number))
        return false;
    const auto reason = util().IsPossibleNumberWithReason(*number);
    return reason == PhoneNumberUtil::IS_POSSIBLE
        || (reason == PhoneNumberUtil::IS_POSSIBLE_LOCAL_ONLY
            && number->country_code_source() == PhoneNumber::FROM_DEFAULT_COUNTRY);
}

QString e164Digits(const PhoneNumber &number)
{
    std::string formatted;
    util().Format(number, PhoneNumberUtil::E164, &formatted);
    return QString::fromStdString(formatted).mid(1);
}

QString internationalForm(const PhoneNumber &number)
{
    return QStringLiteral("00") + e164Digits(number);
}

// The home region as libphonenumber names it ("ZZ" for none), and the
// international prefix it prefers when that is not "00" (011 in North
// America, 0011 in Australia). Kept per thread: the region changes rarely.
struct RegionInfo
{
    QString region;
    std::string code = "ZZ";
    QString otherInternationalPrefix;
    bool filled = false;
};

const RegionInfo &regionInfo()
{
    thread_local RegionInfo info;
    const QString region = corvane::homeRegion();
    if (info.filled && info.region == region)
        return info;
    info = RegionInfo{region, region.isEmpty() ? std::string("ZZ") : region.toStdString(), QString(), true};
    if (!region.isEmpty()) {
        // How the region dials a number abroad: "011 44 20 ..." gives 011.
        PhoneNumber abroad;
        const bool inBritain = util().GetCountryCodeForRegion(info.code) == 44;
        abroad.set_country_code(inBritain ? 1 : 44);
        abroad.set_national_number(inBritain ? 2125550100ULL : 2079460000ULL);
        std::string dialled;
        util().FormatOutOfCountryCallingNumber(abroad, info.code, &dialled);
        const QString prefix = QString::fromStdString(dialled).section(QLatin1Char(' '), 0, 0);
        if (!prefix.isEmpty() && allDigits(prefix) && prefix != QLatin1String("00"))
            info.otherInternationalPrefix = prefix;
    }
    return info;
}

// The plain form: digits and dashes, with at most one "+", in front. Gives
// the digits with "+" as "00".
bool plainDigits(const QString &text, QString *digits)
{
    // The common case, a stored form already: no copy.
    if (allDigits(text)) {
        *digits = text;
        return true;
    }
    digits->clear();
    digits->reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c))
            digits->append(c);
        else if (c == u'+' && i == 0)
            digits->append(QLatin1String("00"));
        else if (c != u'-')
            return false;
    }
    return true;
}

enum class PlainReading { NotPlain, Refused, Number };

// The plain form makes a number when some digit was written (a lone "+"
// would read as "00") and the cap is kept.
PlainReading readPlain(const QString &text, QString *digits)
{
    if (!plainDigits(text, digits))
        return PlainReading::NotPlain;
    if (!std::any_of(text.cbegin(), text.cend(), isDigit) || digits->size() > corvane::kMaxNumberLength)
        return PlainReading::Refused;
    return PlainReading::Number;
}

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'.' || c == u'-' || c == u'(' || c == u')' || c == u'/';
}

// A line of two or more groups each of which is a possible number itself is
// several numbers, not one.
bool isSeveralNumbers(const QString &text, const std::string &region)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList groups = text.split(space, Qt::SkipEmptyParts);
    if (groups.size() < 2)
        return false;
    for (const QString &group : groups) {
        PhoneNumber number;
        if (!parse(group, region, &number)
            || util().IsPossibleNumberWithReason(number) != PhoneNumberUtil::IS_POSSIBLE)
            return false;
    }
    return true;
}

// A number written with spaces, dots or parentheses; with severalAllowed, also
// when its groups are numbers of their own.
QString storedFromWritten(const QString &text, bool severalAllowed = false)
{
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c))
            digits.append(c);
        else if (!(isSeparator(c) || (c == u'+' && i == 0)))
            return QString();
    }
    if (digits.isEmpty())
        return QString();
    const RegionInfo &info = regionInfo();
    PhoneNumber number;
    QString stored;
    if (text.startsWith(QLatin1Char('+'))) {
        if (possible(text, "ZZ", &number))
            stored = internationalForm(number);
    } else {
        if (!info.region.isEmpty() && possible(text, info.code, &number)) {
            stored = number.country_code_source() == PhoneNumber::FROM_DEFAULT_COUNTRY ? digits
                                                                                      : internationalForm(number);
        }
        // A "00" the region does not dial abroad with still means "+".
        if (stored.isEmpty() && digits.startsWith(QLatin1String("00"))
            && possible(QLatin1Char('+') + digits.mid(2), "ZZ", &number))
            stored = internationalForm(number);
    }
    if (stored.isEmpty() || stored.size() > corvane::kMaxNumberLength
        || (!severalAllowed && isSeveralNumbers(text, info.code)))
        return QString();
    return stored;
}

// libphonenumber's reading of a stored number, when it places it.
bool place(const QString &stored, PhoneNumber *number)
{
    if (stored.isEmpty() || !allDigits(stored))
        return false;
    if (stored.startsWith(QLatin1String("00")))
        return possible(QLatin1Char('+') + stored.mid(2), "ZZ", number);
    const RegionInfo &info = regionInfo();
    return !info.region.isEmpty() && possible(stored, info.code, number);
}

// libphonenumber's reading of a stored number, as its identity.
struct Reading
{
    bool placed = false;
    QString identity;
};

// How libphonenumber turns stored numbers of one kind into identities: keep
// `cut` leading digits off and put `head` in front. Its rules look at the
// calling code and the first digits (national and carrier prefixes) and at the
// length, so numbers that share those are read alike.
struct Recipe
{
    bool placed = false;
    bool general = false; // false: this number only, read it afresh each time
    QString head;
    int cut = 0;
};

// The digits after the calling code (or of a national number) that the rules
// look at: national and carrier prefixes are shorter.
constexpr int kRecipeDigits = 8;

// Which one- to three-digit numbers are calling codes; they are prefix-free,
// so the first match is the code.
const std::vector<bool> &callingCodes()
{
    static const std::vector<bool> codes = [] {
        std::vector<bool> valid(1000, false);
        std::set<int> all;
        util().GetSupportedCallingCodes(&all);
        for (const int code : all) {
            if (code > 0 && code < 1000)
                valid[size_t(code)] = true;
        }
        return valid;
    }();
    return codes;
}

// The length of the "00" and calling code a stored number begins with; 2 when none.
qsizetype internationalPrefixLength(QStringView stored)
{
    int code = 0;
    for (qsizetype length = 1; length <= 3 && 2 + length <= stored.size(); ++length) {
        code = code * 10 + (stored.at(1 + length).unicode() - u'0');
        if (callingCodes()[size_t(code)])
            return 2 + length;
    }
    return 2;
}

QString recipeKey(const QString &stored, const RegionInfo &info)
{
    QString key;
    key.reserve(kRecipeDigits + 8);
    key.append(QChar(char16_t(stored.size())));
    qsizetype prefix = 0;
    // A national number is read in the home region; a "00" number in none.
    if (stored.startsWith(QLatin1String("00")))
        prefix = internationalPrefixLength(stored);
    else
        key.append(info.region);
    key.append(QStringView(stored).left(prefix + kRecipeDigits));
    return key;
}

Recipe recipeFrom(const QString &stored, Reading *reading)
{
    PhoneNumber number;
    reading->placed = place(stored, &number);
    if (!reading->placed)
        return Recipe{false, true, {}, 0};
    reading->identity = internationalForm(number);
    // The digits the two share at their ends are the ones kept as they are.
    const QString &identity = reading->identity;
    qsizetype kept = 0;
    while (kept < stored.size() && kept < identity.size()
           && stored.at(stored.size() - 1 - kept) == identity.at(identity.size() - 1 - kept))
        ++kept;
    const int cut = int(stored.size() - kept);
    // Reusable when what it cuts lies within the digits the key holds.
    const qsizetype covered =
        (stored.startsWith(QLatin1String("00")) ? internationalPrefixLength(stored) : 0) + kRecipeDigits;
    return Recipe{true, cut <= covered, identity.left(identity.size() - kept), cut};
}

Reading readStored(const QString &stored)
{
    if (stored.isEmpty() || !allDigits(stored))
        return Reading{};
    const RegionInfo &info = regionInfo();
    if (info.region.isEmpty() && !stored.startsWith(QLatin1String("00")))
        return Reading{};
    // Per thread, so no lock; bounded, as a list may hold a million numbers.
    thread_local QHash<QString, Recipe> recipes;
    const QString key = recipeKey(stored, info);
    const auto found = recipes.constFind(key);
    if (found != recipes.cend() && found->general) {
        if (!found->placed)
            return Reading{};
        return Reading{true, found->head + stored.mid(found->cut)};
    }
    Reading reading;
    const Recipe recipe = recipeFrom(stored, &reading);
    if (recipes.size() > 200000)
        recipes.clear();
    recipes.insert(key, recipe);
    return reading;
}

} // namespace

QString corvane::storedNumber(const QString &written)
{
    const QString text = Trim_Str(written);
    if (text.isEmpty())
        return QString();
    QString digits;
    switch (readPlain(text, &digits)) {
    case PlainReading::NotPlain:
        return storedFromWritten(text);
    case PlainReading::Refused:
        return QString();
    case PlainReading::Number:
        break;
    }
    // The region's own international prefix (011, 0011) is stored as "00";
    // a "00" that reads as "+" keeps meaning "+".
    const RegionInfo &info = regionInfo();
    PhoneNumber number;
    if (!info.otherInternationalPrefix.isEmpty() && digits.startsWith(info.otherInternationalPrefix)
        && !(digits.startsWith(QLatin1String("00")) && possible(QLatin1Char('+') + digits.mid(2), "ZZ", &number))
        && possible(digits, info.code, &number)
        && number.country_code_source() == PhoneNumber::FROM_NUMBER_WITH_IDD)
        return internationalForm(number);
    return digits;
}

QString corvane::plainNumber(const QString &written)
{
    QString digits;
    return readPlain(Trim_Str(written), &digits) == PlainReading::Number ? digits : QString();
}

QString corvane::numberIdentity(const QString &stored)
{
    const Reading reading = readStored(stored);
    return reading.placed ? reading.identity : stored;
}

QString corvane::lineIdentity(const QString &line)
{
    const QString stored = storedNumber(line);
    return stored.isEmpty() ? Trim_Str(line) : numberIdentity(stored);
}

QString corvane::wireNumber(const QString &stored)
{
    const Reading reading = readStored(stored);
    return reading.placed ? QLatin1Char('+') + reading.identity.mid(2) : stored;
}

bool corvane::isLandline(const QString &stored)
{
    PhoneNumber number;
    return place(stored, &number) && util().IsValidNumber(number)
        && util().GetNumberType(number) == PhoneNumberUtil::FIXED_LINE;
}

QStringList corvane::numbersInLine(const QString &line)
{
    const QString text = Trim_Str(line);
    const QString whole = storedNumber(text);
    if (!whole.isEmpty())
        return {whole};
    QStringList numbers;
    const bool spaced = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    if (spaced) {
        const QString merged = storedFromWritten(text, true);
        if (!merged.isEmpty())
            numbers.append(merged);
    }
    // Pieces between commas or semicolons first, each read as a line; else the
    // groups between spaces.
    static const QRegularExpression listSeparator(QStringLiteral("[,;]"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList pieces = text.contains(listSeparator) ? text.split(listSeparator, Qt::SkipEmptyParts)
                                                            : text.split(space, Qt::SkipEmptyParts);
    if (pieces.size() > 1) {
        for (const QString &piece : pieces)
            numbers += numbersInLine(piece);
    }
    return numbers;
}

QStringList corvane::numberReadings(const QString &line)
{
    QStringList identities;
    for (const QString &number : numbersInLine(line)) {
        const QString identity = numberIdentity(number);
        if (!identities.contains(identity))
            identities.append(identity);
    }
    return identities;
}

QString corvane::limitNumberField(const QString &text)
{
    int digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == kMaxWrittenNumberLength || (isDigit(text.at(i)) && ++digits > kMaxNumberLength))
            return text.left(i);
    }
    return text;
}

bool Check_Ph_Number(const QString &number, bool test_flag)
{
    if (number.size() > corvane::kMaxNumberLength)
        return true;
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        const bool acceptable = (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || (test_flag && u == u',');
        if (!acceptable)
            return true;
    }
    return false;
}

corvane::NumberCheck corvane::checkTypedNumber(const QString &written, bool skipDuplicates, bool exclusionOn,
                                               const RecipientList &list, const ExclusionNumbers &exclusions,
                                               QString *stored)
{
    const QString number = storedNumber(written);
    if (stored)
        *stored = number;
    if (number.isEmpty())
        return NumberCheck::Invalid;
    if (skipDuplicates && list.Check_Duplicate_Number(number))
        return NumberCheck::Duplicate;
    if (exclusionOn && exclusions.Check_Exclusion_Number(number))
        return NumberCheck::Excluded;
    return NumberCheck::Accepted;
}

QString corvane::refusalText(NumberCheck check)
{
    switch (check) {
    case NumberCheck::Invalid:
        return QString::fromUtf8(texts::kInvalidNumber);
    case NumberCheck::Duplicate:
        return QString::fromUtf8(texts::kNumberExists);
    case NumberCheck::Excluded:
        return QString::fromUtf8(texts::kNumberExcluded);
    case NumberCheck::Accepted:
        break;
    }
    return QString();
}

QString corvane::numberAbleToInsert(const QString &rawLine, bool skipDuplicates, bool exclusionOn,
                                    const RecipientList &list, const ExclusionNumbers &exclusions)
{
    // The same refusals as for a typed number, only without a message.
    QString number;
    if (checkTypedNumber(rawLine, skipDuplicates, exclusionOn, list, exclusions, &number) != NumberCheck::Accepted)
        return QString();
    return number;
}
