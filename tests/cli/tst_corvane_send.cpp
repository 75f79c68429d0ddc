// corvane-send end to end: the program as a process, the real modem layer and
// a virtual phone on a pseudo-terminal; what the phone received, what the
// stores hold, what the program said and its exit status.

#include "SendProcess.h"

#include "core/DataFolder.h"
#include "device/DeviceTexts.h"
#include "recipients/RecipientTexts.h"
#include "sending/SendTexts.h"
#include "virtualphone/VirtualPhone.h"

#include <QDir>
#include <QFile>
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

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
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
    void interruptFinishesTheMessageInProgress();
    void badInputSendsNothing_data();
    void badInputSendsNothing();
    void listsAndProbesDevices();

private:
    QStringList withData(QStringList arguments) const
    {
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

    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList numbers = {"0044123", "0044124", "44125", "0044126"};
    const QList<ReceivedMessage> received = phone->messages();
    QCOMPARE(destinations(received), numbers);
    for (const ReceivedMessage &m : received) {
        QCOMPARE(m.text, message);
        QCOMPARE(m.coding, QStringLiteral("ucs2"));
        QVERIFY2(m.serviceCentre.endsWith(QLatin1String("447700900999")), qPrintable(m.serviceCentre));
    }

    const QStringList records = fileLines(Sent_Item_Path);
    QCOMPARE(records.size(), numbers.size());
    for (int i = 0; i < records.size(); ++i)
        QVERIFY2(records.at(i).startsWith(QChar(0x07) + numbers.at(i) + QChar(0x0B) + QStringLiteral("Grüße an alle,|AP*|DX/bis Montag\a")),
                 qPrintable(records.at(i)));
    QCOMPARE(fileLines(Templates_Path), QStringList{QStringLiteral("Grüße an alle,|AP*|DX/bis Montag")});

    // Standard error is a pipe here: one plain line per row, then the summary.
    for (int i = 0; i < numbers.size(); ++i)
        QVERIFY2(run.err.contains(QStringLiteral("[%1/4] %2 sent.\n").arg(i + 1).arg(numbers.at(i))), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Sent: 4, skipped: 0, excluded: 0, failed: 0, not attempted: 0.")));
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
                              << QStringList{"Sent: 3, skipped: 0, excluded: 0, failed: 0, not attempted: 0."};
    // 222 is on the applied exclusion list "Club" (written by the test).
    QTest::newRow("duplicate and excluded rows are deliberate")
        << VirtualPhoneProfile()
        << QStringList{"--to", "111", "--to", "222", "--to", "111", "--message", "Hi", "--skip-duplicates", "--exclusions"}
        << 0 << QStringList{"111"}
        << QStringList{"[2/3] 222 is Excluded.", "[3/3] 111 is Skipped.",
                       "Sent: 1, skipped: 1, excluded: 1, failed: 0, not attempted: 0."};
    // A pause after the second message; none after the last.
    QTest::newRow("pause between batches")
        << VirtualPhoneProfile() << (three + QStringList{"--pause-every", "2", "--pause", "1"}) << 0
        << QStringList{"111", "222", "333"}
        << QStringList{"[2/3] 222 sent.\nPausing the process for 1 Seconds.\n[3/3] 333 sent.\n"};
    QTest::newRow("blank message allowed") << VirtualPhoneProfile() << QStringList{"--to", "111", "--allow-blank"} << 0
                                           << QStringList{"111"} << QStringList{"Yes (--allow-blank)."};
    QTest::newRow("refused by the network: the rest is sent")
        << refusing(2) << three << 1 << QStringList{"111", "333"}
        << QStringList{"[2/3] 222 was not sent: +CMS ERROR: 500",
                       "Sent: 2, skipped: 0, excluded: 0, failed: 1, not attempted: 0.",
                       "Not sent: 222: +CMS ERROR: 500"};
    // The phone takes the second message but never confirms it.
    QTest::newRow("line failure ends the job")
        << hangingUpAt(2) << three << 1 << QStringList{"111", "222"}
        << QStringList{text::kConnectionError, "Sent: 1, skipped: 0, excluded: 0, failed: 1, not attempted: 1.",
                       QStringLiteral("Not sent: 222: ") + text::kConnectionError};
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

void CorvaneSendTest::interruptFinishesTheMessageInProgress()
{
    auto phone = startPhone();
    // Three concatenated parts; the modem waits 2 seconds after each.
    const QString message = QStringLiteral("Long message ").repeated(25);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    const SendRun run = runCorvaneSend(
        withData({"--device", phone->devicePath(), "--to", "5550001", "--to", "5550002", "--to", "5550003",
                  "--message", message, "--save-sent"}),
        environment, [&](QProcess &process) {
            QTRY_VERIFY_WITH_TIMEOUT(!phone->submissions().isEmpty(), 30000);
            QCOMPARE(phone->messages().size(), 0); // the first part only
            ::kill(pid_t(process.processId()), SIGINT);
        });

    QVERIFY2(!run.crashed, qPrintable(run.err));
    QVERIFY2(run.exitCode == 1, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
    const QList<ReceivedMessage> received = phone->messages();
    QCOMPARE(destinations(received), QStringList{"5550001"});
    QCOMPARE(received.first().text, message);
    QCOMPARE(phone->submissions().size(), 3);
    QCOMPARE(fileLines(Sent_Item_Path).size(), 1);
    QVERIFY2(run.err.contains(QLatin1String("[1/3] 5550001 sent.")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("Stopped: the message in progress was finished; 2 of 3 rows were not attempted.")),
             qPrintable(run.err));
    QVERIFY(!run.err.contains(text::kCompleted));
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
    QTest::newRow("pause count without a length") << (to + QStringList{"--message", "Hi", "--pause-every", "2"}) << none
                                                  << none << text::kNoDelayValues;
    QTest::newRow("pause length it cannot say") << (to + QStringList{"--message", "Hi", "--pause", "150"}) << none
                                                << none << "--pause takes";
    QTest::newRow("service centre with an inner plus") << (to + QStringList{"--message", "Hi", "--smsc", "12+34"})
                                                       << none << none << corvane::deviceText::invalidCustomSmsc;
    QTest::newRow("service centre of 21 digits")
        << (to + QStringList{"--message", "Hi", "--smsc", QString(21, QLatin1Char('1'))}) << none << none
        << corvane::deviceText::invalidCustomSmsc;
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

QTEST_GUILESS_MAIN(CorvaneSendTest)
#include "tst_corvane_send.moc"
