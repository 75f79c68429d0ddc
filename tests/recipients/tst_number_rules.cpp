#include "recipients/ExclusionNumbers.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientList.h"
#include "recipients/RecipientTexts.h"

#include <QtTest>

using corvane::NumberCheck;

Q_DECLARE_METATYPE(NumberCheck)

class NumberRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void normalise_data();
    void normalise();
    void phoneNumberCheck_data();
    void phoneNumberCheck();
    void typedNumber_data();
    void typedNumber();
    void refusalTexts();
    void lineAbleToInsert_data();
    void lineAbleToInsert();
};

void NumberRulesTest::normalise_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dashes and plus") << "+44-20-7946-0000" << "00442079460000";
    QTest::newRow("trimmed before the plus test") << "  +44123\r" << "0044123";
    QTest::newRow("dash before plus") << "-+44" << "0044";
    QTest::newRow("only the leading plus") << "+44+1" << "0044+1";
    QTest::newRow("inner space kept") << "0044 123" << "0044 123";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only dashes") << "---" << "";
}

void NumberRulesTest::normalise()
{
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    QCOMPARE(corvane::normaliseNumber(raw), expected);
}

void NumberRulesTest::phoneNumberCheck_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("testFlag");
    QTest::addColumn<bool>("refused");
    QTest::newRow("digits") << "0044123" << false << false;
    QTest::newRow("single digit") << "7" << false << false;
    QTest::newRow("empty passes here") << "" << false << false;
    QTest::newRow("plus and dash pass") << "+44-1" << false << false;
    QTest::newRow("20 digits") << QString(20, '9') << false << false;
    QTest::newRow("21 digits") << QString(21, '9') << false << true;
    QTest::newRow("letter") << "0044a" << false << true;
    QTest::newRow("space") << "0044 123" << false << true;
    QTest::newRow("comma refused") << "1,2" << false << true;
    QTest::newRow("comma with flag") << "1,2" << true << false;
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("١٢") << false << true;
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
    QTest::addColumn<QString>("normalised");

    // The list holds 0044123 (typed as +44123) and 0044555; 0044999 and 0044555 are excluded.
    QTest::newRow("accepted") << "+44-20-7946-0000" << false << false << NumberCheck::Accepted << "00442079460000";
    QTest::newRow("empty") << "  " << true << true << NumberCheck::Invalid << "";
    QTest::newRow("plus inside") << "12+34" << false << false << NumberCheck::Invalid << "12+34";
    QTest::newRow("20 digits") << QString(20, '1') << false << false << NumberCheck::Accepted << QString(20, '1');
    QTest::newRow("plus and 19 digits is 21") << "+" + QString(19, '1') << false << false << NumberCheck::Invalid
                                              << "00" + QString(19, '1');
    QTest::newRow("space inside") << "0044 123" << false << false << NumberCheck::Invalid << "0044 123";
    QTest::newRow("duplicate via normalisation") << "0044-123" << true << false << NumberCheck::Duplicate
                                                 << "0044123";
    QTest::newRow("duplicate allowed when off") << "0044123" << false << false << NumberCheck::Accepted
                                                << "0044123";
    QTest::newRow("excluded") << "+44999" << false << true << NumberCheck::Excluded << "0044999";
    QTest::newRow("exclusion ignored when off") << "+44999" << false << false << NumberCheck::Accepted << "0044999";
    QTest::newRow("invalid before duplicate") << "0044123x" << true << true << NumberCheck::Invalid << "0044123x";
    QTest::newRow("duplicate before exclusion") << "0044555" << true << true << NumberCheck::Duplicate << "0044555";
}

void NumberRulesTest::typedNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, skipDuplicates);
    QFETCH(bool, exclusionOn);
    QFETCH(NumberCheck, expected);
    QFETCH(QString, normalised);

    corvane::RecipientList list;
    list.append({corvane::normaliseNumber("+44123"), "hi"});
    list.append({"0044555", ""});
    corvane::ExclusionNumbers exclusions;
    exclusions.Create_Exclusion_List("0044999");
    exclusions.Create_Exclusion_List("0044555");

    QString got;
    QCOMPARE(corvane::checkTypedNumber(typed, skipDuplicates, exclusionOn, list, exclusions, &got), expected);
    QCOMPARE(got, normalised);
}

void NumberRulesTest::refusalTexts()
{
    QCOMPARE(corvane::refusalText(NumberCheck::Invalid), QStringLiteral("Please enter a valid phone number."));
    QCOMPARE(corvane::refusalText(NumberCheck::Duplicate), QStringLiteral("Entered number already exists."));
    QCOMPARE(corvane::refusalText(NumberCheck::Excluded), QStringLiteral("Entered number is in exclusion list."));
    QVERIFY(corvane::refusalText(NumberCheck::Accepted).isEmpty());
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

QTEST_APPLESS_MAIN(NumberRulesTest)
#include "tst_number_rules.moc"
