/*
 * Checks a virtual phone program from outside, as a child process, and then its command line
 * parser from inside the test. The process tests read the device path from the program's first
 * output line, talk to the phone through that path, and judge a clean end by the exit code and by
 * the symbolic link being gone. They cover four ways to end: a termination request, the time
 * limit, the death of the parent and a closed output pipe. A table of rejected or informational
 * arguments runs against the real program, while the last test calls the parser directly and
 * compares the resulting profile with the values given.
 */
#include "PhoneLine.h"

#include "virtualphone/PhoneCommandLine.h"

#include <QtTest>

#include <csignal>

namespace {

// QStringLiteral accepts only a string literal, so the macro has to expand to a quoted path.
const QString kProgram = QStringLiteral(CORVANE_VIRTUAL_PHONE_PROGRAM);
// Generous bounds: a sanitizer build on a busy machine starts slowly, and each
// wait ends at its event anyway.
constexpr int kWaitMs = 30000;

// Starts the phone and reads its first line, the device path.
QString startProgram(QProcess &process, const QStringList &arguments)
{
    // Returns an empty string if the program does not start or sends no full line, so callers
    // detect failure by comparing the result. The process belongs to the caller and is still
    // running on success.
    process.start(kProgram, arguments);
    if (!process.waitForStarted(kWaitMs))
        return {};
    // Output can arrive in pieces, so one readyRead is no proof of a whole line; the loop goes on
    // until a newline is buffered. The time limit applies to each wait, not to their sum.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(kWaitMs))
            return {};
    }
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

} // namespace

class VirtualPhoneProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void servesThePhoneUntilTerminated();
    void endsAfterMaxSeconds();
    void endsWithItsParent();
    void cleansUpWhenNobodyReadsItsPath();
    // Qt Test pairs this with options() through the _data suffix and runs options() once per row,
    // so the two names have to change together.
    void options_data();
    void options();
    void everyProfileFieldHasAnOption();
};

void VirtualPhoneProgramTest::servesThePhoneUntilTerminated()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("phone");
    const QString received = dir.filePath("received.jsonl");
    QProcess process;
    // The 60 second limit also ends the phone should the test stop before it reaches terminate().
    const QString path = startProgram(process, {"--link", link, "--received", received, "--no-echo", "--model",
                                                "Bench Phone", "--max-seconds", "60"});
    QCOMPARE(path, link);
    QVERIFY(QFileInfo(link).isSymLink());

    PhoneLine line;
    QVERIFY(line.open(path));
    QCOMPARE(line.exchange("AT+GMM\r"), QByteArray("\r\nBench Phone\r\n\r\nOK\r\n"));
    QCOMPARE(line.exchange("AT+CMGF=1\r\n"), QByteArray("\r\nOK\r\n"));
    // The prompt comes back instead of OK: from here the phone takes message text, so the next
    // write must be the body and not a command.
    QCOMPARE(line.exchange("AT+CMGS=\"+12345\"\r\n"), QByteArray("\r\n> "));
    QVERIFY(line.write("hi"));
    // 0x1a (Ctrl+Z) ends the message text, and only then do the reference number and OK arrive.
    QCOMPARE(line.exchange("\x1a\r\n"), QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));

    QFile log(received);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log is read while the program still runs, so its entries must have reached the file by
    // the time OK was answered. Trimming drops the final newline, which would otherwise give
    // split() an empty third element.
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(QJsonDocument::fromJson(lines.last()).object().value("text").toString(), QStringLiteral("hi"));

    process.terminate();
    QVERIFY(process.waitForFinished(kWaitMs));
    // On Unix terminate() sends SIGTERM, and a process killed by that signal counts as CrashExit.
    // NormalExit with code 0 therefore shows that the program handled the request and ended
    // itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // isSymLink() looks at the link itself, so it also finds one left dangling after its terminal
    // has closed; exists() would follow the link and miss it.
    QVERIFY(!QFileInfo(link).isSymLink());
}

void VirtualPhoneProgramTest::endsAfterMaxSeconds()
{
    QProcess process;
    QVERIFY(!startProgram(process, {"--max-seconds", "1"}).isEmpty());
    QVERIFY(process.waitForFinished(kWaitMs));
    QCOMPARE(process.exitCode(), 0);
}

void VirtualPhoneProgramTest::endsWithItsParent()
{
    // A shell stands in for the application; killed outright, it cannot clean up after its child.
    QTemporaryDir dir;
    const QString link = dir.filePath("phone");
    QProcess shell;
    // The arguments after the script become $0 and $1, which spares the paths any quoting inside
    // it. The phone runs in the background and wait keeps the shell alive as its parent. The limit
    // of 60 seconds is twice kWaitMs, so that in an ordinary run the link goes because the parent
    // died, not because time ran out.
    shell.start("/bin/sh", {"-c", "\"$0\" --link \"$1\" --max-seconds 60 & wait", kProgram, link});
    QVERIFY(shell.waitForStarted(kWaitMs));
    // The phone is the shell's child, not this test's, so there is no QProcess to wait on and its
    // link is polled instead.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(link).isSymLink(), kWaitMs);
    // kill() sends SIGKILL on Unix, which the shell cannot catch or pass on.
    shell.kill();
    QVERIFY(shell.waitForFinished(kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo(link).isSymLink(), kWaitMs);
}

void VirtualPhoneProgramTest::cleansUpWhenNobodyReadsItsPath()
{
    // The reader of the path line is gone before the line is written, as when
    // the application dies while the phone starts: the phone must still take
    // its link away, or the link would point at whatever terminal comes next.
    QTemporaryDir dir;
    const QString link = dir.filePath("phone");
    QProcess shell;
    // true exits without reading its input, which leaves the phone writing to a pipe with no
    // reader.
    shell.start("/bin/sh", {"-c", "\"$0\" --link \"$1\" --max-seconds 1 | true", kProgram, link});
    QVERIFY(shell.waitForFinished(kWaitMs));
    // A pipeline reports the status of its last command, here true, so the phone's own behaviour
    // is judged by the link below.
    QCOMPARE(shell.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
}

void VirtualPhoneProgramTest::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // expected in stdout or stderr

    // Exit codes in this table: 0 for help, 2 for a command line that is refused, 1 when the
    // arguments are valid but the link cannot be made.
    QTest::newRow("help") << QStringList {"--help"} << 0 << "--hang-up-after";
    QTest::newRow("unknown option") << QStringList {"--loud"} << 2 << "loud";
    QTest::newRow("bad number") << QStringList {"--answer-latency", "soon"} << 2 << "answer-latency";
    // One good entry does not save the list: the 1 is valid, the x is not.
    QTest::newRow("bad refusal list") << QStringList {"--refuse-submissions", "1,x"} << 2 << "--refuse-submissions";
    QTest::newRow("bad point") << QStringList {"--ring-at", "during-lunch"} << 2 << "--ring-at";
    QTest::newRow("lines without a point") << QStringList {"--inject", "RING"} << 2 << "--inject";
    QTest::newRow("held message without a sender") << QStringList {"--hold-message", "hello"} << 2
                                                   << "--hold-message needs SENDER:TEXT";
    // A single SMS holds 160 characters of the GSM 7-bit alphabet, so 161 is the shortest plain
    // text that needs a second part.
    QTest::newRow("held message of two parts") << QStringList {"--hold-message", "123:" + QString(161, 'a')} << 2
                                               << "one message";
    // A message reference is one byte, 0 to 255, so 256 is the first value too large.
    QTest::newRow("held report of a bad reference") << QStringList {"--hold-report", "256:123"} << 2
                                                    << "--hold-report needs";
    QTest::newRow("report status out of range") << QStringList {"--report-status", "300"} << 2 << "--report-status";
    // The recipient before the equals sign is empty; the status 1 itself is a valid number.
    QTest::newRow("report status without a number") << QStringList {"--report-status-for", "=1"} << 2
                                                    << "--report-status-for needs";
    QTest::newRow("link over a file") << QStringList {"--link", "@file"} << 1 << "not a symbolic link";
}

void VirtualPhoneProgramTest::options()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QFile file(dir.filePath("taken"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Only the row with @file changes here. The placeholder is needed because the temporary path
    // is not known when the table is built.
    arguments.replaceInStrings("@file", file.fileName());

    QProcess process;
    process.start(kProgram, arguments);
    // Each row must make the program end by itself; a row accepted by mistake would leave the
    // phone serving and fail here after kWaitMs.
    QVERIFY(process.waitForFinished(kWaitMs));
    QTEST(process.exitCode(), "exitCode");
    QFETCH(QString, output);
    const QString all = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    QVERIFY2(all.contains(output), qPrintable(all));
    // The ordinary file in the link's place must survive the refusal.
    QVERIFY(file.exists());
}

void VirtualPhoneProgramTest::everyProfileFieldHasAnOption()
{
    using namespace corvane;
    PhoneOptions options;
    QString text;
    // The first entry stands where the program name does in argv. Nothing here lists the profile's
    // fields by itself, so a new field needs its option added to this list and a check below.
    const QStringList arguments {"corvane-virtual-phone", "--no-echo", "--cmgf-modes", "(1)", "--character-sets",
                                 "GSM,UCS2", "--data-in-character-set", "--parameters-in-character-set",
                                 "--refuse-prompts", "1,3", "--reject-csms", "--reject-at", "--reject-mode-setting", "--manufacturer", "M", "--model", "Mo",
                                 "--imei", "1", "--imsi", "2", "--battery", "1,55", "--signal", "8,99", "--operator",
                                 "0", "--revision", "R", "--service-centre", "", "--undefined-queries", "+gmi,+GMR",
                                 "--error-queries", "+CBC", "--answer-latency", "5", "--submission-latency", "7",
                                 "--refuse-submissions", "2,4", "--refuse-after", "3", "--hang-up-after", "6",
                                 "--silent-after-message-end", "--unsolicited-every", "250", "--link", "/x/p",
                                 "--received", "r.jsonl", "--max-seconds", "9", "--refusal-cause", "42",
                                 "--inject", "before-ok@+cmgs#2=+CMTI: \"SM\",1|^RSSI:3", "--ring-at",
                                 "after-prompt", "--noise-at", "before-command@AT", "--startup-latency", "2500",
                                 "--startup-noise", "4", "--noise-seed", "11", "--prompt-latency", "6000",
                                 "--late-prompts", "1", "--pin", "2468", "--pin-tries", "2", "--no-pin-tries",
                                 "--searching-for", "5", "--lose-registration-at", "3", "--regain-after", "4",
                                 "--sim-state", "SIM PIN",
                                 "--registration", "5", "--cnmi-modes", "(0,1)", "--storage-slots", "4",
                                 "--hold-message", "+4477:Hi: there", "--hold-message", "123:€",
                                 "--hold-report", "7:+4477", "--hold-report", "8:123:0x45", "--no-reports",
                                 "--report-after", "300", "--report-status", "0x46", "--report-status-for",
                                 "+4477=0x41", "--report-status-for", "123=0", "--announce-reports-in-sm",
                                 "--acknowledge-within", "700"};
    QCOMPARE(parsePhoneCommandLine(arguments, &options, &text), PhoneCommandLineResult::Run);
    const VirtualPhoneProfile &p = options.profile;
    QCOMPARE(p.echo, false);
    QCOMPARE(p.cmgfModes, QStringLiteral("(1)"));
    QCOMPARE(p.characterSets, QStringList({"GSM", "UCS2"}));
    QVERIFY(p.rejectCsms && p.rejectAt && p.silentAfterMessageEnd);
    QVERIFY(p.readsDataInCharacterSet && p.parametersInCharacterSet && p.rejectModeSetting);
    QCOMPARE(p.refusePrompts, QSet<int>({1, 3}));
    // Fields of one type are compared as a list, and a mismatch is reported by index, so both
    // lists must keep the same order.
    QCOMPARE(QStringList({p.manufacturer, p.model, p.imei, p.imsi, p.battery, p.signal, p.operatorName, p.revision,
                          p.serviceCentre}),
             QStringList({"M", "Mo", "1", "2", "1,55", "8,99", "0", "R", ""}));
    // The option was given as +gmi, so this also checks that command names are put in upper case.
    QCOMPARE(p.undefinedQueries, QSet<QString>({"+GMI", "+GMR"}));
    QCOMPARE(p.errorQueries, QSet<QString>({"+CBC"}));
    QCOMPARE(QList<int>({p.answerLatencyMs, p.submissionLatencyMs, p.refuseAfter, p.hangUpAfter, p.unsolicitedEveryMs,
                         options.maxSeconds}),
             QList<int>({5, 7, 3, 6, 250, 9}));
    QCOMPARE(p.refuseSubmissions, QSet<int>({2, 4}));
    QCOMPARE(QList<int>({p.refusalCause, p.startupLatencyMs, p.startupNoiseLines, int(p.noiseSeed),
                         p.promptLatencyMs}),
             QList<int>({42, 2500, 4, 11, 6000}));
    QCOMPARE(p.latePrompts, QSet<int>({1}));
    QCOMPARE(p.pin, QStringLiteral("2468"));
    // Hiding the tries and setting their number are independent: pinTries is still 2 below.
    QVERIFY(!p.reportsPinTries);
    QCOMPARE(QList<int>({p.pinTries, p.searchingForCommands, p.loseRegistrationAt, p.regainAfterCommands}),
             QList<int>({2, 5, 3, 4}));
    // The three entries come from --inject, --ring-at and --noise-at, in that order. In the first,
    // before-ok@+cmgs#2=... splits into the point, the command in upper case and the order 2, and
    // the text after the equals sign is cut at the bar into two lines.
    QCOMPARE(p.injectedLines.size(), 3);
    QCOMPARE(p.injectedLines.at(0).point, corvane::ExchangePoint::BeforeOk);
    QCOMPARE(p.injectedLines.at(0).command, QStringLiteral("+CMGS"));
    QCOMPARE(p.injectedLines.at(0).order, 2);
    QCOMPARE(p.injectedLines.at(0).lines, QStringList({"+CMTI: \"SM\",1", "^RSSI:3"}));
    QCOMPARE(p.injectedLines.at(1).point, corvane::ExchangePoint::AfterPrompt);
    QCOMPARE(p.injectedLines.at(1).lines, QStringList({"RING", "NO CARRIER"}));
    QVERIFY(p.injectedLines.at(2).noise && p.injectedLines.at(2).lines.isEmpty());
    QCOMPARE(p.injectedLines.at(2).command, QStringLiteral("AT"));
    QCOMPARE(QStringList({p.simState, p.cnmiModes}), QStringList({"SIM PIN", "(0,1)"}));
    QCOMPARE(QList<int>({p.registration, p.storageSlots}), QList<int>({5, 4}));
    QCOMPARE(p.heldMessages.size(), 2);
    // Only the first colon separates sender from text, so "+4477:Hi: there" keeps its second colon
    // in the text.
    QCOMPARE(QStringList({p.heldMessages.at(0).sender, p.heldMessages.at(0).text, p.heldMessages.at(1).text}),
             QStringList({"+4477", "Hi: there", "€"}));
    QCOMPARE(p.heldReports.size(), 2);
    // The third part of a held report is its status and may be hexadecimal: 8:123:0x45 gives
    // reference 8, recipient 123 and status 0x45. The form without a status, 7:+4477, is accepted
    // too.
    QCOMPARE(QList<int>({p.heldReports.at(0).reference, p.heldReports.at(1).reference, p.heldReports.at(1).status}),
             QList<int>({7, 8, 0x45}));
    QCOMPARE(p.heldReports.at(1).recipient, QStringLiteral("123"));
    QVERIFY(!p.sendsReports && p.announcesReportsInSm);
    QCOMPARE(QList<int>({p.reportAfterMs, p.reportStatus, p.acknowledgeWithinMs}), QList<int>({300, 0x46, 700}));
    QCOMPARE(p.reportStatusFor, (QHash<QString, int> {{"+4477", 0x41}, {"123", 0}}));
    QCOMPARE(options.link, QStringLiteral("/x/p"));
    QCOMPARE(options.receivedPath, QStringLiteral("r.jsonl"));

    // Without options the program's phone is the default one.
    QCOMPARE(parsePhoneCommandLine({"corvane-virtual-phone"}, &options, &text), PhoneCommandLineResult::Run);
    const VirtualPhoneProfile defaults;
    QCOMPARE(options.profile.echo, defaults.echo);
    QCOMPARE(options.profile.serviceCentre, defaults.serviceCentre);
    QCOMPARE(options.profile.characterSets, defaults.characterSets);
    QCOMPARE(options.profile.refuseAfter, -1);
    QCOMPARE(options.profile.hangUpAfter, -1);
    QCOMPARE(options.maxSeconds, 3600);
}

// Supplies main() with a QCoreApplication, so the tests need no display. The moc include follows
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(VirtualPhoneProgramTest)
#include "tst_virtual_phone_program.moc"
