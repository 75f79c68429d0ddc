// corvane-send end to end: the program as a process, the real modem layer and
// a virtual phone on a pseudo-terminal; what the phone received, what the
// stores hold, what the program said and its exit status.

#include "SendProcess.h"

#include "core/DataFolder.h"
#include "device/DeviceTexts.h"
#include "recipients/RecipientTexts.h"
#include "sending/JobJournal.h"
#include "sending/SendReport.h"
#include "sending/SendTexts.h"
#include "support/FileLines.h"
#include "virtualphone/VirtualPhone.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using corvane::ReceivedMessage;
using corvane::VirtualPhone;
using corvane::VirtualPhoneProfile;
namespace text = corvane::sendtext;

Q_DECLARE_METATYPE(VirtualPhoneProfile)

namespace {

std::unique_ptr<VirtualPhone> startPhone(const VirtualPhoneProfile &profile = {})
{
    auto phone = std::make_unique<VirtualPhone>(profile);
    QString error;
    if (!phone->start({}, &error))
        qFatal("virtual phone did not start: %s", qPrintable(error));
    return phone;
}

QStringList destinations(const QList<ReceivedMessage> &messages)
{
    QStringList numbers;
    for (const ReceivedMessage &m : messages)
        numbers << m.destination;
    return numbers;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

VirtualPhoneProfile refusing(int submission)
{
    VirtualPhoneProfile profile;
    profile.refuseSubmissions = {submission};
    return profile;
}

VirtualPhoneProfile hangingUpAt(int submission)
{
    VirtualPhoneProfile profile;
    profile.hangUpAfter = submission;
    return profile;
}

VirtualPhoneProfile broken()
{
    VirtualPhoneProfile profile;
    profile.rejectAt = true;
    return profile;
}

} // namespace

class CorvaneSendTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void sendsTheListAndRecordsIt();
    void exitStatus_data();
    void exitStatus();
    void interruptFinishesTheMessageInProgress_data();
    void interruptFinishesTheMessageInProgress();
    void sevenBitChangesAreNeverSilent_data();
    void sevenBitChangesAreNeverSilent();
    void closedOutputDoesNotEndTheJob();
    void killedAfterAMessageKeepsItsRecord();
    void storeThatCannotBeWrittenFailsTheRun();
    void exclusionListsAsUsersWriteThem_data();
    void exclusionListsAsUsersWriteThem();
    void badInputSendsNothing_data();
    void badInputSendsNothing();
    void listsAndProbesDevices();
    void demoSendsThroughTheVirtualPhone();
    void reportAndSendingAgainWhatDidNotGo();
    void linesThatAreNoNumberAreToldCountedAndReported();
    void simPinFromAFileOrTheEnvironment_data();
    void simPinFromAFileOrTheEnvironment();
    void partlySentIsCompletedFromTheReport_data();
    void partlySentIsCompletedFromTheReport();
    void resendNeverSendsANumberTwice();
    void reportRowsPassTheNumberRules();
    void refusedRunLeavesNoOlderReport();
    void killedAtAnyMomentLeavesTheTruthOnDisk();
    void laterReportsReachTheEarlierReport();

private:
    // The data folder of the test, and a quick pace unless the test sets one.
    QStringList withData(QStringList arguments) const
    {
        if (!arguments.contains(QLatin1String("--send-interval")))
            arguments << QStringLiteral("--send-interval") << QStringLiteral("20");
        return arguments << QStringLiteral("--resource-dir") << m_data->path();
    }

    std::unique_ptr<QTemporaryDir> m_data;
};

void CorvaneSendTest::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    // The paths this process reads back; the program sets its own from --resource-dir.
    corvane::setStorePaths(m_data->path());
}

void CorvaneSendTest::sendsTheListAndRecordsIt()
{
    auto phone = startPhone();
    const QString numbersFile = m_data->filePath(QStringLiteral("numbers.txt"));
    // The loader's rules: dashes and braces dropped, "+" becomes "00", Windows
    // line ends trimmed, a line with a name on it skipped.
    QVERIFY(writeFile(numbersFile, "0044123\r\n+44124\r\nBob 5550000\r\n{44-125}\r\n"));
    const QString messageFile = m_data->filePath(QStringLiteral("message.txt"));
    const QString message = QStringLiteral("Grüße an alle,\nbis Montag");
    QVERIFY(writeFile(messageFile, message.toUtf8() + "\n"));

    const SendRun run = runCorvaneSend(withData({"--device", phone->devicePath(), "--numbers", numbersFile,
                                                 "--to", "+44-126", "--message-file", messageFile, "--unicode",
                                                 "--smsc", "+44-7700-900999", "--save-sent", "--save-templates"}));

    // The line with a name is no number: the rest is sent, and the run says so.
    QVERIFY2(run.exitCode == 1, qPrintable(run.err));
    QVERIFY2(run.err.contains(numbersFile + QStringLiteral(": line 3: not a number: Bob 5550000")), qPrintable(run.err));
    const QStringList numbers = {"0044123", "0044124", "44125", "0044126"};
    const QList<ReceivedMessage> received = phone->messages();
    QCOMPARE(destinations(received), numbers);
    for (const ReceivedMessage &m : received) {
        QCOMPARE(m.text, message);
        QCOMPARE(m.coding, QStringLiteral("ucs2"));
        QVERIFY2(m.serviceCentre.endsWith(QLatin1String("447700900999")), qPrintable(m.serviceCentre));
    }

    const QStringList records = linesOf(Sent_Item_Path);
    QCOMPARE(records.size(), numbers.size());
    for (int i = 0; i < records.size(); ++i)
        QVERIFY2(records.at(i).startsWith(QChar(0x07) + numbers.at(i) + QChar(0x0B) + QStringLiteral("Grüße an alle,|AP*|DX/bis Montag\a")),
                 qPrintable(records.at(i)));
    QCOMPARE(linesOf(Templates_Path), QStringList{QStringLiteral("Grüße an alle,|AP*|DX/bis Montag")});

    // Standard error is a pipe here: one plain line per row, then the summary.
    for (int i = 0; i < numbers.size(); ++i)
        QVERIFY2(run.err.contains(QStringLiteral("[%1/4] %2 sent.\n").arg(i + 1).arg(numbers.at(i))), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Sent: 4, skipped: 0, excluded: 0, failed: 0, not attempted: 0, not a number: 1.")));
}

void CorvaneSendTest::exitStatus_data()
{
    QTest::addColumn<VirtualPhoneProfile>("profile");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("received");
    QTest::addColumn<QStringList>("said");

    const QStringList three = {"--to", "111", "--to", "222", "--to", "333", "--message", "Hi"};
    QTest::newRow("all sent") << VirtualPhoneProfile() << three << 0 << QStringList{"111", "222", "333"}
                              << QStringList{"Sent: 3, skipped: 0, excluded: 0, failed: 0, not attempted: 0, not a number: 0."};
    // 222 is on the applied exclusion list "Club" (written by the test).
    QTest::newRow("duplicate and excluded rows are deliberate")
        << VirtualPhoneProfile()
        << QStringList{"--to", "111", "--to", "222", "--to", "111", "--message", "Hi", "--skip-duplicates", "--exclusions"}
        << 0 << QStringList{"111"}
        << QStringList{"[2/3] 222 is Excluded.", "[3/3] 111 is Skipped.",
                       "Sent: 1, skipped: 1, excluded: 1, failed: 0, not attempted: 0, not a number: 0."};
    // A pause after the second message; none after the last.
    QTest::newRow("pause between batches")
        << VirtualPhoneProfile() << (three + QStringList{"--pause-every", "2", "--pause", "1"}) << 0
        << QStringList{"111", "222", "333"}
        << QStringList{"[2/3] 222 sent.\nPausing the process for 1 Second.\n[3/3] 333 sent.\n"};
    // Before the rows: what text mode will make of the messages on this phone.
    VirtualPhoneProfile textOnly;
    textOnly.cmgfModes = QStringLiteral("(1)");
    textOnly.characterSets = {"IRA", "GSM"};
    QTest::newRow("text mode says what arrives")
        << textOnly
        << QStringList{"--to", "111", "--to", "222", "--message", QString(150, u'a') + "\r\n" + QString(50, u'b')}
        << 0 << QStringList{"111", "111", "222", "222"}
        << QStringList{text::kUnlinkedLongMessages.arg(2).arg(2), text::kLineEndsArriveAsCr};
    QTest::newRow("blank message allowed") << VirtualPhoneProfile() << QStringList{"--to", "111", "--allow-blank"} << 0
                                           << QStringList{"111"} << QStringList{"Yes (--allow-blank)."};
    QTest::newRow("refused by the network: the rest is sent")
        << refusing(2) << three << 1 << QStringList{"111", "333"}
        << QStringList{"[2/3] 222 was not sent: +CMS ERROR: 500",
                       "Sent: 2, skipped: 0, excluded: 0, failed: 1, not attempted: 0, not a number: 0.",
                       "Not sent: 222: +CMS ERROR: 500"};
    // The phone takes the second message but never confirms it: it may have
    // gone out, so it is not reported as not sent.
    QTest::newRow("line failure ends the job")
        << hangingUpAt(2) << three << 1 << QStringList{"111", "222"}
        << QStringList{text::kConnectionError + "\n\nThe message to 222 was handed to the phone, but not confirmed",
                       "Sent: 1, skipped: 0, excluded: 0, failed: 1, not attempted: 1, not a number: 0.",
                       "Not confirmed: 222: handed to the phone, no answer; it may have been sent."};
    QTest::newRow("phone does not answer") << broken() << three << 1 << QStringList{}
                                           << QStringList{text::kCouldNotInitialise.trimmed()};
    QTest::newRow("device cannot be opened") << VirtualPhoneProfile()
                                             << (QStringList{"--device", "/nonexistent/phone"} + three) << 1
                                             << QStringList{} << QStringList{text::kDeviceNotWorking.trimmed()};
}

void CorvaneSendTest::exitStatus()
{
    QFETCH(VirtualPhoneProfile, profile);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QStringList, received);
    QFETCH(QStringList, said);

    Check_Path_And_Create_Files();
    QVERIFY(writeFile(Applied_Exclusion_Path, "Club\n"));
    QVERIFY(writeFile(Exclusion_Folder_Path + QStringLiteral("/Club.KOLT"), "222\n"));
    auto phone = startPhone(profile);
    QStringList arguments = options;
    if (!arguments.contains(QLatin1String("--device")))
        arguments << QStringLiteral("--device") << phone->devicePath();

    const SendRun run = runCorvaneSend(withData(arguments));

    QVERIFY2(!run.crashed, qPrintable(run.err));
    QVERIFY2(run.exitCode == status, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
    QCOMPARE(destinations(phone->messages()), received);
    for (const QString &line : said)
        QVERIFY2(run.err.contains(line), qPrintable(QStringLiteral("missing: ") + line + QStringLiteral("\n") + run.err));
}

void CorvaneSendTest::interruptFinishesTheMessageInProgress_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl-C") << int(SIGINT);
    // A scheduler's stop and a closed terminal count as Stop too.
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void CorvaneSendTest::interruptFinishesTheMessageInProgress()
{
    QFETCH(int, signal);
    auto phone = startPhone();
    // Three concatenated parts, a fifth of a second apart.
    const QString message = QStringLiteral("Long message ").repeated(25);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    const SendRun run = runCorvaneSend(
        withData({"--device", phone->devicePath(), "--to", "5550001", "--to", "5550002", "--to", "5550003",
                  "--message", message, "--save-sent", "--send-interval", "200"}),
        environment, [&](QProcess &process) {
            QTRY_VERIFY_WITH_TIMEOUT(!phone->submissions().isEmpty(), 30000);
            QCOMPARE(phone->messages().size(), 0); // the first part only
            ::kill(pid_t(process.processId()), signal);
        });

    QVERIFY2(!run.crashed, qPrintable(run.err));
    QVERIFY2(run.exitCode == 1, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
    const QList<ReceivedMessage> received = phone->messages();
    QCOMPARE(destinations(received), QStringList{"5550001"});
    QCOMPARE(received.first().text, message);
    QCOMPARE(phone->submissions().size(), 3);
    QCOMPARE(linesOf(Sent_Item_Path).size(), 1);
    QVERIFY2(run.err.contains(QLatin1String("[1/3] 5550001 sent.")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("Stopped: the message in progress was finished; 2 of 3 rows were not attempted.")),
             qPrintable(run.err));
    QVERIFY(!run.err.contains(text::kCompleted));
}

void CorvaneSendTest::sevenBitChangesAreNeverSilent_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("coding");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("warning"); // empty: none

    const QString cyrillic = QStringLiteral("Price \u0416 5\u20AC\tok");
    QTest::newRow("warned, sent in 7-bit") << cyrillic << QStringList{} << "7bit" << QStringLiteral("Price ? 5\u20AC ok")
                                           << QStringLiteral("Warning: 2 character(s) of the message will not arrive as "
                                                             "typed in 7-bit: \"\u0416\" as \"?\", U+0009 as \" \".");
    // The tables carry the Turkish letters: 7-bit, also when Unicode is asked for.
    const QString turkish = QStringLiteral("G\u00FCnayd\u0131n \u0130stanbul, \u015Fimdi \u00E7ok g\u00FCzel");
    QTest::newRow("Turkish tables") << turkish << QStringList{"--language-tables", "Turkish"} << "7bit" << turkish
                                    << QString();
    QTest::newRow("Turkish tables before Unicode") << turkish << QStringList{"--unicode", "--language-tables", "turkish"}
                                                   << "7bit" << turkish << QString();
    QTest::newRow("what the tables lack goes as Unicode if needed")
        << turkish + QStringLiteral(" \u0416") << QStringList{"--unicode-if-needed", "--language-tables", "Turkish"}
        << "ucs2" << turkish + QStringLiteral(" \u0416") << QString();
    // 'u' with a grave accent is in the GSM alphabet: no reason for Unicode.
    QTest::newRow("Italian needs no Unicode") << QStringLiteral("Di pi\u00F9, \u00E8 cos\u00EC") << QStringList{"--unicode-if-needed"}
                                              << "7bit" << QStringLiteral("Di pi\u00F9, \u00E8 cos\u00EC") << QString();
    QTest::newRow("unicode only when needed") << cyrillic << QStringList{"--unicode-if-needed"} << "ucs2" << cyrillic
                                              << QString();
    QTest::newRow("not needed: 7-bit") << QStringLiteral("Price 5\u20AC") << QStringList{"--unicode-if-needed"}
                                       << "7bit" << QStringLiteral("Price 5\u20AC") << QString();
}

void CorvaneSendTest::sevenBitChangesAreNeverSilent()
{
    QFETCH(QString, message);
    QFETCH(QStringList, options);
    QFETCH(QString, coding);
    QFETCH(QString, received);
    QFETCH(QString, warning);
    auto phone = startPhone();
    const SendRun run = runCorvaneSend(
        withData(QStringList{"--device", phone->devicePath(), "--to", "111", "--message", message} + options));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(phone->messages().size(), 1);
    QCOMPARE(phone->messages().first().coding, coding);
    QCOMPARE(phone->messages().first().text, received);
    if (warning.isEmpty())
        QVERIFY2(!run.err.contains(QLatin1String("Warning")), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(warning), qPrintable(run.err));
}

// corvane-send ... 2>&1 | head -n 2: the reader goes, the job does not.
void CorvaneSendTest::closedOutputDoesNotEndTheJob()
{
    auto phone = startPhone();
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                QStringList{"-c", "\"$0\" \"$@\" 2>&1 | head -n 2", QStringLiteral(CORVANE_SEND_PROGRAM)}
                    + withData({"--device", phone->devicePath(), "--to", "111", "--to", "222", "--to", "333",
                                "--to", "444", "--message", "Hi"}));
    QVERIFY(shell.waitForFinished(60000));
    // head has gone after two lines; the job carries on to the last row.
    QTRY_COMPARE_WITH_TIMEOUT(destinations(phone->messages()), (QStringList{"111", "222", "333", "444"}), 30000);
}

void CorvaneSendTest::killedAfterAMessageKeepsItsRecord()
{
    auto phone = startPhone();
    const SendRun run = runCorvaneSend(
        withData({"--device", phone->devicePath(), "--to", "5550001", "--to", "5550002", "--message", "Hi",
                  "--save-sent", "--send-interval", "4000"}),
        QProcessEnvironment::systemEnvironment(), [&](QProcess &process) {
            QTRY_VERIFY_WITH_TIMEOUT(!phone->messages().isEmpty(), 30000);
            // The record is there while the next row waits for the pace, not after it.
            QTRY_COMPARE_WITH_TIMEOUT(linesOf(Sent_Item_Path).size(), 1, 3500);
            QCOMPARE(phone->submissions().size(), 1);
            ::kill(pid_t(process.processId()), SIGKILL);
        });
    QVERIFY(run.crashed);
    QCOMPARE(destinations(phone->messages()), QStringList{"5550001"});
    QCOMPARE(linesOf(Sent_Item_Path).size(), 1);
    QVERIFY(linesOf(Sent_Item_Path).first().startsWith(QLatin1String("\a5550001\vHi\a")));
}

void CorvaneSendTest::storeThatCannotBeWrittenFailsTheRun()
{
    auto phone = startPhone();
    Check_Path_And_Create_Files();
    QVERIFY(QFile::remove(Sent_Item_Path));
    QVERIFY(QDir().mkdir(Sent_Item_Path));
    const SendRun run = runCorvaneSend(
        withData({"--device", phone->devicePath(), "--to", "5550001", "--message", "Hi", "--save-sent"}));
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QVERIFY2(run.exitCode == 1, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
    QCOMPARE(destinations(phone->messages()), QStringList{"5550001"});
    const QString reason = QStringLiteral("SentItem.KOLT: not a regular file");
    QVERIFY2(run.err.contains("5550001" + text::kSentButInfix + text::kSentItemsNotSaved + reason), qPrintable(run.err));
    QVERIFY2(run.err.contains(text::kCompleted) && run.err.contains("not attempted.\n\n" + text::kSentItemsLost.arg(1).arg(reason)),
             qPrintable(run.err));
}

void CorvaneSendTest::exclusionListsAsUsersWriteThem_data()
{
    QTest::addColumn<QByteArray>("applied");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("received");
    QTest::addColumn<QString>("said");

    const QString oneExcluded = QStringLiteral("Sent: 1, skipped: 0, excluded: 1, failed: 0, not attempted: 0, not a number: 0.");
    // The row +222 is 00222 in the recipient list.
    QTest::newRow("CRLF applied file") << QByteArray("Club\r\n") << QByteArray("00222\r\n") << 0
                                       << QStringList{"111"} << oneExcluded;
    QTest::newRow("number with plus") << QByteArray("Club\n") << QByteArray("+222\n") << 0 << QStringList{"111"}
                                      << QStringLiteral("[1/2] 00222 is Excluded.");
    QTest::newRow("number with dashes") << QByteArray("Club\n") << QByteArray("00-2-22\n") << 0
                                        << QStringList{"111"} << oneExcluded;
    QTest::newRow("one invalid byte") << QByteArray("Club\n") << QByteArray("222\n\xff\n") << 2 << QStringList{}
                                      << QStringLiteral("\"Club\": 1 of its lines are not numbers or cannot be read.");
    QTest::newRow("missing list file") << QByteArray("Gone\n") << QByteArray() << 2 << QStringList{}
                                       << QStringLiteral("\"Gone\": its list file is missing.");
    QTest::newRow("empty list") << QByteArray("Club\n") << QByteArray("\n") << 2 << QStringList{}
                                << QStringLiteral("\"Club\": it holds no numbers.");
    // A fresh or mistyped data folder: the user asked for exclusions and there are none.
    QTest::newRow("nothing applied") << QByteArray() << QByteArray("222\n") << 2 << QStringList{}
                                     << QStringLiteral("no exclusion list is applied in the data folder <data>,");
}

void CorvaneSendTest::exclusionListsAsUsersWriteThem()
{
    QFETCH(QByteArray, applied);
    QFETCH(QByteArray, list);
    QFETCH(int, status);
    QFETCH(QStringList, received);
    QFETCH(QString, said);

    Check_Path_And_Create_Files();
    QVERIFY(writeFile(Applied_Exclusion_Path, applied));
    QVERIFY(writeFile(Exclusion_Folder_Path + QStringLiteral("/Club.KOLT"), list));
    auto phone = startPhone();
    const SendRun run = runCorvaneSend(
        withData(QStringList{"--to", "+222", "--to", "111", "--message", "Hi", "--exclusions", "--device", phone->devicePath()}));

    QVERIFY2(!run.crashed, qPrintable(run.err));
    QVERIFY2(run.exitCode == status, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
    QCOMPARE(destinations(phone->messages()), received);
    said.replace(QLatin1String("<data>"), QDir::toNativeSeparators(Corvane_Data_Folder_Path));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    if (status == 2)
        QVERIFY(phone->commandLog().isEmpty()); // refused before the device was opened
}

void CorvaneSendTest::badInputSendsNothing_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("numbersFile");
    QTest::addColumn<QByteArray>("messageFile");
    QTest::addColumn<QString>("said");

    const QByteArray none;
    const QStringList to = {"--to", "111"};
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "--to", "111"} << none << none
                                    << "Unknown option 'frobnicate'";
    QTest::newRow("device missing") << QStringList{"--to", "111", "--message", "Hi"} << none << none
                                    << "--device PATH is required";
    QTest::newRow("stray argument") << (to + QStringList{"--message", "Hi", "extra"}) << none << none
                                    << "Unexpected argument: extra";
    QTest::newRow("typed number with an inner plus") << QStringList{"--to", "12+34", "--message", "Hi"} << none << none
                                                     << QStringLiteral("--to 12+34: ") + corvane::texts::kInvalidNumber;
    QTest::newRow("typed number with a letter") << QStringList{"--to", "12a4", "--message", "Hi"} << none << none
                                                << QString::fromLatin1(corvane::texts::kInvalidNumber);
    QTest::newRow("number file missing") << QStringList{"--numbers", "missing.txt", "--message", "Hi"} << none << none
                                         << "Cannot read";
    QTest::newRow("number file with no number") << QStringList{"--message", "Hi"} << QByteArray("Bob\n\n\x89PNG\r\n")
                                                << none << QString::fromLatin1(corvane::texts::kLoadAddedNothing);
    QTest::newRow("message file not UTF-8") << to << none << QByteArray("caf\xe9\n") << "is not UTF-8 text.";
    QTest::newRow("both message options") << (to + QStringList{"--message", "Hi"}) << none << QByteArray("Hi")
                                          << "not both";
    QTest::newRow("blank message") << to << none << none << "No: a blank message is sent only with --allow-blank.";
    QTest::newRow("no numbers") << QStringList{"--message", "Hi"} << none << none << text::kListEmpty;
    QTest::newRow("retries not a number") << (to + QStringList{"--message", "Hi", "--retries", "often"}) << none << none
                                          << "--retries takes a whole number";
    QTest::newRow("pause count without a length") << (to + QStringList{"--message", "Hi", "--pause-every", "2"}) << none
                                                  << none << text::kNoDelayValues;
    QTest::newRow("pause length it cannot say") << (to + QStringList{"--message", "Hi", "--pause", "150"}) << none
                                                << none << "--pause takes";
    QTest::newRow("service centre with an inner plus") << (to + QStringList{"--message", "Hi", "--smsc", "12+34"})
                                                       << none << none << corvane::deviceText::invalidCustomSmsc;
    QTest::newRow("service centre of 21 digits")
        << (to + QStringList{"--message", "Hi", "--smsc", QString(21, QLatin1Char('1'))}) << none << none
        << corvane::deviceText::invalidCustomSmsc;
    const QByteArray report("number,outcome,answer,time\r\n111,not-sent,ERROR,2026-12-18T14:03:09+01:00\r\n");
    QTest::newRow("a report given as numbers") << QStringList{"--message", "Hi"} << report << none
                                               << "This is a send report: give it with --from-report";
    QTest::newRow("from a report without --only") << QStringList{"--from-report", "r.csv", "--message", "Hi"} << none
                                                  << none << "--from-report and --only go together";
    QTest::newRow("an outcome that is none")
        << QStringList{"--from-report", "r.csv", "--only", "not-sent,failed", "--message", "Hi"} << none << none
        << "--only: \"failed\" is no outcome";
    QTest::newRow("language without tables")
        << (to + QStringList{"--message", "Hi", "--language-tables", "Klingon"}) << none << none
        << "--language-tables: \"Klingon\" is no language with tables (None, Turkish, Spanish, Portuguese).";
    QTest::newRow("report missing") << QStringList{"--from-report", "missing.csv", "--only", "not-sent", "--message",
                                                   "Hi"}
                                    << none << none << "Cannot read the report missing.csv";
    QTest::newRow("demo and a device") << (to + QStringList{"--message", "Hi", "--demo"}) << none << none
                                       << "--demo sends through the virtual phone";
    QTest::newRow("report in a folder that is not there")
        << (to + QStringList{"--message", "Hi", "--report", "/no/such/folder/r.csv"}) << none << none
        << "Cannot write the report /no/such/folder/r.csv.";
}

void CorvaneSendTest::badInputSendsNothing()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, numbersFile);
    QFETCH(QByteArray, messageFile);
    QFETCH(QString, said);

    auto phone = startPhone();
    QStringList arguments = options;
    if (!numbersFile.isNull()) {
        const QString path = m_data->filePath(QStringLiteral("numbers.txt"));
        QVERIFY(writeFile(path, numbersFile));
        arguments << QStringLiteral("--numbers") << path;
    }
    if (!messageFile.isNull()) {
        const QString path = m_data->filePath(QStringLiteral("message.txt"));
        QVERIFY(writeFile(path, messageFile));
        arguments << QStringLiteral("--message-file") << path;
    }
    if (QByteArray(QTest::currentDataTag()) != "device missing")
        arguments << QStringLiteral("--device") << phone->devicePath();

    const SendRun run = runCorvaneSend(withData(arguments));

    QVERIFY2(run.exitCode == 2, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY2(phone->commandLog().isEmpty(), qPrintable(phone->commandLog().join(QLatin1Char('|'))));
    QVERIFY(phone->submissions().isEmpty());
    // Without a store option no data folder is made.
    QVERIFY(!QFileInfo::exists(Corvane_Data_Folder_Path));
}

// Trying it without a phone: the window's demo phone, in the process.
void CorvaneSendTest::demoSendsThroughTheVirtualPhone()
{
    const QString report = m_data->filePath(QStringLiteral("r.csv"));
    const SendRun run = runCorvaneSend(
        withData({"--demo", "--to", "07700900001", "--message", "hi", "--report", report}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.err.startsWith(QLatin1String("Demo: sending through the built-in virtual phone; nothing is sent.")),
             qPrintable(run.err));
    const QStringList lines = linesOf(report);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(1).startsWith(QLatin1String("07700900001,sent,")), qPrintable(lines.at(1)));

    const SendRun list = runCorvaneSend({"--demo", "--list-devices"});
    QCOMPARE(list.exitCode, 0);
    QVERIFY2(list.out.contains(QLatin1String("Demo Phone (virtual: nothing is sent)\t/dev/")), qPrintable(list.out));
    QVERIFY2(!runCorvaneSend({"--list-devices"}).out.contains(QLatin1String("Demo Phone")), "listed without --demo");

    const SendRun help = runCorvaneSend({"--help"});
    QVERIFY2(help.out.contains(QLatin1String("without a phone")) && help.out.contains(QLatin1String("--demo")),
             qPrintable(help.out));
}

void CorvaneSendTest::listsAndProbesDevices()
{
    VirtualPhoneProfile profile;
    profile.manufacturer = QStringLiteral("Acme");
    profile.battery = QStringLiteral("0,64");
    auto phone = startPhone(profile);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CORVANE_EXTRA_DEVICES"), phone->devicePath());

    const SendRun list = runCorvaneSend({"--list-devices"}, environment);
    QCOMPARE(list.exitCode, 0);
    const QString name = phone->devicePath().mid(QStringLiteral("/dev/").size());
    QVERIFY2(list.out.split(QLatin1Char('\n')).contains(name + QLatin1Char('\t') + phone->devicePath()),
             qPrintable(list.out));

    const SendRun probe = runCorvaneSend({"--probe", phone->devicePath()});
    QVERIFY2(probe.exitCode == 0, qPrintable(probe.err));
    const QStringList lines = probe.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(1), QStringLiteral("Device path: ") + phone->devicePath());
    QVERIFY2(lines.contains(QLatin1String("Manufacturer: Acme")), qPrintable(probe.out));
    QVERIFY2(lines.contains(QLatin1String("Battery: 64%")), qPrintable(probe.out));
    QVERIFY2(lines.contains(QLatin1String("Phone's SMSC: +447700900123")), qPrintable(probe.out));
    // Its line is closed again: the phone can be probed a second time. The
    // dialogue reaches the log only with --log.
    QVERIFY2(!probe.err.contains(QLatin1String("corvane.modem")), qPrintable(probe.err));
    const SendRun logged = runCorvaneSend({"--probe", phone->devicePath(), "--log"});
    QCOMPARE(logged.exitCode, 0);
    QVERIFY2(logged.err.contains(QLatin1String(" corvane.modem: Write \"AT")), qPrintable(logged.err));

    const SendRun missing = runCorvaneSend({"--probe", "/nonexistent/phone"});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(QLatin1String("Could not open modem.")), qPrintable(missing.err));

    auto silent = startPhone(broken());
    const SendRun mute = runCorvaneSend({"--probe", silent->devicePath()});
    QCOMPARE(mute.exitCode, 1);
    QCOMPARE(mute.err.trimmed(), corvane::deviceText::notWorking);
}

namespace {

// The report's records without their header line, each without its time,
// which is checked for ISO 8601 with an offset when the row was reached, and
// without its delivery columns, empty as no reports were asked for.
QStringList reportRecords(const QString &path)
{
    QStringList records = linesOf(path);
    if (records.value(0)
        != QLatin1String("number,outcome,answer,time,parts,parts-sent,reference,coding,skip-duplicates,message-sha256,"
                         "delivery,delivery_time,delivery_answer\r"))
        return {QStringLiteral("no header: ") + records.value(0)};
    records.removeFirst();
    const QRegularExpression time(QStringLiteral(
        R"(,(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)?,\d*,\d*,\d*,[a-z0-9-]*,(yes|no),[0-9a-f]*,,,\r$)"));
    for (QString &record : records) {
        const QRegularExpressionMatch match = time.match(record);
        if (!match.hasMatch() || match.captured(1).isEmpty() != record.contains(QLatin1String(",not-attempted,")))
            return {QStringLiteral("bad time: ") + record};
        record.truncate(match.capturedStart());
    }
    return records;
}

} // namespace

// The window's road on the command line: a report of each row's outcome,
// and a second run that takes from it exactly the rows that did not go.
void CorvaneSendTest::reportAndSendingAgainWhatDidNotGo()
{
    VirtualPhoneProfile profile;
    profile.refuseSubmissions = {2}; // 222
    profile.hangUpAfter = 3;         // 555, after 111 and 333
    auto first = startPhone(profile);
    const QString report = m_data->filePath(QStringLiteral("outcomes.csv"));
    QStringList numbers;
    for (const char *number : {"111", "222", "333", "111", "555", "666"})
        numbers << QStringLiteral("--to") << QString::fromLatin1(number);

    SendRun run = runCorvaneSend(withData(QStringList{"--device", first->devicePath(), "--message", "Hi",
                                                      "--skip-duplicates", "--report", report}
                                          + numbers));

    QVERIFY2(run.exitCode == 1, qPrintable(run.err));
    QCOMPARE(reportRecords(report), (QStringList{"111,sent,", "222,not-sent,+CMS ERROR: 500", "333,sent,",
                                                 "111,skipped,", "555,not-confirmed,", "666,not-attempted,"}));

    auto second = startPhone();
    const QString again = m_data->filePath(QStringLiteral("again.csv"));
    run = runCorvaneSend(withData({"--device", second->devicePath(), "--message", "Hi", "--from-report", report,
                                   "--only", "not-sent,not-attempted", "--report", again}));

    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("2 of the 6 rows of %1 are taken.").arg(report)), qPrintable(run.err));
    QCOMPARE(destinations(first->messages()), (QStringList{"111", "333", "555"}));
    QCOMPARE(destinations(second->messages()), (QStringList{"222", "666"}));
    // The new report tells the whole list: the rows sent again and the others as they were.
    QCOMPARE(reportRecords(again), (QStringList{"111,sent,", "222,sent,", "333,sent,", "111,skipped,",
                                                "555,not-confirmed,", "666,sent,"}));

    // A job refused before it opened the line leaves no earlier report behind.
    run = runCorvaneSend(withData({"--device", m_data->filePath("no-phone"), "--message", "Hi", "--to", "777",
                                   "--report", again}));
    QVERIFY2(run.exitCode != 0, qPrintable(run.err));
    QCOMPARE(reportRecords(again), QStringList{"777,not-attempted,"});
}

// Never dropped silently: each is named with its line, counted in the summary
// and written to the report with its text; blank lines are not rows at all.
void CorvaneSendTest::linesThatAreNoNumberAreToldCountedAndReported()
{
    auto phone = startPhone();
    const QString numbersFile = m_data->filePath(QStringLiteral("members.txt"));
    QVERIFY(writeFile(numbersFile, "111\n\n  \nBob 5550000\n5551002 5551003\n+44 20 7946 0000\n"));
    const QString report = m_data->filePath(QStringLiteral("outcomes.csv"));

    const SendRun run = runCorvaneSend(withData({"--device", phone->devicePath(), "--numbers", numbersFile,
                                                 "--message", "Hi", "--report", report, "--region", "GB"}));

    QVERIFY2(run.exitCode == 1, qPrintable(run.err));
    QCOMPARE(destinations(phone->messages()), (QStringList{"111", "+442079460000"}));
    for (const QString &line : {numbersFile + QStringLiteral(": line 4: not a number: Bob 5550000"),
                                numbersFile + QStringLiteral(": line 5: not a number: 5551002 5551003"),
                                QStringLiteral("not attempted: 0, not a number: 2."),
                                // A valid fixed line is warned of, and sent all the same.
                                QStringLiteral("Warning: 00442079460000 is a landline number and may not receive SMS")})
        QVERIFY2(run.err.contains(line), qPrintable(QStringLiteral("missing: ") + line + QStringLiteral("\n") + run.err));
    QCOMPARE(reportRecords(report), (QStringList{"111,sent,", "00442079460000,sent,", ",invalid,Bob 5550000",
                                                 ",invalid,5551002 5551003"}));
}

void CorvaneSendTest::simPinFromAFileOrTheEnvironment_data()
{
    QTest::addColumn<QString>("source"); // "file", "environment", "missing file" or ""
    QTest::addColumn<QString>("pin");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("file") << "file" << "2468" << 0 << "The SIM card asks for its PIN (3 tries left)";
    QTest::newRow("environment") << "environment" << "2468" << 0 << "giving it once";
    QTest::newRow("wrong") << "environment" << "1357" << 1 << "The phone did not accept the PIN.";
    QTest::newRow("none") << "" << "" << 1 << "--pin-file FILE or in the environment variable CORVANE_PIN";
    QTest::newRow("missing file") << "missing file" << "" << 2 << "--pin-file";
}

void CorvaneSendTest::simPinFromAFileOrTheEnvironment()
{
    QFETCH(QString, source);
    QFETCH(QString, pin);
    QFETCH(int, status);
    QFETCH(QString, said);
    VirtualPhoneProfile profile;
    profile.simState = QStringLiteral("SIM PIN");
    profile.pin = QStringLiteral("2468");
    auto phone = startPhone(profile);
    QStringList arguments{"--device", phone->devicePath(), "--to", "111", "--message", "hi", "--log"};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("CORVANE_PIN"));
    const QString pinFile = m_data->filePath(QStringLiteral("pin"));
    if (source == QLatin1String("file")) {
        QVERIFY(writeFile(pinFile, pin.toUtf8() + "\n"));
        arguments << "--pin-file" << pinFile;
    } else if (source == QLatin1String("missing file")) {
        arguments << "--pin-file" << pinFile;
    } else if (source == QLatin1String("environment")) {
        environment.insert(QStringLiteral("CORVANE_PIN"), pin);
    }
    const SendRun run = runCorvaneSend(withData(arguments), environment);
    QVERIFY2(run.exitCode == status, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    // Not even the line-by-line log shows it.
    if (!pin.isEmpty())
        QVERIFY2(!run.err.contains(pin), qPrintable(run.err));
    QCOMPARE(phone->messages().size(), status == 0 ? 1 : 0);
    QCOMPARE(phone->commandLog().filter(QStringLiteral("AT+CPIN=")).size(), pin.isEmpty() ? 0 : 1);
}

namespace {

QString longMessage(const QString &word = QStringLiteral("word"))
{
    QString message;
    for (int i = 0; i < 60; ++i)
        message += QStringLiteral("%1 %2 ").arg(word).arg(i);
    return message;
}

} // namespace

// A long message whose first part went: sent again from its report, only the
// missing parts go, with the first part's reference, and the report, read
// whole first, may be the file it is written to. Parts first cut in language
// tables are completed in them, whatever the second run is given.
void CorvaneSendTest::partlySentIsCompletedFromTheReport_data()
{
    QTest::addColumn<QString>("modes");
    QTest::addColumn<QString>("tables");
    QTest::newRow("PDU") << "(0)" << QString();
    QTest::newRow("text") << "(1)" << QString();
    QTest::newRow("PDU, Turkish tables") << "(0)" << "Turkish";
}

void CorvaneSendTest::partlySentIsCompletedFromTheReport()
{
    QFETCH(QString, modes);
    QFETCH(QString, tables);
    const bool pdu = modes == QLatin1String("(0)");
    // Without its tables the Turkish text would be cut elsewhere, with "?" for each ş.
    const QString message = tables.isEmpty() ? longMessage() : longMessage(QStringLiteral("\u015Fey"));
    VirtualPhoneProfile profile;
    profile.cmgfModes = modes;
    profile.refuseSubmissions = {2}; // part 2 of 222's message
    auto first = startPhone(profile);
    const QString report = m_data->filePath(QStringLiteral("outcomes.csv"));
    const QString messageFile = m_data->filePath(QStringLiteral("long.txt"));
    QVERIFY(writeFile(messageFile, message.toUtf8()));

    QStringList firstArguments{"--device", first->devicePath(), "--message-file", messageFile, "--to",
                               "222", "--to", "333", "--skip-duplicates", "--report", report};
    if (!tables.isEmpty())
        firstArguments << "--language-tables" << tables;
    SendRun run = runCorvaneSend(withData(firstArguments));
    QVERIFY2(run.exitCode == 1, qPrintable(run.err));
    QCOMPARE(reportRecords(report), (QStringList{"222,partly-sent,+CMS ERROR: 500", "333,sent,"}));
    const corvane::ReportRow partly = corvane::readSendReport(report, &run.err).at(0);
    const int parts = partly.parts;
    QCOMPARE(corvane::gsm::languageName(partly.cut.languageTables), tables.isEmpty() ? "None" : tables);
    QVERIFY(parts >= 3);
    const int reference = first->submissions().at(0).concatReference;

    // Not Sent does not take it; another message for it is refused and the report stays.
    const QByteArray before = [&] {
        QFile file(report);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto second = startPhone();
    run = runCorvaneSend(withData({"--device", second->devicePath(), "--message", "Other", "--from-report", report,
                                   "--only", "not-sent,partly-sent", "--report", report}));
    QVERIFY2(run.exitCode == 2, qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("partly sent with another message")), qPrintable(run.err));
    QVERIFY(second->commandLog().isEmpty());
    QFile again(report);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), before);
    again.close();

    VirtualPhoneProfile sameMode;
    sameMode.cmgfModes = modes;
    auto third = startPhone(sameMode);
    run = runCorvaneSend(withData({"--device", third->devicePath(), "--message-file", messageFile, "--from-report",
                                   report, "--only", "not-sent,partly-sent", "--report", report}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("1 of the 2 rows of %1 are taken.").arg(report)), qPrintable(run.err));
    const QList<ReceivedMessage> went = third->submissions();
    QCOMPARE(went.size(), parts - 1);
    QString joined = first->submissions().at(0).text;
    for (qsizetype i = 0; i < went.size(); ++i) {
        joined += went.at(i).text;
        if (pdu) {
            QCOMPARE(went.at(i).concatReference, reference);
            QCOMPARE(went.at(i).concatSequence, int(i) + 2);
            QCOMPARE(went.at(i).concatTotal, parts);
        }
    }
    QCOMPARE(joined, message);
    QCOMPARE(reportRecords(report), (QStringList{"222,sent,", "333,sent,"}));
}

// 111 was refused, but its later row reached it in the same job, which
// skipped duplicates: sending the report's not-sent rows again takes nothing.
void CorvaneSendTest::resendNeverSendsANumberTwice()
{
    auto first = startPhone(refusing(1));
    const QString report = m_data->filePath(QStringLiteral("outcomes.csv"));
    SendRun run = runCorvaneSend(withData({"--device", first->devicePath(), "--message", "Hi", "--to", "111", "--to",
                                           "222", "--to", "111", "--skip-duplicates", "--report", report}));
    QVERIFY2(run.exitCode == 1, qPrintable(run.err));
    QCOMPARE(reportRecords(report), (QStringList{"111,not-sent,+CMS ERROR: 500", "222,sent,", "111,sent,"}));

    auto second = startPhone();
    run = runCorvaneSend(withData({"--device", second->devicePath(), "--message", "Hi", "--from-report", report,
                                   "--only", "not-sent", "--report", m_data->filePath(QStringLiteral("again.csv"))}));
    QVERIFY2(run.err.contains(QStringLiteral("0 of the 3 rows of %1 are taken.").arg(report)), qPrintable(run.err));
    QVERIFY(second->submissions().isEmpty());
}

// A hand-edited report row goes through the rules every number goes
// through: "+44..." is the excluded "0044...".
void CorvaneSendTest::reportRowsPassTheNumberRules()
{
    Check_Path_And_Create_Files();
    QVERIFY(writeFile(Applied_Exclusion_Path, "Club\n"));
    QVERIFY(writeFile(Exclusion_Folder_Path + QStringLiteral("/Club.KOLT"), "00447700900001\n"));
    const QString report = m_data->filePath(QStringLiteral("edited.csv"));
    QVERIFY(writeFile(report, "number,outcome,answer,time\n+44 7700 900001,not-sent,,\n+44 7700 900002,not-sent,,\n"));
    auto phone = startPhone();
    const QString again = m_data->filePath(QStringLiteral("again.csv"));
    const SendRun run = runCorvaneSend(withData({"--device", phone->devicePath(), "--message", "Hi", "--from-report",
                                                 report, "--only", "not-sent", "--exclusions", "--report", again}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(phone->messages().size(), 1);
    QVERIFY2(phone->messages().first().destination.endsWith(QLatin1String("7700900002")),
             qPrintable(phone->messages().first().destination));
    QString error;
    const QList<corvane::ReportRow> rows = corvane::readSendReport(again, &error);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).outcome, corvane::Outcome::Excluded);
    QCOMPARE(rows.at(1).outcome, corvane::Outcome::Sent);
}

// A run refused before it starts leaves no older report that could pass for
// its own; the --from-report file itself, and a file that is no report, stay.
void CorvaneSendTest::refusedRunLeavesNoOlderReport()
{
    const QByteArray old = "number,outcome,answer,time\r\n111,not-sent,,\r\n";
    const QString report = m_data->filePath(QStringLiteral("outcomes.csv"));
    const QString missing = m_data->filePath(QStringLiteral("missing.txt"));
    QVERIFY(writeFile(report, old));
    SendRun run = runCorvaneSend(withData({"--message-file", missing, "--to", "111", "--report", report}));
    QVERIFY2(run.exitCode == 2, qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(report));

    QVERIFY(writeFile(report, old));
    run = runCorvaneSend(withData({"--message-file", missing, "--from-report", report, "--only", "not-sent",
                                   "--report", report}));
    QVERIFY2(run.exitCode == 2, qPrintable(run.err));
    QCOMPARE(linesOf(report).size(), 2);

    const QString notes = m_data->filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(notes, "my notes\n"));
    run = runCorvaneSend(withData({"--message-file", missing, "--to", "111", "--report", notes}));
    QVERIFY2(run.exitCode == 2, qPrintable(run.err));
    QCOMPARE(linesOf(notes), QStringList{"my notes"});
}

namespace {

// Whether a row's outcome on disk can be true when the phone accepted
// accepted of its parts: a row in flight is not confirmed, never not attempted.
bool agrees(const corvane::RecipientStatus &status, int accepted, int parts)
{
    using corvane::Outcome;
    if (status.outcome == Outcome::NotConfirmed)
        return true;
    if (accepted == 0)
        return status.outcome == Outcome::NotAttempted;
    if (accepted < parts)
        return status.outcome == Outcome::PartlySent && status.partsSent == accepted;
    return status.outcome == Outcome::Sent;
}

QString describeRow(const corvane::RecipientStatus &status, int accepted)
{
    return QStringLiteral("%1 (%2 parts sent), phone accepted %3")
        .arg(corvane::outcomeName(status.outcome))
        .arg(status.partsSent)
        .arg(accepted);
}

} // namespace

// kill -9 at 20 random moments of a job: the journal and the report on disk
// agree, row by row, with what the phone accepted.
void CorvaneSendTest::killedAtAnyMomentLeavesTheTruthOnDisk()
{
    VirtualPhoneProfile profile;
    profile.submissionLatencyMs = 15;
    const QString message = QString(200, QLatin1Char('k')); // two parts
    QStringList numbers;
    for (int i = 1; i <= 6; ++i)
        numbers << QStringLiteral("--to") << QString::number(5551000 + i);
    const auto arguments = [&](const QString &device, const QString &data, const QString &report) {
        return QStringList{"--device", device, "--message", message, "--report", report, "--send-interval", "10",
                           "--resource-dir", data}
            + numbers;
    };
    // A whole job first: how many commands it takes, so the kills fall across it.
    qsizetype commands = 0;
    {
        QTemporaryDir data;
        auto phone = startPhone(profile);
        const SendRun run = runCorvaneSend(arguments(phone->devicePath(), data.path(), data.filePath("r.csv")));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        commands = phone->commandLog().size();
        QCOMPARE(phone->submissions().size(), 12);
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    for (int round = 0; round < 20; ++round) {
        QTemporaryDir data;
        const QString report = data.filePath(QStringLiteral("r.csv"));
        auto phone = startPhone(profile);
        // A moment: a command reaching the phone, and up to one submission's time after it
        // (the answer's latency and the pace), so kills land before, during and after answers.
        const qsizetype moment = random.bounded(int(commands)) + 1;
        const int after = random.bounded(30);
        const SendRun run = runCorvaneSend(arguments(phone->devicePath(), data.path(), report),
                                           QProcessEnvironment::systemEnvironment(), [&](QProcess &process) {
                                               while (phone->commandLog().size() < moment
                                                      && process.state() == QProcess::Running)
                                                   QTest::qWait(1);
                                               QTest::qWait(after);
                                               ::kill(pid_t(process.processId()), SIGKILL);
                                           });
        const QString where = QStringLiteral("round %1, seed %2, killed %3 ms after command %4 of %5")
                                  .arg(round).arg(seed).arg(after).arg(moment).arg(commands);
        const QList<corvane::ReceivedMessage> accepted = phone->submissions();
        const auto acceptedFor = [&](int row) {
            int count = 0;
            for (const corvane::ReceivedMessage &m : accepted)
                count += m.destination.endsWith(QString::number(5551000 + row + 1)) ? 1 : 0;
            return count;
        };

        QString error;
        const QList<corvane::ReportRow> rows = corvane::readSendReport(report, &error);
        corvane::JournalState journal;
        const QString journalFolder = data.filePath(QStringLiteral("CORVANE_DATA/Journals"));
        const QStringList journals = QDir(journalFolder).entryList({QStringLiteral("*.journal")}, QDir::Files);
        const bool haveJournal = journals.size() == 1 && corvane::readJournal(journalFolder + QLatin1Char('/') + journals.first(), &journal);
        if (rows.isEmpty() || !haveJournal) {
            // Killed before the job began its rows: then nothing may have gone.
            QVERIFY2(accepted.isEmpty(), qPrintable(where + QStringLiteral(": no report or journal, yet the phone got ")
                                                    + QString::number(accepted.size())));
            continue;
        }
        QCOMPARE(rows.size(), 6);
        QCOMPARE(journal.statuses.size(), 6);
        int inFlightReport = 0;
        int inFlightJournal = 0;
        for (int row = 0; row < 6; ++row) {
            const int got = acceptedFor(row);
            QVERIFY2(agrees(rows.at(row), got, 2),
                     qPrintable(where + QStringLiteral(", report row %1: ").arg(row + 1) + describeRow(rows.at(row), got)));
            QVERIFY2(agrees(journal.statuses.at(row), got, 2),
                     qPrintable(where + QStringLiteral(", journal row %1: ").arg(row + 1)
                                + describeRow(journal.statuses.at(row), got)));
            inFlightReport += rows.at(row).outcome == corvane::Outcome::NotConfirmed ? 1 : 0;
            inFlightJournal += journal.statuses.at(row).outcome == corvane::Outcome::NotConfirmed ? 1 : 0;
        }
        // One part at a time is in flight.
        QVERIFY2(inFlightReport <= 1 && inFlightJournal <= 1, qPrintable(where));
        if (!run.crashed)
            QVERIFY2(journal.finished, qPrintable(where));
    }
}

// The run waits for no report; they come afterwards and the phone keeps
// them. The next run on the phone, with no report of its own, reads them
// into the first run's report.
void CorvaneSendTest::laterReportsReachTheEarlierReport()
{
    VirtualPhoneProfile profile;
    profile.reportAfterMs = 500; // after the first run ended
    profile.reportStatusFor.insert(QStringLiteral("333"), 0x46);
    auto phone = startPhone(profile);
    const QString report = m_data->filePath(QStringLiteral("outcomes.csv"));
    SendRun run = runCorvaneSend(withData({"--device", phone->devicePath(), "--message", "Hi", "--to", "222", "--to",
                                           "333", "--delivery-reports", "--report", report})); // no wait
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QString error;
    QList<corvane::ReportRow> rows = corvane::readSendReport(report, &error);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).delivery, corvane::Outcome::AwaitingReport);
    QTRY_VERIFY_WITH_TIMEOUT(!phone->owesReports(), 10000);

    run = runCorvaneSend(withData({"--device", phone->devicePath(), "--message", "Hi", "--to", "444"}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    rows = corvane::readSendReport(report, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(rows.at(0).delivery, corvane::Outcome::Delivered);
    QVERIFY(rows.at(0).deliveryTime.isValid());
    QCOMPARE(rows.at(1).delivery, corvane::Outcome::NotDelivered);
    QCOMPARE(rows.at(1).deliveryAnswer, QStringLiteral("validity period expired (0x46)"));
    QCOMPARE(rows.at(1).outcome, corvane::Outcome::Sent);
}

QTEST_GUILESS_MAIN(CorvaneSendTest)
#include "tst_corvane_send.moc"
