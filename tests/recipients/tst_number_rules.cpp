#include "gsm/PDU.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/HomeRegion.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientList.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

#include <set>

using corvane::NumberCheck;
using corvane::ScopedHomeRegion;

Q_DECLARE_METATYPE(NumberCheck)

class NumberRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void writtenForms_data();
    void writtenForms();
    void fastIdentityAgreesWithLibphonenumber();
    void phoneNumberCheck_data();
    void phoneNumberCheck();
    void typedNumber_data();
    void typedNumber();
    void lineAbleToInsert_data();
    void lineAbleToInsert();
    void exclusionAcrossWrittenForms_data();
    void exclusionAcrossWrittenForms();
    void landline();
    void regionSetting();
    void numberField_data();
    void numberField();
};

void NumberRulesTest::writtenForms_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored");   // empty: not a number
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("address");  // destination address field of the PDU

    // GB: the guide's examples; 07700 900xxx is a drama range, possible but not valid.
    QTest::newRow("GB international, spaces") << "GB" << "+44 7700 900123" << "00447700900123"
                                              << "00447700900123" << "0C91447700091032";
    QTest::newRow("GB trunk zero in brackets") << "GB" << "+44 (0)7700 900125" << "00447700900125"
                                               << "00447700900125" << "0C91447700091052";
    QTest::newRow("GB national, not valid yet placed") << "GB" << "07700 900123" << "07700900123"
                                                       << "00447700900123" << "0C91447700091032";
    QTest::newRow("GB 00 with spaces") << "GB" << "0044 7700 900123" << "00447700900123" << "00447700900123"
                                       << "0C91447700091032";
    QTest::newRow("GB brackets, landline") << "GB" << "(020) 7946 0000" << "02079460000" << "00442079460000"
                                           << "0C91440297640000";
    QTest::newRow("GB dots") << "GB" << "07700.900.123" << "07700900123" << "00447700900123" << "0C91447700091032";
    QTest::newRow("GB plain form, dashes") << "GB" << "+44-20-7946-0000" << "00442079460000" << "00442079460000"
                                           << "0C91440297640000";
    // Not placed: the plain rule keeps it, and it goes as today.
    QTest::newRow("GB too short for libphonenumber") << "GB" << "+44123" << "0044123" << "0044123" << "0781004421F3";
    QTest::newRow("GB short code") << "GB" << "112" << "112" << "112" << "038111F2";
    QTest::newRow("GB spaced but impossible") << "GB" << "+44 123" << "" << "" << "";
    QTest::newRow("GB letter") << "GB" << "0044a" << "" << "" << "";
    QTest::newRow("GB plus inside") << "GB" << "12+34" << "" << "" << "";
    QTest::newRow("GB lone plus") << "GB" << "+" << "" << "" << "";
    QTest::newRow("GB plus and dashes") << "GB" << "+--" << "" << "" << "";

    QTest::newRow("US international") << "US" << "+1 212 555 0100" << "0012125550100" << "0012125550100"
                                      << "0B912121550501F0";
    QTest::newRow("US national") << "US" << "(212) 555-0101" << "2125550101" << "0012125550101"
                                 << "0B912121550501F1";
    QTest::newRow("US 011 written") << "US" << "011 44 20 7946 0000" << "00442079460000" << "00442079460000"
                                    << "0C91440297640000";
    QTest::newRow("US 011 plain") << "US" << "011442079460000" << "00442079460000" << "00442079460000"
                                  << "0C91440297640000";
    QTest::newRow("US 00 still means plus") << "US" << "0044 20 7946 0000" << "00442079460000"
                                            << "00442079460000" << "0C91440297640000";
    QTest::newRow("US two numbers on one line") << "US" << "5551002 5551003" << "" << "" << "";

    QTest::newRow("AU 0011") << "AU" << "0011 44 20 7946 0000" << "00442079460000" << "00442079460000"
                             << "0C91440297640000";
    QTest::newRow("AU 0011 plain") << "AU" << "0011442079460000" << "00442079460000" << "00442079460000"
                                   << "0C91440297640000";
    QTest::newRow("AU mobile") << "AU" << "0412 345 678" << "0412345678" << "0061412345678" << "0B911614325476F8";

    QTest::newRow("DE national") << "DE" << "030 123456" << "030123456" << "004930123456" << "0A919403214365";
    QTest::newRow("DE two numbers on one line") << "DE" << "5551002 5551003" << "" << "" << "";

    QTest::newRow("IN mobile, trunk zero") << "IN" << "098765 43210" << "09876543210" << "00919876543210"
                                           << "0C91198967452301";
    QTest::newRow("IN international") << "IN" << "+91 98765 43210" << "00919876543210" << "00919876543210"
                                      << "0C91198967452301";

    QTest::newRow("BR national with area code") << "BR" << "(11) 98765-4321" << "11987654321" << "005511987654321"
                                                << "0D91551189674523F1";
    QTest::newRow("BR carrier code after 00") << "BR" << "0021 44 20 7946 0000" << "00442079460000"
                                              << "00442079460000" << "0C91440297640000";

    // No region (the C locale): national numbers are kept and go as today.
    QTest::newRow("none, national plain") << "" << "07700900123" << "07700900123" << "07700900123"
                                          << "0B817007900021F3";
    QTest::newRow("none, national spaced") << "" << "07700 900123" << "" << "" << "";
    QTest::newRow("none, international") << "" << "+44 7700 900123" << "00447700900123" << "00447700900123"
                                         << "0C91447700091032";
    QTest::newRow("none, 00 spaced") << "" << "0044 7700 900123" << "00447700900123" << "00447700900123"
                                     << "0C91447700091032";
    QTest::newRow("none, two numbers") << "" << "5551002 5551003" << "" << "" << "";
    QTest::newRow("none, 20 digits") << "" << QString(20, '1') << QString(20, '1') << QString(20, '1')
                                     << "148111111111111111111111";
    QTest::newRow("none, plus and 19 digits is 21") << "" << "+" + QString(19, '1') << "" << "" << "";
    QTest::newRow("none, arabic-indic digits") << "" << QString::fromUtf8("١٢٣٤٥٦٧") << "" << "" << "";
    QTest::newRow("none, blank") << "" << " \t" << "" << "" << "";
}

void NumberRulesTest::writtenForms()
{
    QFETCH(QString, region);
    QFETCH(QString, written);
    QFETCH(QString, stored);
    QFETCH(QString, identity);
    QFETCH(QString, address);
    const ScopedHomeRegion home(region);
    QCOMPARE(corvane::homeRegion(), region);

    QCOMPARE(corvane::storedNumber(written), stored);
    if (stored.isEmpty())
        return;
    QCOMPARE(corvane::numberIdentity(stored), identity);
    // A stored form reads back as itself: reloads, reports and list files stay as they are.
    QCOMPARE(corvane::storedNumber(stored), stored);
    PDU encoder;
    QCOMPARE(encoder.EncodeDestinationAddress(corvane::wireNumber(stored)), address);
}

namespace {

// libphonenumber's own answer, the way the rule is meant to give it.
QString libphonenumberIdentity(const QString &stored, const std::string &region)
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
    const bool international = stored.startsWith(QLatin1String("00"));
    const std::string text = (international ? QLatin1Char('+') + stored.mid(2) : stored).toStdString();
    PhoneNumber number;
    if (util.ParseAndKeepRawInput(text, international ? "ZZ" : region, &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return stored;
    // Local-only lengths count for national numbers alone.
    const auto reason = util.IsPossibleNumberWithReason(number);
    if (reason != PhoneNumberUtil::IS_POSSIBLE
        && !(reason == PhoneNumberUtil::IS_POSSIBLE_LOCAL_ONLY
             && number.country_code_source() == PhoneNumber::FROM_DEFAULT_COUNTRY))
        return stored;
    std::string e164;
    util.Format(number, PhoneNumberUtil::E164, &e164);
    return QStringLiteral("00") + QString::fromStdString(e164).mid(1);
}

QString randomDigits(QRandomGenerator &random, qsizetype count)
{
    QString digits;
    while (digits.size() < count)
        digits += QChar(u'0' + random.bounded(10));
    return digits;
}

} // namespace

// Identities are worked out once per kind of number (calling code, first
// digits, length) and reused; check them against libphonenumber itself for
// every calling code and first digit, two numbers of each kind, and for
// national numbers of regions with unusual prefixes.
void NumberRulesTest::fastIdentityAgreesWithLibphonenumber()
{
    using i18n::phonenumbers::PhoneNumberUtil;
    std::set<int> codes;
    PhoneNumberUtil::GetInstance()->GetSupportedCallingCodes(&codes);
    QRandomGenerator random(22);
    int compared = 0;
    const auto check = [&](const QString &stored, const QString &region) {
        QCOMPARE(corvane::numberIdentity(stored), libphonenumberIdentity(stored, region.toStdString()));
        ++compared;
    };
    {
        const ScopedHomeRegion home{QString()};
        for (const int code : codes) {
            for (int first = 0; first <= 9; ++first) {
                for (int length = 4; length <= 13; length += 3) {
                    const QString stored = QStringLiteral("00%1%2").arg(code).arg(first)
                        + randomDigits(random, length - 1);
                    if (stored.size() > corvane::kMaxNumberLength)
                        continue;
                    check(stored, QString());
                    // The same kind again: the reused reading must hold for it too.
                    check(stored.left(13) + randomDigits(random, stored.size() - 13), QString());
                }
            }
        }
    }
    for (const QString region : {"GB", "AR", "CN", "MX", "BR", "US", "AU"}) {
        const ScopedHomeRegion home(region);
        for (int i = 0; i < 400; ++i) {
            const QString stored = QString::number(random.bounded(10)) + randomDigits(random, 5 + i % 9);
            check(stored, region);
            check(stored.left(9) + randomDigits(random, stored.size() - 9), region);
        }
    }
    QVERIFY(compared > 10000);
}

void NumberRulesTest::phoneNumberCheck_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("testFlag");
    QTest::addColumn<bool>("refused");
    QTest::newRow("digits") << "0044123" << false << false;
    QTest::newRow("empty passes here") << "" << false << false;
    QTest::newRow("plus and dash pass") << "+44-1" << false << false;
    QTest::newRow("20 digits") << QString(20, '9') << false << false;
    QTest::newRow("21 digits") << QString(21, '9') << false << true;
    QTest::newRow("space") << "0044 123" << false << true;
    QTest::newRow("comma refused") << "1,2" << false << true;
    QTest::newRow("comma with flag") << "1,2" << true << false;
}

void NumberRulesTest::phoneNumberCheck()
{
    QFETCH(QString, number);
    QFETCH(bool, testFlag);
    QFETCH(bool, refused);
    QCOMPARE(Check_Ph_Number(number, testFlag), refused);
}

void NumberRulesTest::typedNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("skipDuplicates");
    QTest::addColumn<bool>("exclusionOn");
    QTest::addColumn<NumberCheck>("expected");
    QTest::addColumn<QString>("stored");

    // Home region GB. The list holds 0044123 (typed as +44123) and 07700900123;
    // 0044999 and +44 20 7946 0000 are excluded.
    QTest::newRow("accepted") << "+44-20-7946-0001" << false << false << NumberCheck::Accepted << "00442079460001";
    QTest::newRow("empty") << "  " << true << true << NumberCheck::Invalid << "";
    QTest::newRow("plus inside") << "12+34" << false << false << NumberCheck::Invalid << "";
    QTest::newRow("duplicate via the plain rule") << "0044-123" << true << false << NumberCheck::Duplicate
                                                  << "0044123";
    QTest::newRow("duplicate in international form") << "+44 7700 900123" << true << false << NumberCheck::Duplicate
                                                     << "00447700900123";
    QTest::newRow("duplicate allowed when off") << "0044 7700 900123" << false << false << NumberCheck::Accepted
                                                << "00447700900123";
    QTest::newRow("excluded") << "+44999" << false << true << NumberCheck::Excluded << "0044999";
    QTest::newRow("excluded in national form") << "(020) 7946 0000" << false << true << NumberCheck::Excluded
                                               << "02079460000";
    QTest::newRow("exclusion ignored when off") << "+44999" << false << false << NumberCheck::Accepted << "0044999";
    QTest::newRow("duplicate before exclusion") << "07700 900123" << true << true << NumberCheck::Duplicate
                                                << "07700900123";
}

void NumberRulesTest::typedNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, skipDuplicates);
    QFETCH(bool, exclusionOn);
    QFETCH(NumberCheck, expected);
    QFETCH(QString, stored);

    const ScopedHomeRegion home(QStringLiteral("GB"));
    corvane::RecipientList list;
    list.append({corvane::storedNumber("+44123"), "hi"});
    list.append({"07700900123", ""});
    corvane::ExclusionNumbers exclusions;
    exclusions.Create_Exclusion_List("0044999");
    exclusions.Create_Exclusion_List("+44 20 7946 0000");

    QString got;
    QCOMPARE(corvane::checkTypedNumber(typed, skipDuplicates, exclusionOn, list, exclusions, &got), expected);
    QCOMPARE(got, stored);
    if (expected == NumberCheck::Invalid)
        QCOMPARE(corvane::refusalText(expected), QStringLiteral("Please enter a valid phone number."));
    if (expected == NumberCheck::Duplicate)
        QCOMPARE(corvane::refusalText(expected), QStringLiteral("Entered number already exists."));
    if (expected == NumberCheck::Excluded)
        QCOMPARE(corvane::refusalText(expected), QStringLiteral("Entered number is in exclusion list."));
    if (expected == NumberCheck::Accepted)
        QVERIFY(corvane::refusalText(expected).isEmpty());
}

void NumberRulesTest::lineAbleToInsert_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("skipDuplicates");
    QTest::addColumn<bool>("exclusionOn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "0044124" << true << true << "0044124";
    QTest::newRow("carriage return trimmed") << "+44124\r" << false << false << "0044124";
    QTest::newRow("blank") << " \t" << false << false << "";
    QTest::newRow("name and number") << "John 0044124" << false << false << "";
    QTest::newRow("duplicate") << "+44123" << true << false << "";
    QTest::newRow("excluded") << "0044999" << false << true << "";
}

void NumberRulesTest::lineAbleToInsert()
{
    QFETCH(QString, line);
    QFETCH(bool, skipDuplicates);
    QFETCH(bool, exclusionOn);
    QFETCH(QString, expected);
    corvane::RecipientList list;
    list.append({"0044123", ""});
    corvane::ExclusionNumbers exclusions;
    exclusions.Create_Exclusion_List("0044999");
    QCOMPARE(corvane::numberAbleToInsert(line, skipDuplicates, exclusionOn, list, exclusions), expected);
}

void NumberRulesTest::exclusionAcrossWrittenForms_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("listLine");
    QTest::addColumn<QStringList>("excluded");  // stored numbers the line keeps out
    QTest::addColumn<QStringList>("notExcluded");

    QTest::newRow("international line, national number") << "GB" << "+44 20 7946 0000"
                                                         << QStringList{"02079460000", "00442079460000"}
                                                         << QStringList{"02079460001", "20", "7946"};
    QTest::newRow("national line, international number") << "GB" << "(020) 7946 0000"
                                                         << QStringList{"00442079460000"} << QStringList{};
    QTest::newRow("hand-written plus, typed 00") << "" << "+44123" << QStringList{"0044123"} << QStringList{"44123"};
    // A line that is one number or several keeps every reading out.
    QTest::newRow("two numbers, space") << "" << "5551002 5551003" << QStringList{"5551002", "5551003"}
                                        << QStringList{"55510025551003"};
    QTest::newRow("two numbers, tab") << "US" << "5551002\t5551003" << QStringList{"5551002", "5551003"}
                                      << QStringList{};
    QTest::newRow("two numbers, also one in DE") << "DE" << "5551002 5551003"
                                                 << QStringList{"5551002", "5551003", "55510025551003"}
                                                 << QStringList{};
    QTest::newRow("comma list") << "GB" << "07700 900123, +44 7700 900124"
                                << QStringList{"00447700900123", "07700900124"} << QStringList{};
    QTest::newRow("no number at all matches its text") << "" << "hello" << QStringList{"hello"} << QStringList{};
}

void NumberRulesTest::exclusionAcrossWrittenForms()
{
    QFETCH(QString, region);
    QFETCH(QString, listLine);
    QFETCH(QStringList, excluded);
    QFETCH(QStringList, notExcluded);
    const ScopedHomeRegion home(region);
    corvane::ExclusionNumbers exclusions;
    exclusions.Create_Exclusion_List(listLine);
    for (const QString &number : excluded)
        QVERIFY2(exclusions.Check_Exclusion_Number(number), qPrintable(number));
    for (const QString &number : notExcluded)
        QVERIFY2(!exclusions.Check_Exclusion_Number(number), qPrintable(number));
}

void NumberRulesTest::landline()
{
    const ScopedHomeRegion home(QStringLiteral("GB"));
    QVERIFY(corvane::isLandline(QStringLiteral("02079460000")));
    QVERIFY(corvane::isLandline(QStringLiteral("00442079460000")));
    QVERIFY(!corvane::isLandline(QStringLiteral("07700900123")));  // mobile range, not valid
    QVERIFY(!corvane::isLandline(QStringLiteral("07400123456")));  // a valid mobile
    QVERIFY(!corvane::isLandline(QStringLiteral("112")));
    const ScopedHomeRegion none{QString()};
    QVERIFY(!corvane::isLandline(QStringLiteral("02079460000")));  // no region: not placed
}

void NumberRulesTest::regionSetting()
{
    QCOMPARE(corvane::regionOfLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("GB"));
    QCOMPARE(corvane::regionOfLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)), QStringLiteral("BR"));
    QCOMPARE(corvane::regionOfLocale(QLocale::c()), QString());

    const ScopedHomeRegion home(QStringLiteral("gb"));
    QCOMPARE(corvane::homeRegion(), QStringLiteral("GB"));
    QVERIFY(!corvane::setHomeRegion(QStringLiteral("XX")));
    QVERIFY(!corvane::setHomeRegion(QStringLiteral("GBR")));
    QCOMPARE(corvane::homeRegion(), QStringLiteral("GB"));
    QVERIFY(corvane::setHomeRegion(QString()));
    QCOMPARE(corvane::homeRegion(), QString());
    QVERIFY(corvane::knownRegions().contains(QStringLiteral("AU")));
    QCOMPARE(corvane::regionDisplayName(QStringLiteral("GB")), QStringLiteral("GB: United Kingdom (+44)"));
}

void NumberRulesTest::numberField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("25 digits keep 20") << QString(25, '7') << QString(20, '7');
    QTest::newRow("spaces do not count") << "+44 (0)7700 900 125" << "+44 (0)7700 900 125";
    QTest::newRow("21st digit after spaces") << "1234 5678 9012 3456 78901" << "1234 5678 9012 3456 7890";
    QTest::newRow("length cap") << QString(40, ' ') << QString(corvane::kMaxWrittenNumberLength, ' ');
}

void NumberRulesTest::numberField()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(corvane::limitNumberField(typed), kept);
}

QTEST_APPLESS_MAIN(NumberRulesTest)
#include "tst_number_rules.moc"
