#include "core/DeveloperLog.h"
#include "core/TextHelpers.h"
#include "support/ScriptedPrompter.h"

#include <QtTest>

#include <thread>

class TextHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void cutting_data();
    void cutting();
    void trimming_data();
    void trimming();
    void finding_data();
    void finding();
    void messageBoxAddsLeadingLineEnd();
    void questionTextIsUnchangedAndAnswered();
    void logKeepsPercentSignsAndWholeLines();
};

void TextHelpersTest::cutting_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("arg");
    QTest::addColumn<QString>("expected");

    QTest::newRow("left 2") << "left" << "12345" << qint64(2) << "12";
    QTest::newRow("left whole at length") << "left" << "12345" << qint64(5) << "12345";
    QTest::newRow("left past end") << "left" << "12345" << qint64(9) << "12345";
    QTest::newRow("left negative is empty") << "left" << "12345" << qint64(-3) << "";
    QTest::newRow("right 2") << "right" << "12345" << qint64(2) << "45";
    QTest::newRow("right past end") << "right" << "12345" << qint64(9) << "12345";
    QTest::newRow("right 0") << "right" << "12345" << qint64(0) << "";
    QTest::newRow("right negative") << "right" << "12345" << qint64(-1) << "";
    QTest::newRow("from 1") << "from" << "abc" << qint64(1) << "bc";
    QTest::newRow("from length") << "from" << "abc" << qint64(3) << "";
    QTest::newRow("from past end") << "from" << "abc" << qint64(4) << "";
    QTest::newRow("from 0") << "from" << "abc" << qint64(0) << "abc";
    QTest::newRow("upto 2") << "upto" << "abc" << qint64(2) << "ab";
    QTest::newRow("upto length") << "upto" << "abc" << qint64(3) << "abc";
    QTest::newRow("upto past end is empty") << "upto" << "abc" << qint64(4) << "";
    // An emoji is two UTF-16 units: counts are in units, not characters.
    QTest::newRow("left counts units") << "left" << QString::fromUtf8("\xF0\x9F\x98\x80z") << qint64(2)
                                       << QString::fromUtf8("\xF0\x9F\x98\x80");
}

void TextHelpersTest::cutting()
{
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(qint64, arg);
    QFETCH(QString, expected);
    QString got;
    if (op == "left")
        got = Left_Str_substringToIndex(text, int32_t(arg));
    else if (op == "right")
        got = Right_Str_substringFromIndex(text, int32_t(arg));
    else if (op == "from")
        got = Read_Str_FromIndex(text, uint32_t(arg));
    else
        got = Read_Str_Upto_Index(text, uint32_t(arg));
    QCOMPARE(got, expected);
}

void TextHelpersTest::trimming_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tab space and crlf") << "\t a b c\r\n" << "a b c";
    QTest::newRow("nbsp and line separator") << QString(QChar(0x00A0)) + "x" + QChar(0x2028) << "x";
    QTest::newRow("next line") << QString(QChar(0x0085)) + "7" << "7";
    QTest::newRow("all blank") << " \t\r\n" << "";
    QTest::newRow("inner kept") << "1\t2" << "1\t2";
}

void TextHelpersTest::trimming()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Trim_Str(text), expected);
}

void TextHelpersTest::finding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("found");
    QTest::newRow("CMGS in answer") << "\r\n+CMGS: 12\r\n\r\nOK\r\n" << "CMGS" << true;
    QTest::newRow("empty part") << "anything" << "" << false;
    QTest::newRow("case sensitive") << "ok" << "OK" << false;
}

void TextHelpersTest::finding()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QFETCH(bool, found);
    QCOMPARE(Find_Str(text, part), found);
}

void TextHelpersTest::messageBoxAddsLeadingLineEnd()
{
    ScriptedPrompter prompter;
    Show_MessageBox("Phone numbers-Messages list is empty.");
    Show_MessageBox("\nx");
    QCOMPARE(prompter.messages(), QStringList({"\nPhone numbers-Messages list is empty.", "\n\nx"}));
}

void TextHelpersTest::questionTextIsUnchangedAndAnswered()
{
    ScriptedPrompter prompter;
    prompter.answer(false);
    prompter.answer(true);
    QVERIFY(!Show_YES_NO_MessageBox("Q1"));
    QVERIFY(Show_YES_NO_MessageBox("\nQ2"));
    QCOMPARE(prompter.questions(), QStringList({"Q1", "\nQ2"}));
}

void TextHelpersTest::logKeepsPercentSignsAndWholeLines()
{
    QMutex mutex;
    QStringList lines;
    corvane::setDeveloperLogSink([&](const QString &line) {
        QMutexLocker lock(&mutex);
        lines << line;
    });
    auto writer = [](QChar c) {
        for (int i = 0; i < 200; ++i)
            Show_NSLog_Message(QString(40, c) + QStringLiteral(" %d %s %@"));
    };
    std::thread a(writer, QChar('a'));
    std::thread b(writer, QChar('b'));
    a.join();
    b.join();
    corvane::setDeveloperLogSink(nullptr);
    QCOMPARE(lines.size(), 400);
    for (const QString &line : lines)
        QVERIFY(line == QString(40, 'a') + " %d %s %@" || line == QString(40, 'b') + " %d %s %@");
}

QTEST_GUILESS_MAIN(TextHelpersTest)
#include "tst_text_helpers.moc"
