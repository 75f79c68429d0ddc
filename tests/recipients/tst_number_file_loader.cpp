#include "core/DeveloperLog.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/NumberFileLoader.h"
#include "recipients/RecipientList.h"
#include "recipients/RecipientTexts.h"

#include <QFile>
#include <QtTest>

using corvane::ExclusionNumbers;
using corvane::RecipientList;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(CORVANE_CORE_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

} // namespace

class NumberFileLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void rawLinesAreLoggedOnlyWhenAskedFor();
    void rtfProducersLoadTheTextFileNumbers_data();
    void rtfProducersLoadTheTextFileNumbers();
    void rtfByExtension_data();
    void rtfByExtension();
    void loadFailureText();
    void invalidLinesAreNamed_data();
    void invalidLinesAreNamed();
};

void NumberFileLoaderTest::numbers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("skipDuplicates");
    QTest::addColumn<bool>("exclusionOn");
    QTest::addColumn<QStringList>("expected");

    // The list already holds 0044100; 0044200 is excluded.
    QTest::newRow("three forms") << QByteArray("0044123\n+44124\n44-125\n") << false << false
                                 << QStringList{"0044123", "0044124", "44125"};
    QTest::newRow("windows line ends") << QByteArray("0044123\r\n+44124\r\n44-125\r\n") << false << false
                                       << QStringList{"0044123", "0044124", "44125"};
    QTest::newRow("no final line end") << QByteArray("0044123\n+44124") << false << false
                                       << QStringList{"0044123", "0044124"};
    QTest::newRow("braces and backslash dropped") << QByteArray("{0044126}\n\\0044127\\\n") << false << false
                                                  << QStringList{"0044126", "0044127"};
    QTest::newRow("name and number skipped") << QByteArray("John 0044123\n0044124\n") << false << false
                                             << QStringList{"0044124"};
    QTest::newRow("number and message skipped") << QByteArray("0044123,hello\n0044124\n") << false << false
                                                << QStringList{"0044124"};
    QTest::newRow("inner plus skipped") << QByteArray("0044+123\n") << false << false << QStringList{};
    QTest::newRow("too long skipped") << QByteArray("+4412345678901234567\n44123456789012345678\n") << false
                                      << false << QStringList{"44123456789012345678"};
    QTest::newRow("duplicates in file, option on") << QByteArray("0044123\n+44123\n0044-123\n0044124\n") << true
                                                   << false << QStringList{"0044123", "0044124"};
    QTest::newRow("duplicates in file, option off") << QByteArray("0044123\n+44123\n") << false << false
                                                    << QStringList{"0044123", "0044123"};
    QTest::newRow("already in the list") << QByteArray("+44100\n0044101\n") << true << false
                                         << QStringList{"0044101"};
    QTest::newRow("in the list, option off") << QByteArray("+44100\n") << false << false
                                             << QStringList{"0044100"};
    QTest::newRow("excluded") << QByteArray("0044200\n0044201\n") << false << true << QStringList{"0044201"};
    QTest::newRow("exclusion option off") << QByteArray("0044200\n") << false << false << QStringList{"0044200"};
    QTest::newRow("utf-8 byte order mark") << QByteArray("\xEF\xBB\xBF" "0044123\n") << false << false
                                           << QStringList{"0044123"};
    QTest::newRow("CR-only line ends") << QByteArray("0044123\r+44124\r44-125") << false << false
                                       << QStringList{"0044123", "0044124", "44125"};
    QTest::newRow("blank lines only") << QByteArray("\n \n\t\r\n\n") << true << true << QStringList{};
    QTest::newRow("empty file") << QByteArray() << true << true << QStringList{};
    static const char image[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\xff\xd8\n0044123\n";
    QTest::newRow("image file") << QByteArray(image, sizeof(image) - 1)
                                << false << false << QStringList{};
    QTest::newRow("one bad byte spoils the file") << QByteArray("0044123\n0044124\xC3\n") << false << false
                                                  << QStringList{};
}

void NumberFileLoaderTest::numbers()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, skipDuplicates);
    QFETCH(bool, exclusionOn);
    QFETCH(QStringList, expected);
    RecipientList existing;
    existing.append({"0044100", "earlier"});
    ExclusionNumbers exclusions;
    exclusions.Create_Exclusion_List("0044200");
    const auto quiet = [](const QString &) {};
    QCOMPARE(corvane::numbersFromFile(content, false, skipDuplicates, exclusionOn, existing, exclusions, quiet),
             expected);
}

void NumberFileLoaderTest::rawLinesAreLoggedOnlyWhenAskedFor()
{
    QStringList logged;
    corvane::setDeveloperLogSink([&](const QString &line) { logged << line; });
    const auto load = [] {
        return corvane::numbersFromFile("0044123\r\nJohn {1}\r\n", false, true, false, RecipientList(),
                                        ExclusionNumbers());
    };
    QCOMPARE(load(), QStringList{"0044123"});
    QVERIFY(logged.isEmpty()); // the numbers stay out of the log by default
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.load.debug=true"));
    QCOMPARE(load(), QStringList{"0044123"});
    QLoggingCategory::setFilterRules(QString());
    corvane::setDeveloperLogSink(nullptr);
    QCOMPARE(logged, (QStringList{"0044123", "John {1}", ""}));

    QStringList toCallback;
    corvane::numbersFromFile("1\n2", false, false, false, RecipientList(), ExclusionNumbers(),
                             [&](const QString &line) { toCallback << line; });
    QCOMPARE(toCallback, (QStringList{"1", "2"}));
}

void NumberFileLoaderTest::rtfProducersLoadTheTextFileNumbers_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("TextEdit") << "numbers-textedit.rtf";
    QTest::newRow("WordPad") << "numbers-wordpad.rtf";
    QTest::newRow("LibreOffice") << "numbers-libreoffice.rtf";
}

void NumberFileLoaderTest::rtfProducersLoadTheTextFileNumbers()
{
    QFETCH(QString, file);
    const auto quiet = [](const QString &) {};
    const QStringList fromText = corvane::numbersFromFile(fixture("numbers.txt"), false, true, false,
                                                          RecipientList(), ExclusionNumbers(), quiet);
    QCOMPARE(fromText, (QStringList{"0044123", "0044124", "44125", "0044126"}));
    QCOMPARE(corvane::numbersFromFile(fixture(file), true, true, false, RecipientList(), ExclusionNumbers(), quiet),
             fromText);
}

void NumberFileLoaderTest::rtfByExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("lower") << "/home/u/list.rtf" << true;
    QTest::newRow("upper") << "/home/u/LIST.RTF" << true;
    QTest::newRow("mixed") << "list.Rtf" << true;
    QTest::newRow("text") << "list.txt" << false;
    QTest::newRow("rtfd is not rtf") << "list.rtfd" << false;
    QTest::newRow("only in the folder name") << "/home/u.rtf/list" << false;
    QTest::newRow("no extension") << "rtf" << false;
}

void NumberFileLoaderTest::rtfByExtension()
{
    QFETCH(QString, path);
    QFETCH(bool, rtf);
    QCOMPARE(corvane::isRtfPath(path), rtf);
}

void NumberFileLoaderTest::loadFailureText()
{
    QCOMPARE(QString::fromUtf8(corvane::texts::kLoadAddedNothing),
             QStringLiteral("Either file is corrupted or selected file contains invalid characters.\n\nOR\n\n"
                            "Recipient number is skipped because of using 'Skip Duplicate Numbers' or "
                            "'Exclusion List' option."));
}

void NumberFileLoaderTest::invalidLinesAreNamed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("invalid"); // "line: text"
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << QByteArray("111\n\n  \n222\n") << QStringList{"111", "222"} << QStringList{}
                          << QString();
    // Blank lines count for the line numbers, never as lines that are no number.
    QTest::newRow("one, after blank lines") << QByteArray("111\n\n John 5550000 \r\n222\n")
                                            << QStringList{"111", "222"} << QStringList{"3: John 5550000"}
                                            << "1 line of the file is not a phone number and was not loaded:\n\n"
                                               "line 3: John 5550000";
    QTest::newRow("CR-only line ends") << QByteArray("111\rabc\r222\r5551002 5551003")
                                       << QStringList{"111", "222"} << QStringList{"2: abc", "4: 5551002 5551003"}
                                       << "2 lines of the file are not phone numbers and were not loaded. The first:\n\n"
                                          "line 2: abc\nline 4: 5551002 5551003";
    QTest::newRow("the first five of many") << QByteArray("x\nx\nx\nx\nx\nx\n111\n") << QStringList{"111"}
                                            << QStringList{"1: x", "2: x", "3: x", "4: x", "5: x", "6: x"}
                                            << "6 lines of the file are not phone numbers and were not loaded. The first:\n\n"
                                               "line 1: x\nline 2: x\nline 3: x\nline 4: x\nline 5: x\n...";
}

void NumberFileLoaderTest::invalidLinesAreNamed()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, invalid);
    QFETCH(QString, message);
    const corvane::LoadedNumbers loaded =
        corvane::loadNumbers(content, false, true, false, RecipientList(), ExclusionNumbers(), [](const QString &) {});
    QCOMPARE(loaded.numbers, numbers);
    QCOMPARE(loaded.identities.size(), numbers.size());
    QStringList got;
    for (const corvane::InvalidLine &line : loaded.invalid)
        got << QStringLiteral("%1: %2").arg(line.line).arg(line.text);
    QCOMPARE(got, invalid);
    QCOMPARE(corvane::invalidLinesText(loaded.invalid), message);
}

QTEST_GUILESS_MAIN(NumberFileLoaderTest)
#include "tst_number_file_loader.moc"
