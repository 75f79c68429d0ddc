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
    void logLevelsFollowTheCategories();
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

namespace {

struct LoggedLine
{
    QtMsgType type;
    QString category;
    QString text;
};

// What reaches Qt's message handler, from any thread, while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QList<LoggedLine> lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QMutexLocker lock(&s_current->m_mutex);
        s_current->m_lines.append({type, QString::fromLatin1(context.category), text});
    }
    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QList<LoggedLine> m_lines;
};

} // namespace

void TextHelpersTest::logKeepsPercentSignsAndWholeLines()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.general.debug=true"));
    QStringList sunk;
    QMutex sinkMutex;
    corvane::setDeveloperLogSink([&](const QString &line) {
        QMutexLocker lock(&sinkMutex);
        sunk << line;
    });
    QList<LoggedLine> lines;
    {
        LogCapture capture;
        auto writer = [](QChar c) {
            for (int i = 0; i < 200; ++i)
                Show_NSLog_Message(QString(40, c) + QStringLiteral(" %d %s %@"));
        };
        std::thread a(writer, QChar('a'));
        std::thread b(writer, QChar('b'));
        a.join();
        b.join();
        lines = capture.lines();
    }
    corvane::setDeveloperLogSink(nullptr);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(lines.size(), 400);
    QCOMPARE(sunk.size(), 400);
    for (const LoggedLine &line : std::as_const(lines)) {
        QVERIFY(line.text == QString(40, 'a') + " %d %s %@" || line.text == QString(40, 'b') + " %d %s %@");
        QCOMPARE(line.category, QStringLiteral("corvane.general"));
    }
}

void TextHelpersTest::logLevelsFollowTheCategories()
{
    const auto writeAll = [] {
        Show_NSLog_Message(QStringLiteral("plain"));
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Write \"AT+CMGS=12\r\""));
        Show_NSLog_Message(corvane::logLoad(), QtDebugMsg, QStringLiteral("0044123"));
        Show_NSLog_Message(corvane::logFiles(), QtWarningMsg, QStringLiteral("SentItem.KOLT: denied"));
    };
    QList<LoggedLine> quiet;
    QList<LoggedLine> verbose;
    {
        LogCapture capture;
        writeAll();
        quiet = capture.lines();
    }
    corvane::startDeveloperLog(true);
    {
        LogCapture capture;
        writeAll();
        verbose = capture.lines();
    }
    QLoggingCategory::setFilterRules(QString());

    // By default only the failure is written: no numbers, no dialogue.
    QCOMPARE(quiet.size(), 1);
    QCOMPARE(quiet.first().type, QtWarningMsg);
    QCOMPARE(quiet.first().category, QStringLiteral("corvane.files"));
    QCOMPARE(quiet.first().text, QStringLiteral("SentItem.KOLT: denied"));

    QCOMPARE(verbose.size(), 4);
    QCOMPARE(verbose.at(0).category, QStringLiteral("corvane.general"));
    QCOMPARE(verbose.at(1).category, QStringLiteral("corvane.modem"));
    QCOMPARE(verbose.at(1).type, QtDebugMsg);
    QCOMPARE(verbose.at(2).text, QStringLiteral("0044123"));

    // A log line names its time, program and category.
    const QMessageLogContext context(nullptr, 0, nullptr, "corvane.modem");
    const QString formatted = qFormatLogMessage(QtDebugMsg, context, QStringLiteral("Read \"OK\""));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "
                                               "tst_text_helpers\\[\\d+\\] corvane\\.modem: Read \"OK\"$"))
                 .match(formatted)
                 .hasMatch(),
             qPrintable(formatted));
}

QTEST_GUILESS_MAIN(TextHelpersTest)
#include "tst_text_helpers.moc"
