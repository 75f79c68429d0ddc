// MFCSMS over a real pseudo-terminal against the virtual phone: the probe
// descriptor, discovery, the AT dialogues, submissions and the phone queries.

#include "ModemFixture.h"

#include "core/DeveloperLog.h"
#include "modem/ExchangeLine.h"
#include "virtualphone/PseudoTerminal.h"

#include <QElapsedTimer>
#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

using corvane::PhoneDetail;
using corvane::SubmitOutcome;
using corvane::VirtualPhoneProfile;
using modemtest::ModemOnPhone;

using DetailMap = QMap<corvane::PhoneDetail, QString>;

// addColumn and QFETCH carry their values through the meta-type system, so the project types used
// as data columns, SubmitOutcome in failedSubmissionsTellWhy and VirtualPhoneProfile in
// phoneDetails, are declared to it before the first table names them.
Q_DECLARE_METATYPE(corvane::SubmitOutcome)
Q_DECLARE_METATYPE(corvane::VirtualPhoneProfile)

namespace {

// The leading plus sign matters: it is why the expected AT+CMGS commands below end in the address
// type 145. Numbers without it are given 129, as the service centre test shows.
const QString kNumber = QStringLiteral("+447700900001");

// The piece is UTF-8 and is decoded on each round, so the length counts UTF-16 units and not
// bytes: repeated("Ж", 71) is 71 units long, and a two-letter piece repeated 40 times gives 80.
// The length tests below rely on that. Zero times gives an empty string.
QString repeated(const char *piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += QString::fromUtf8(piece);
    return text;
}

// Starts from the default profile and lets the caller change just the fields its test is about.
// The function is called once, before profileWith returns, so the lambdas below may capture locals
// of the test by reference.
VirtualPhoneProfile profileWith(std::function<void(VirtualPhoneProfile &)> change)
{
    VirtualPhoneProfile profile;
    change(profile);
    return profile;
}

// Every call of a submission observer, as text.
struct PartLog : corvane::SubmissionObserver
{
    // The return value decides whether the part goes to the phone: with allow set to false the
    // modem withholds it. The call is logged either way, so a log can show a part that was
    // announced and not written.
    bool partSubmitting(const corvane::SubmissionPart &part) override
    {
        calls << QStringLiteral("submitting %1/%2").arg(part.part).arg(part.parts);
        references << part.reference;
        return allow;
    }
    // A part that was sent is logged with the word "sent" in place of the phone's text, so the
    // expected lists need no raw answer. Any other outcome keeps the answer itself, as in
    // "answered 3/3 +CMS ERROR: 500 -1", where the last number is the message reference.
    void partAnswered(const corvane::SubmissionPart &part, const corvane::PartAnswer &answer) override
    {
        calls << QStringLiteral("answered %1/%2 %3 %4")
                     .arg(part.part)
                     .arg(part.parts)
                     .arg(answer.outcome == SubmitOutcome::Sent ? QStringLiteral("sent") : answer.answer)
                     .arg(answer.messageReference);
    }
    QStringList calls;
    // Holds one entry per partSubmitting call, in call order. observerHearsOfEveryPart compares it
    // with the reference the modem reports for the whole message, or with -1 in text mode.
    QList<int> references;
    bool allow = true;
};

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data is no test
// of its own but fills the rows for the slot it is named after, which then runs once per row. The
// class has no fields, and the tests build their own phones and modems, so what could leak from
// one to the next is process-wide: the log sink, the extra-devices variable and the demo device
// path. The tests that set these put them back.
class TestModemDialogues : public QObject
{
    Q_OBJECT

private slots:

    // Probe descriptor, discovery and the exchange line.
    void probeRestoresTheDeviceSettings();
    void probesRestoreEachLineItsOwnSettings_data();
    void probesRestoreEachLineItsOwnSettings();
    void probeRefusesAMissingDevice();
    void discoveryListsOnlyOpenableDevices();
    void initPortOpensOnceAndFailsCleanly();
    void readFallsBackToSilenceAndTheByteLimit();

    // Exchange and initialisation.
    void connectionCheck_data();
    void connectionCheck();
    void modeChoice_data();
    void modeChoice();
    void prepareOperations();
    void prepareSetsTheModeWhateverTheServiceAnswer();
    void readEndsOnTheFinalResultCode();

    // Submission.
    void submissionReachesThePhone_data();
    void submissionReachesThePhone();
    void pduIsWrittenAsEncoded();
    void textModeCharacterSetChoice_data();
    void textModeCharacterSetChoice();
    void textModeServiceCentreComesFirst();
    void textModeLeavesTheCharacterSetAsFound();
    void textModeNeverWritesControlCharacters();
    void sevenBitTextArrivesAsTyped_data();
    void sevenBitTextArrivesAsTyped();
    void textModePiecesCountSeptets();
    void unicodeOnEveryTextPhone_data();
    void unicodeOnEveryTextPhone();
    void phoneRefusingUnicodeTextIsTold();
    void languageTablesInPduMode();
    void forecastsTextMode_data();
    void forecastsTextMode();
    void ucs2SetCarriesTheNumberToo_data();
    void ucs2SetCarriesTheNumberToo();
    void blankTextMessageIsSent_data();
    void blankTextMessageIsSent();
    void refusedPromptLeavesTheLineInStep_data();
    void refusedPromptLeavesTheLineInStep();
    void failedResynchronisationIsNotRepeatedForEver();
    void deadlineBoundsTheWholeRead();
    void echoWithoutPromptIsNoPrompt();
    void failedSubmissionsTellWhy_data();
    void failedSubmissionsTellWhy();
    void rejectedPartEndsItsMessage();
    void observerHearsOfEveryPart_data();
    void observerHearsOfEveryPart();
    void missingPartsCompleteTheMessage_data();
    void missingPartsCompleteTheMessage();
    void withheldPartIsNeverWritten();
    void lineRecoversAfterARejection();
    void slowConfirmationIsAwaited();
    void stopRequestDoesNotCutALongMessage();
    void unsafeNumberIsNeverWritten();
    void resynchronisationEndsOnAChattyLine();
    void unsolicitedCodesDoNotBreakADialogue();

    // Identity and status.
    void phoneDetails_data();
    void phoneDetails();
    void phoneDetailsWithoutAnyAnswer();
};

void TestModemDialogues::probeRestoresTheDeviceSettings()
{
    // Terminal settings belong to the device and not to a descriptor. A second descriptor on the
    // same slave therefore sees what the probe changes and what it puts back, without asking the
    // modem.
    corvane::VirtualPhone phone;
    QVERIFY(phone.start());
    const QByteArray path = phone.devicePath().toUtf8();

    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process, and O_NONBLOCK keeps the open from waiting for a carrier.
    const int observer = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(observer >= 0);
    termios before {};
    QCOMPARE(tcgetattr(observer, &before), 0);

    MFCSMS modem;
    const int descriptor = modem.OpenSerialPort(path);
    QVERIFY(descriptor >= 0);
    termios probing {};
    // Read while the probe is still open: the checks on speed and hardware flow control prove that
    // the probe really changed the device. Without them, the comparison after closing would also
    // pass for a probe that changed nothing.
    QCOMPARE(tcgetattr(observer, &probing), 0);
    QCOMPARE(cfgetospeed(&probing), speed_t(B19200));
    QVERIFY(probing.c_cflag & CRTSCTS);

    modem.CloseSerialPort(descriptor);
    termios after {};
    QCOMPARE(tcgetattr(observer, &after), 0);
    QCOMPARE(cfgetospeed(&after), cfgetospeed(&before));
    QCOMPARE(after.c_cflag, before.c_cflag);
    QCOMPARE(after.c_lflag, before.c_lflag);
    ::close(observer);

    modem.CloseSerialPort(-1); // nothing to do, and no lock is left taken
    modem.CloseSerialPort(-1);
}

void TestModemDialogues::probesRestoreEachLineItsOwnSettings_data()
{
    // With one object, the second probe opens while the first is still open, so a single place for
    // the saved settings would be overwritten. With two objects, the same mix-up would come from
    // state shared between instances.
    QTest::addColumn<bool>("twoObjects");
    QTest::newRow("one modem object") << false;
    QTest::newRow("a modem object each") << true;
}

// Two lines probed at once and closed in the order they were opened: each
// gets back the settings it had, not the other's.
void TestModemDialogues::probesRestoreEachLineItsOwnSettings()
{
    QFETCH(bool, twoObjects);
    corvane::VirtualPhone phones[2];
    int observers[2] = {-1, -1};
    termios before[2] {};
    // The two speeds differ from each other and from the 19200 the probe sets, so the speed found
    // at the end tells whose settings came back: its own, the other line's or the probe's.
    const speed_t speeds[2] = {B9600, B57600};
    for (int i = 0; i < 2; ++i) {
        QVERIFY(phones[i].start());
        observers[i] = ::open(phones[i].devicePath().toUtf8().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(observers[i] >= 0);
        QCOMPARE(tcgetattr(observers[i], &before[i]), 0);
        cfsetspeed(&before[i], speeds[i]);
        before[i].c_lflag = i == 0 ? (before[i].c_lflag | ECHO) : (before[i].c_lflag & ~tcflag_t(ECHO));
        // Applied at once and before any probe, so these are the settings the probes find and must
        // save. The altered copy stays in before[i] as the value to compare with at the end.
        QCOMPARE(tcsetattr(observers[i], TCSANOW, &before[i]), 0);
    }

    MFCSMS first;
    MFCSMS second;
    MFCSMS &other = twoObjects ? second : first;
    // Both descriptors are open before either is closed. Opening and closing one line after the
    // other would not show whether the saved settings are kept apart by descriptor.
    const int one = first.OpenSerialPort(phones[0].devicePath().toUtf8());
    const int two = other.OpenSerialPort(phones[1].devicePath().toUtf8());
    QVERIFY(one >= 0 && two >= 0);
    first.CloseSerialPort(one);
    other.CloseSerialPort(two);

    for (int i = 0; i < 2; ++i) {
        termios after {};
        QCOMPARE(tcgetattr(observers[i], &after), 0);
        QCOMPARE(cfgetospeed(&after), speeds[i]);
        QCOMPARE(after.c_lflag & ECHO, before[i].c_lflag & ECHO);
        QCOMPARE(after.c_cflag, before[i].c_cflag);
        ::close(observers[i]);
    }
}

void TestModemDialogues::probeRefusesAMissingDevice()
{
    QStringList log;
    corvane::setDeveloperLogSink([&](const QString &line) { log.append(line); });
    MFCSMS modem;
    QCOMPARE(modem.OpenSerialPort("/nonexistent/tty-corvane"), -1);
    // The sink's lambda refers to the local list, so it has to be taken out before the list goes
    // out of scope; a later log line would otherwise be appended to a dead object.
    corvane::setDeveloperLogSink(nullptr);
    QVERIFY(!log.isEmpty());
    // Just the part up to the dash is fixed. What follows it is left open, so the test does not
    // depend on the wording of the system's error text.
    QVERIFY(log.last().startsWith(QLatin1String("Error opening serial port /nonexistent/tty-corvane - ")));
}

void TestModemDialogues::discoveryListsOnlyOpenableDevices()
{
    struct Collector : corvane::ModemSearchSink
    {
        void Insert_port_in_List(const QString &path) override { listed.append(path); }
        QStringList listed;
    };
    corvane::VirtualPhone phone;
    corvane::VirtualPhone demo;
    QVERIFY(phone.start());
    QVERIFY(demo.start());
    const QString dead = QStringLiteral("/nonexistent/tty-corvane");
    // The variable takes several paths separated by colons. The dead one is put first, so the
    // search has to go on past a device that cannot be opened to reach the phone.
    qputenv(corvane::kExtraDevicesVariable, (dead + QLatin1Char(':') + phone.devicePath()).toUtf8());
    corvane::setDemoDevicePath(demo.devicePath());

    MFCSMS modem;
    QStringList candidates;
    QCOMPARE(modem.FindModems(&candidates), 0);
    // FindModems gathers candidates without judging them, so the dead path is still in its list.
    // It is GetModemPath that tries them and hands the ones that open to the sink.
    QVERIFY(candidates.contains(dead));
    Collector sink;
    QByteArray lastPath;
    QCOMPARE(modem.GetModemPath(candidates, lastPath, 1024, &sink), 0);
    QVERIFY(sink.listed.contains(phone.devicePath()));
    QVERIFY(sink.listed.contains(demo.devicePath()));
    QVERIFY(!sink.listed.contains(dead));
    // Serial ports the system lists without hardware behind them are left out.
    for (const QString &listed : std::as_const(sink.listed)) {
        // Opens each listed device once more with the modem's own probe. The machine running the
        // test may have real ports as well, so the check goes over whatever was listed and does
        // not expect a fixed count.
        const int fd = modem.OpenSerialPort(listed.toUtf8());
        QVERIFY2(fd >= 0, qPrintable(listed));
        modem.CloseSerialPort(fd);
    }

    QStringList onlyDead {dead};
    Collector none;
    // With nothing to open the search returns 5 in place of 0 and leaves the sink untouched, which
    // is how a caller can tell "no device" from a list that was filled.
    QCOMPARE(modem.GetModemPath(onlyDead, lastPath, 1024, &none), 5);
    QVERIFY(none.listed.isEmpty());

    // The environment variable and the demo path outlive this test, and later searches in the same
    // process would still find the two phones' paths after the phones are gone.
    qunsetenv(corvane::kExtraDevicesVariable);
    corvane::setDemoDevicePath(QString());
}

void TestModemDialogues::initPortOpensOnceAndFailsCleanly()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    ExchangeLine *line = fixture.modem.port();
    // The same path again must keep the open port. The pointer is compared because closing and
    // reopening would drop the settings and any input waiting on the line.
    fixture.modem.initPort(fixture.phone->devicePath());
    QCOMPARE(fixture.modem.port(), line);

    fixture.modem.initPort(QStringLiteral("/nonexistent/tty-corvane"));
    // A failed open does not leave the earlier port in use: the pointer is null, and the next two
    // calls return false where they might have gone on talking to the old phone.
    QVERIFY(fixture.modem.port() == nullptr);
    QVERIFY(!fixture.modem.Write_Command(0, "AT\r\n"));
    QVERIFY(!fixture.modem.Check_Connection(0));
}

namespace {

// A bare pseudo-terminal: what the test writes to the master is all the line ever says.
struct BareLine
{
    // If the pseudo-terminal cannot be opened, master stays -1 and slave stays empty. The tests
    // check for the empty slave path first, before they write to the master or give the path to a
    // modem.
    BareLine()
    {
        if (terminal.open()) {
            master = terminal.masterFd();
            slave = terminal.slavePath();
        }
    }
    // True only if the kernel took all the bytes in one write. A short write counts as failure,
    // since the modem would then face a line the test did not mean to set up.
    bool say(const QByteArray &bytes) const { return ::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
    corvane::PseudoTerminal terminal;
    int master = -1;
    QString slave;
};

} // namespace

// Without a final result code a read ends on silence, and never holds more than 4096 bytes.
void TestModemDialogues::readFallsBackToSilenceAndTheByteLimit()
{
    BareLine line;
    QVERIFY(!line.slave.isEmpty());
    MFCSMS modem;
    modem.initPort(line.slave);
    QVERIFY(modem.isPortOpen());
    // The read timeout is given in seconds, so this is a tenth of a second. Each read below that
    // finds no final result code has to wait it out.
    modem.setReadTimeout(0.1);
    modem.setStartupTimeout(100);

    // A phone that echoes the command and says nothing else still answers,
    // once its second try (after the line is brought back in step) is over.
    QVERIFY(line.say("AT\r"));
    // The echo was put on the line beforehand, so the first read finds "AT\r" and no result code.
    // Check_Connection then resynchronises, sends its command a second time and still returns
    // true, since something answered.
    QVERIFY(modem.Check_Connection(0));
    char written[64] = {};
    const ssize_t size = ::read(line.master, written, sizeof written - 1);
    // The bytes in order are the first "AT\r\n", then ESC and CR to leave a prompt that might be
    // open, then the probe "AT+CMGF?\r\n", then the repeated "AT\r\n". std::max turns the -1 of a
    // failed read into an empty array, so the comparison fails with a readable message.
    QCOMPARE(QByteArray(written, int(std::max<ssize_t>(size, 0))), QByteArray("AT\r\n\x1b\rAT+CMGF?\r\nAT\r\n"));

    QVERIFY(line.say(QByteArray(5000, 'x')));
    // Gives the modem's side time to receive all the bytes, so the first read is ended by the size
    // limit and not by a gap in the input.
    QTest::qWait(50);
    QVERIFY(!modem.Read_Command(0, "\r\nOK\r\n"));
    QCOMPARE(modem.m_sLastResponse().size(), 4096);
    QVERIFY(!modem.Read_Command(0, "\r\nOK\r\n"));
    // The bytes over the limit are kept for the next read and not thrown away: 5000 came, the
    // first read took 4096, and the second gets the remaining 904.
    QCOMPARE(modem.m_sLastResponse().size(), 5000 - 4096);
    modem.closePort();
}

// A line that arrives late in a read leaves only the time still to go: the
// read timeout bounds the whole read (before, the silence wait started afresh
// and this read lasted almost twice the timeout).
void TestModemDialogues::deadlineBoundsTheWholeRead()
{
    BareLine line;
    QVERIFY(!line.slave.isEmpty());
    MFCSMS modem;
    modem.initPort(line.slave);
    QVERIFY(modem.isPortOpen());
    constexpr int kTimeoutMs = 1000;
    modem.setReadTimeout(kTimeoutMs / 1000.0);
    std::thread phone([&line] {
        // The line arrives after three quarters of the timeout, here 750 ms. That is late enough
        // for a silence wait started afresh at that moment to run clearly past the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(kTimeoutMs * 3 / 4));
        line.say("\r\n+CMTI: \"SM\",1\r\n");
    });
    struct Heard : corvane::UnsolicitedListener
    {
        void unsolicitedLine(const corvane::UnsolicitedLine &line) override { lines.append(line.line); }
        QList<QByteArray> lines;
    } heard;
    modem.addUnsolicitedListener(&heard);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!modem.Read_Command(0, "\r\nOK\r\n"));
    const qint64 elapsed = timer.elapsed();
    phone.join();
    // The phone's own line is heard, and is no answer.
    QCOMPARE(modem.m_sLastResponse(), QString());
    // The listener gets the text without the CR LF on either side, although the phone sent both
    // pairs.
    QCOMPARE(heard.lines, QList<QByteArray>({"+CMTI: \"SM\",1"}));
    // The limit is one and a half timeouts, 1500 ms. A read that keeps its deadline ends near 1000
    // ms, while one that began a new full wait at 750 ms would end near 1750 ms, so the limit
    // separates the two with room for a slow machine.
    QVERIFY2(elapsed < kTimeoutMs + kTimeoutMs / 2, qPrintable(QString::number(elapsed)));
    modem.closePort();
}

// The echo of AT+CMGS is not the phone's answer: with neither prompt nor
// final line the row shows "no prompt", the prompt is cancelled (ESC) and the
// data is never written. This line answers no probe either: it has gone.
void TestModemDialogues::echoWithoutPromptIsNoPrompt()
{
    BareLine line;
    QVERIFY(!line.slave.isEmpty());
    MFCSMS modem;
    modem.initPort(line.slave);
    QVERIFY(modem.isPortOpen());
    modem.setReadTimeout(0.2);
    modem.setDrainQuiet(50);
    // Written before the modem sends anything, so the echo is what its read after AT+CMGS finds.
    // The 14 is the length this very message has in pduIsWrittenAsEncoded, which makes it a
    // faithful echo.
    QVERIFY(line.say("AT+CMGS=14\r"));
    QVERIFY(!modem.Send_PDU_SMS(0, QStringLiteral("+12345"), QStringLiteral("abc"), QString(), false, false));
    QCOMPARE(modem.lastSubmitOutcome(), SubmitOutcome::LineFailure);
    QCOMPARE(modem.lastSubmitAnswer(), QStringLiteral("no prompt"));
    char written[256] = {};
    const ssize_t size = ::read(line.master, written, sizeof written - 1);
    QVERIFY(size > 0);
    const QByteArray bytes(written, int(size));
    // The PDU for this number and text begins with 0011, as pduIsWrittenAsEncoded shows. Finding
    // no such digits among the bytes proves that the data was held back, not merely that the call
    // failed.
    QVERIFY(!bytes.contains("0011"));
    QVERIFY(bytes.contains("\x1b\rAT+CMGF?"));
    modem.closePort();
}

void TestModemDialogues::connectionCheck_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<bool>("rejectAt");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("lastResponse");

    QTest::newRow("ok") << false << false << true << "OK";
    // An echoing phone first returns the command up to its CR, "AT\r", and then "\r\nOK\r\n".
    // Joined, and with the line end at the end removed, that gives two CRs in a row before the LF.
    QTest::newRow("echo then ok") << true << false << true << "AT\r\r\nOK";
    // An ERROR is an answer too: the check returns false, but the text is kept in m_sLastResponse
    // so a caller can show it.
    QTest::newRow("error") << false << true << false << "ERROR";
}

void TestModemDialogues::connectionCheck()
{
    QFETCH(bool, echo);
    QFETCH(bool, rejectAt);
    QFETCH(bool, answers);
    QFETCH(QString, lastResponse);
    ModemOnPhone fixture(profileWith([&](VirtualPhoneProfile &p) {
        p.echo = echo;
        p.rejectAt = rejectAt;
    }));
    QVERIFY(fixture.ready());
    QCOMPARE(fixture.modem.Check_Connection(0), answers);
    QCOMPARE(fixture.modem.m_sLastResponse(), lastResponse);
}

void TestModemDialogues::modeChoice_data()
{
    QTest::addColumn<QString>("modes");
    // The result is 1 for PDU mode, 2 for text mode and 0 when the phone offers neither. In the
    // phone's own list the numbers are different: 0 is PDU and 1 is text, so "(0)" gives 1 and
    // "(1)" gives 2.
    QTest::addColumn<int>("choice");
    QTest::newRow("both") << "(0,1)" << 1;
    QTest::newRow("range") << "(0-1)" << 1;
    QTest::newRow("pdu only") << "(0)" << 1;
    QTest::newRow("text only") << "(1)" << 2;
    // A phone that says OK without naming its modes is taken to know PDU mode, the choice also
    // made when both are listed. Only the ERROR row gives 0.
    QTest::newRow("ok alone") << "" << 1;
    QTest::newRow("error") << "ERROR" << 0;
}

void TestModemDialogues::modeChoice()
{
    QFETCH(QString, modes);
    QFETCH(int, choice);
    ModemOnPhone fixture(profileWith([&](VirtualPhoneProfile &p) {
        p.cmgfModes = modes;
        p.echo = false;
    }));
    QVERIFY(fixture.ready());
    QCOMPARE(fixture.modem.PDU_or_Text_SMS(0), choice);
}

void TestModemDialogues::prepareOperations()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    // The command log grows for the life of the phone, so its size is noted before a step, and
    // commandsSince(mark) then gives what that step alone sent.
    qsizetype mark = fixture.phone->commandLog().size();
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    // The order is part of the check: the line is tried first, then the message service is
    // selected, and the mode is set last. The text mode variant differs only in the last command.
    QCOMPARE(fixture.commandsSince(mark), QStringList({"AT", "AT+CSMS=0", "AT+CMGF=0"}));
    mark = fixture.phone->commandLog().size();
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    QCOMPARE(fixture.commandsSince(mark), QStringList({"AT", "AT+CSMS=0", "AT+CMGF=1"}));
    QVERIFY(fixture.modem.Check_Msg_Sending_Supported(0));
    QVERIFY(fixture.modem.More_SMS_Comnd(0));
}

// A phone left in text mode would refuse every PDU (or send its digits as
// text): the mode is set whatever the service selection's answer, and only a
// refused mode fails the preparation.
void TestModemDialogues::prepareSetsTheModeWhateverTheServiceAnswer()
{
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) { p.rejectCsms = true; }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    // The last two log entries are compared, so the refused AT+CSMS=0 must be followed directly by
    // the mode command. A preparation that stopped at the refusal would end on AT+CSMS=0.
    QCOMPARE(fixture.phone->commandLog().mid(fixture.phone->commandLog().size() - 2),
             QStringList({"AT+CSMS=0", "AT+CMGF=0"}));
    QVERIFY(fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("in pdu"), QString(), false, false));
    QCOMPARE(fixture.phone->messages().first().mode, QStringLiteral("pdu"));

    // The opposite case: a phone that offers only text mode refuses AT+CMGF=0, and that refusal
    // does fail the preparation, while text mode on the same phone succeeds.
    ModemOnPhone textOnly(profileWith([](VirtualPhoneProfile &p) { p.cmgfModes = QStringLiteral("(1)"); }));
    QVERIFY(textOnly.ready());
    QVERIFY(!textOnly.modem.Prepare_Modem_For_PDU_SMS(0));
    QVERIFY(textOnly.modem.Prepare_Modem_For_Text_SMS(0));
}

// With a 5-second read timeout, a read that waited for silence would
// make these seven exchanges last at least 35 seconds.
void TestModemDialogues::readEndsOnTheFinalResultCode()
{
    ModemOnPhone fixture({}, 5.0);
    QVERIFY(fixture.ready());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(fixture.modem.Check_Connection(0));
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    QVERIFY(fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("hello"), QString(), false, false));
    // The limit equals one read timeout. If even one of the reads waited for silence in place of
    // stopping at its result code, the total would pass 5000 ms and the test would fail.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

void TestModemDialogues::submissionReachesThePhone_data()
{
    QTest::addColumn<bool>("pduMode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QStringList>("received"); // the texts a receiving phone shows, in order
    // The submissions counted are the ones the phone accepts. They can outnumber the messages
    // shown: a long PDU message is two submissions and one received text.
    QTest::addColumn<int>("submissions");

    // One character more than a single SMS holds, 160 septets for 7-bit text and 70 units for UCS2
    // on the next line, so these are the shortest texts that need a second part.
    const QString longText = repeated("a", 161);
    const QString cyrillic = repeated("Ж", 71);
    for (const bool pdu : {true, false}) {
        const char *mode = pdu ? "pdu" : "text";
        QTest::addRow("%s short", mode) << pdu << QStringLiteral("hello") << false << false
                                        << QStringList {"hello"} << 1;
        QTest::addRow("%s flash", mode) << pdu << QStringLiteral("flash") << true << false
                                        << QStringList {"flash"} << 1;
        QTest::addRow("%s ucs2 short", mode) << pdu << QStringLiteral("Привет €") << false << true
                                             << QStringList {"Привет €"} << 1;
        QTest::addRow("%s ucs2 flash", mode) << pdu << QStringLiteral("Ж") << true << true
                                             << QStringList {"Ж"} << 1;
    }
    // An echoing phone sends the text back first: a line of it that reads like
    // a result code is not the phone's answer.
    QTest::newRow("text echoed line OK") << false << QStringLiteral("Fine\nOK\nsee you") << false << false
                                         << QStringList {"Fine\nOK\nsee you"} << 1;
    QTest::newRow("text echoed line ERROR") << false << QStringLiteral("Status:\nERROR\nfixed") << false << false
                                            << QStringList {"Status:\nERROR\nfixed"} << 1;
    // PDU mode joins the parts into one message; text mode sends separate ones.
    QTest::newRow("pdu long") << true << longText << false << false << QStringList {longText} << 2;
    QTest::newRow("pdu ucs2 long") << true << cyrillic << false << true << QStringList {cyrillic} << 2;
    // Text mode cuts at the full 160 characters, leaving one character for the second message. It
    // adds no header that would take up room, so the receiving phone gets two independent texts.
    QTest::newRow("text long") << false << longText << false << false
                               << QStringList {longText.left(160), longText.mid(160)} << 2;
    QTest::newRow("text ucs2 long") << false << cyrillic << false << true
                                    << QStringList {cyrillic.left(70), cyrillic.mid(70)} << 2;
    // A piece never ends inside a surrogate pair: the emoji opens the second message.
    const QString emojiAtCut = repeated("Ж", 69) + QStringLiteral("\U0001F600y");
    // The text has 69 units, a surrogate pair and a y, 72 in all. A cut at 70 would fall between
    // the halves of the pair, so the first piece stops at 69 and the second takes the remaining
    // three units.
    QTest::newRow("text ucs2 long, pair at the cut") << false << emojiAtCut << false << true
                                                     << QStringList {emojiAtCut.left(69), emojiAtCut.mid(69)} << 2;
}

void TestModemDialogues::submissionReachesThePhone()
{
    QFETCH(bool, pduMode);
    QFETCH(QString, message);
    QFETCH(bool, flash);
    QFETCH(bool, unicode);
    QFETCH(QStringList, received);
    QFETCH(int, submissions);

    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(pduMode ? fixture.modem.Prepare_Modem_For_PDU_SMS(0) : fixture.modem.Prepare_Modem_For_Text_SMS(0));
    const bool sent = pduMode ? fixture.modem.Send_PDU_SMS(0, kNumber, message, QString(), flash, unicode)
                              : fixture.modem.Send_Text_SMS(0, kNumber, message, QString(), flash, unicode);
    QVERIFY(sent);
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Sent);
    // The answer to the end of the (last) message has been read, also for UCS2 text.
    QVERIFY(fixture.modem.m_sLastResponse().contains(QLatin1String("+CMGS")));

    // Counted apart from the messages: a long PDU text gives 2 submissions and 1 message, while
    // the same text in text mode gives 2 and 2.
    QCOMPARE(fixture.phone->submissions().size(), submissions);
    const QList<corvane::ReceivedMessage> messages = fixture.phone->messages();
    QCOMPARE(messages.size(), received.size());
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const corvane::ReceivedMessage &m = messages.at(i);
        QCOMPARE(m.text, received.at(i));
        QCOMPARE(m.destination, kNumber);
        QCOMPARE(m.mode, QString::fromLatin1(pduMode ? "pdu" : "text"));
        QCOMPARE(m.coding, QString::fromLatin1(unicode ? "ucs2" : "7bit"));
        // Flash texts must arrive as message class 0. The value -1 stands for no class at all,
        // which is not the same as any class a sender could name.
        QCOMPARE(m.messageClass, flash ? 0 : -1);
    }
}

void TestModemDialogues::pduIsWrittenAsEncoded()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    const qsizetype mark = fixture.phone->commandLog().size();
    QVERIFY(fixture.modem.Send_PDU_SMS(0, QStringLiteral("+12345"), QStringLiteral("abc"), QString(), false, false));
    // The count leaves out the first octet of the data, the service centre field. The string on
    // the next line has 30 hexadecimal digits, so 15 octets, and 15 less that one is 14. With a
    // wrong count a phone waits for more data or refuses the PDU.
    QCOMPARE(fixture.commandsSince(mark), QStringList {"AT+CMGS=14"});
    // The leading 00 means that no service centre is given and the phone's own is used. The digits
    // of 12345 stand in swapped pairs as 2143F5, with F filling the odd place, and 61F118 is "abc"
    // packed at seven bits a character.
    QCOMPARE(fixture.phone->submissions().first().data, QStringLiteral("00110005912143F50000FF0361F118"));
}

void TestModemDialogues::textModeCharacterSetChoice_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QStringList>("settings"); // the set chosen, then the one in force before
    QTest::addColumn<QString>("data");
    // HEX is taken before UCS2 when both are listed. The data is the same in all three rows: H is
    // 0048, i is 0069 and the euro sign is 20AC. The first set listed is the one in force, so IRA
    // is what must be put back.
    QTest::newRow("hex listed") << QStringList {"IRA", "UCS2", "HEX"}
                                << QStringList {"AT+CSCS=\"HEX\"", "AT+CSCS=\"IRA\""} << "0048006920AC";
    QTest::newRow("ucs2 only") << QStringList {"GSM", "UCS2"}
                               << QStringList {"AT+CSCS=\"UCS2\"", "AT+CSCS=\"GSM\""} << "0048006920AC";
    // A UCS2 body is hexadecimal in every set; UTF-8 bytes would arrive as junk.
    QTest::newRow("neither") << QStringList {"IRA", "GSM"} << QStringList() << "0048006920AC";
}

void TestModemDialogues::textModeCharacterSetChoice()
{
    QFETCH(QStringList, sets);
    QFETCH(QStringList, settings);
    QFETCH(QString, data);
    ModemOnPhone fixture(profileWith([&](VirtualPhoneProfile &p) { p.characterSets = sets; }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    const qsizetype mark = fixture.phone->commandLog().size();
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("Hi€"), QString(), false, true));
    const QStringList commands = fixture.commandsSince(mark);
    // For a Unicode message the phone is asked for its sets before anything else is sent, as the
    // choice of set depends on the answer.
    QCOMPARE(commands.first(), QStringLiteral("AT+CSCS=?"));
    // The filter includes the opening quote, so it catches only commands that set a character set.
    // The queries AT+CSCS=? and AT+CSCS? do not match.
    QCOMPARE(commands.filter(QStringLiteral("AT+CSCS=\"")), settings);
    QCOMPARE(fixture.phone->submissions().size(), 1);
    QCOMPARE(fixture.phone->submissions().first().data, data);
    QCOMPARE(fixture.phone->messages().first().text, QStringLiteral("Hi€"));
}

void TestModemDialogues::textModeServiceCentreComesFirst()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    const qsizetype mark = fixture.phone->commandLog().size();
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("hi"), QStringLiteral("+4479"), false, false));
    // The centre is set before the message and its type follows the number: 145 with a leading
    // plus sign, and 129 for the same kind of number without it further down.
    QCOMPARE(fixture.commandsSince(mark).first(), QStringLiteral("AT+CSCA=\"+4479\",145"));
    QCOMPARE(fixture.phone->messages().first().serviceCentre, QStringLiteral("+4479"));
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("hi"), QStringLiteral("4479"), false, false));
    QVERIFY(fixture.phone->commandLog().contains(QStringLiteral("AT+CSCA=\"4479\",129")));
}

// A 7-bit message after a UCS2 one would otherwise be read as hexadecimal.
void TestModemDialogues::textModeLeavesTheCharacterSetAsFound()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("Ж1"), QString(), false, true));
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("plain"), QString(), false, false));
    QCOMPARE(fixture.phone->messages().size(), 2);
    QCOMPARE(fixture.phone->messages().at(0).text, QStringLiteral("Ж1"));
    QCOMPARE(fixture.phone->messages().at(1).text, QStringLiteral("plain"));
    // Asks the phone itself which set is in force. The two messages arriving correctly could also
    // come from a set chosen anew for each one; this shows that the set found at the start was
    // really put back.
    QVERIFY(fixture.modem.Write_Command(0, "AT+CSCS?\r\n"));
    QVERIFY(fixture.modem.Read_Command(0, "\r\nOK\r\n"));
    QVERIFY(fixture.modem.m_sLastResponse().contains(QLatin1String("+CSCS: \"IRA\"")));
}

// Ctrl-Z would end the message after "ab" and run the rest as a command line;
// neither it nor ESC is a GSM character, so both go as "?".
void TestModemDialogues::textModeNeverWritesControlCharacters()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    const qsizetype mark = fixture.phone->commandLog().size();
    // The literal is split after \x1a and \x1b because a hexadecimal escape runs on over every hex
    // digit that follows. Unsplit, the A of AT and the cd at the end would become part of the
    // character code.
    const QString message = QStringLiteral("ab\x1a" "AT+CMGF=0\r\x1b" "cd");
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, message, QString(), false, false));
    QCOMPARE(fixture.phone->messages().size(), 1);
    // CR is a GSM character and passes unchanged, while the two control characters around the
    // inner command arrive as question marks. The inner command is thus plain message text.
    QCOMPARE(fixture.phone->messages().first().text, QStringLiteral("ab?AT+CMGF=0\r?cd"));
    QVERIFY(!fixture.commandsSince(mark).contains(QStringLiteral("AT+CMGF=0")));
}

void TestModemDialogues::sevenBitTextArrivesAsTyped_data()
{
    QTest::addColumn<QStringList>("sets"); // the first is in force
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("chosen");   // the set the message went in; "" none, "-" refused
    QTest::addColumn<QString>("refusal");

    // GSM comes first in this list and so is the set in force. IRA, UCS2 or HEX must therefore be
    // chosen with a command, and GSM put back afterwards.
    const QStringList all {"GSM", "IRA", "UCS2", "HEX"};
    // The @, the dollar sign and the underscore have other codes in the GSM alphabet than in
    // ASCII, so a text written in the wrong set would show here, although its letters would arrive
    // intact.
    const QString ascii = QStringLiteral("Mail a@b.com, pay $5 to my_acct");
    const QString extension = QStringLiteral("[ ] { } ~ ^ \\ | \u20AC");
    const QString accented = QStringLiteral("Gr\u00FC\u00DFe \u00E0 \u00E9\u00E8 \u00C5\u00F1");
    QTest::newRow("ascii in IRA") << all << ascii << "IRA" << QString();
    QTest::newRow("extension through UCS2") << all << extension << "UCS2" << QString();
    QTest::newRow("accents through UCS2") << all << accented << "UCS2" << QString();
    // UCS2 is preferred for such 7-bit text when both are offered, as the rows above show. HEX is
    // taken when UCS2 is missing.
    QTest::newRow("extension through HEX") << QStringList {"GSM", "HEX"} << extension << "HEX" << QString();
    // With nothing better offered, the text goes in the phone's own GSM codes and no set is
    // changed. That works for the dollar sign, the underscore and the accent, but not for the
    // characters in the two refused rows below.
    QTest::newRow("GSM codes, nothing else offered") << QStringList {"GSM"} << QStringLiteral("pay $5 to my_acct, \u00E9")
                                                     << "" << QString();
    // A phone reading text line by line would keep only the CR.
    QTest::newRow("line ends through UCS2") << all << QStringLiteral("one\r\ntwo\nthree\rfour") << "UCS2" << QString();
    // IRA is already in force here, so no set has to be chosen or put back, and the expected list
    // of commands is empty.
    QTest::newRow("lone line ends in IRA") << QStringList {"IRA", "GSM"} << QStringLiteral("one\ntwo\rthree") << "" << QString();
    // In the phone's own set an escape or an @ (0x00) would end or cut the
    // data; the advice is what this phone can do (Unicode goes as hex in any set).
    QTest::newRow("extension in GSM is refused") << QStringList {"GSM"} << QStringLiteral("a [b] [")  << "-"
        << QStringLiteral("this phone cannot take \"[\", \"]\" in 7-bit text; send the message as Unicode");
    QTest::newRow("@ in GSM is refused") << QStringList {"GSM"} << QStringLiteral("a@b") << "-"
        << QStringLiteral("this phone cannot take \"@\" in 7-bit text; send the message as Unicode");
}

// The phone reads the data in its character set: the text must be given in
// a set it was told, or "@" arrives as "\u00A1" and every accent as two junk characters.
void TestModemDialogues::sevenBitTextArrivesAsTyped()
{
    QFETCH(QStringList, sets);
    QFETCH(QString, message);
    QFETCH(QString, chosen);
    QFETCH(QString, refusal);
    ModemOnPhone fixture(profileWith([&](VirtualPhoneProfile &p) {
        p.characterSets = sets;
        // Makes the phone translate the data from the set it was told. Without this the virtual
        // phone would not show a text that was written in another set than the one chosen.
        p.readsDataInCharacterSet = true;
    }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    const qsizetype mark = fixture.phone->commandLog().size();
    const bool sent = fixture.modem.Send_Text_SMS(0, kNumber, message, QString(), false, false);
    const QStringList settings = fixture.commandsSince(mark).filter(QStringLiteral("AT+CSCS=\""));
    // A refusal is decided before the phone is touched: no submission, and no change of character
    // set that would have to be undone.
    if (chosen == QLatin1String("-")) {
        QVERIFY(!sent);
        QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Rejected);
        QCOMPARE(fixture.modem.lastSubmitAnswer(), refusal);
        QVERIFY(fixture.phone->submissions().isEmpty());
        QVERIFY(settings.isEmpty());
        return;
    }
    QVERIFY(sent);
    QCOMPARE(fixture.phone->messages().size(), 1);
    QCOMPARE(fixture.phone->messages().first().text, message);
    // The character set is only the way the text travels to the phone. Even when it goes through
    // UCS2 or HEX, the message is still sent with 7-bit coding and keeps the 160-character limit.
    QCOMPARE(fixture.phone->messages().first().coding, QStringLiteral("7bit"));
    // The set is chosen for the message and the phone's own put back.
    const QStringList expected = chosen.isEmpty()
        ? QStringList()
        : QStringList {QStringLiteral("AT+CSCS=\"%1\"").arg(chosen), QStringLiteral("AT+CSCS=\"%1\"").arg(sets.first())};
    QCOMPARE(settings, expected);
}

// Each piece of a long text-mode message is one SMS: 160 septets at most,
// an extension character counting two. The character set is the message's,
// not the first piece's: the accent comes in the second.
void TestModemDialogues::textModePiecesCountSeptets()
{
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) {
        p.characterSets = {"GSM", "IRA", "UCS2"};
        p.readsDataInCharacterSet = true;
    }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    // The 90 brackets take two septets each, 180 in all, and the accent one more. Counted as
    // characters, the text has just 91 and would seem to fit in one SMS.
    const QString message = repeated("[", 90) + QStringLiteral("\u00E9"); // 181 septets
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, message, QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitParts(), 2);
    QCOMPARE(fixture.modem.lastSubmitPartsConfirmed(), 2);
    const QList<corvane::ReceivedMessage> messages = fixture.phone->messages();
    QCOMPARE(messages.size(), 2);
    // The first piece holds 80 brackets, exactly 160 septets. The other ten and the accent make 21
    // septets for the second piece.
    QCOMPARE(messages.at(0).text, message.left(80));
    QCOMPARE(messages.at(1).text, message.mid(80));
}

void TestModemDialogues::ucs2SetCarriesTheNumberToo_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unicode") << true << QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442");
    QTest::newRow("7-bit through UCS2") << false << QStringLiteral("Gr\u00FC\u00DFe");
}

// A phone that reads its parameters in its character set (common in cheap
// modules) refuses a plain number while the set is UCS2.
void TestModemDialogues::ucs2SetCarriesTheNumberToo()
{
    QFETCH(bool, unicode);
    QFETCH(QString, message);
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) {
        p.characterSets = {"GSM", "UCS2"};
        p.readsDataInCharacterSet = true;
        p.parametersInCharacterSet = true;
    }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    QVERIFY2(fixture.modem.Send_Text_SMS(0, kNumber, message, QString(), false, unicode),
             qPrintable(fixture.modem.lastSubmitAnswer()));
    // Each of the 13 characters is written as four digits, the plus sign as 002B and a 4 as 0034.
    // The type stays 145, taken from the number itself and not from its hexadecimal form.
    QVERIFY(fixture.phone->commandLog().contains(QStringLiteral("AT+CMGS=\"002B003400340037003700300030003900300030003000300031\",145")));
    QCOMPARE(fixture.phone->messages().size(), 1);
    QCOMPARE(fixture.phone->messages().first().destination, kNumber);
    QCOMPARE(fixture.phone->messages().first().text, message);
}

void TestModemDialogues::unicodeOnEveryTextPhone_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("number"); // AT+CMGS's number as the set in force writes it
    // While the set is HEX a character of the number takes two digits, so "+44" becomes 2B3434.
    // That is why this form differs from the UCS2 row, where the same character takes four.
    const QString number = kNumber.toLatin1().toHex().toUpper();
    QTest::newRow("IRA, GSM, UCS2, HEX, strict numbers") << QStringList {"IRA", "GSM", "UCS2", "HEX"} << number;
    QTest::newRow("UCS2, strict numbers") << QStringList {"GSM", "UCS2"}
                                          << QStringLiteral("002B003400340037003700300030003900300030003000300031");
    // Neither UCS2 nor HEX is offered, so no set is changed and the number goes in plain form.
    // Only the body is hexadecimal.
    QTest::newRow("GSM only") << QStringList {"GSM"} << kNumber;
    QTest::newRow("no set named") << QStringList() << kNumber;
}

// Every text phone takes a UCS2 body as hex octets: Unicode arrives as typed
// in one piece and in several, whatever sets the phone offers.
void TestModemDialogues::unicodeOnEveryTextPhone()
{
    QFETCH(QStringList, sets);
    QFETCH(QString, number);
    ModemOnPhone fixture(profileWith([&](VirtualPhoneProfile &p) {
        p.characterSets = sets;
        p.readsDataInCharacterSet = true;
        p.parametersInCharacterSet = true;
    }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    // One short text with the cases that could go wrong: Cyrillic, the euro sign, GSM extension
    // characters, a surrogate pair and a CR LF, which must arrive unchanged.
    const QString shortText = QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442 \u20AC[~] \U0001F600\r\nok");
    const QString longText = repeated("\u00FC\u03BB", 40); // 80 units: two pieces
    for (const QString &message : {shortText, longText}) {
        // Both texts go through the same phone, so the messages are counted from here. The pieces
        // that arrive after this point are joined and compared with the one text just sent.
        const qsizetype before = fixture.phone->messages().size();
        QVERIFY2(fixture.modem.Send_Text_SMS(0, kNumber, message, QString(), false, true),
                 qPrintable(fixture.modem.lastSubmitAnswer()));
        QString arrived;
        for (qsizetype i = before; i < fixture.phone->messages().size(); ++i) {
            QCOMPARE(fixture.phone->messages().at(i).coding, QStringLiteral("ucs2"));
            QCOMPARE(fixture.phone->messages().at(i).destination, kNumber);
            arrived += fixture.phone->messages().at(i).text;
        }
        QCOMPARE(arrived, message);
        QCOMPARE(fixture.phone->messages().size() - before, message == longText ? 2 : 1);
    }
    QVERIFY(fixture.phone->commandLog().contains(QStringLiteral("AT+CMGS=\"%1\",145").arg(number)));
}

// Only a phone that refuses the UCS2 coding scheme refuses the row; the
// 7-bit advice then no longer names Unicode.
void TestModemDialogues::phoneRefusingUnicodeTextIsTold()
{
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) {
        p.characterSets = {"GSM"};
        p.readsDataInCharacterSet = true;
        p.refusesUnicodeText = true;
    }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    QVERIFY(!fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("\u041F\u0440\u0438"), QString(), false, true));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Rejected);
    QCOMPARE(fixture.modem.lastSubmitAnswer(), QStringLiteral("This phone cannot send Unicode messages in text mode."));
    QVERIFY(fixture.phone->submissions().isEmpty());
    // These characters cannot go in the phone's GSM set either. Compare the advice with the
    // refused rows of sevenBitTextArrivesAsTyped, where the same kind of text is told to go as
    // Unicode.
    QVERIFY(!fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("a [b]"), QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitAnswer(),
             QStringLiteral("this phone cannot take \"[\", \"]\" in 7-bit text; leave them out"));
    // The phone is still in step: plain 7-bit text goes.
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("plain"), QString(), false, false));
    // The phone has just the last text: neither refused message reached it, in whole or in part.
    QCOMPARE(fixture.phone->messages().size(), 1);
}

// The phone is given the text in the language's tables, named in the header,
// and a long one in parts that each name them.
void TestModemDialogues::languageTablesInPduMode()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    fixture.modem.setLanguageTables(corvane::gsm::NationalLanguage::Turkish);
    const QString shortText = QStringLiteral("\u015Eimdi \u0130stanbul'da \u00E7ok g\u00FCzel");
    // The short text has 27 characters, so six copies make 162, more than one SMS can hold even
    // without a header.
    const QString longText = shortText.repeated(6);
    for (const QString &message : {shortText, longText}) {
        QVERIFY(fixture.modem.Send_PDU_SMS(0, kNumber, message, QString(), false, false));
        QCOMPARE(fixture.phone->messages().last().text, message);
        QCOMPARE(fixture.phone->messages().last().coding, QStringLiteral("7bit"));
    }
    QCOMPARE(fixture.modem.lastSubmitParts(), 2);
    // One submission for the short text and two for the long one. The loop below then looks for
    // the same header bytes in all three, so a later part without them fails too.
    QCOMPARE(fixture.phone->submissions().size(), 3);
    for (const corvane::ReceivedMessage &part : fixture.phone->submissions())
        QVERIFY2(part.data.contains(QLatin1String("250101")), qPrintable(part.data));
}

void TestModemDialogues::forecastsTextMode_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QStringList>("messages");
    // Long messages, fewest and most pieces, then 1 when line ends change, 2
    // when the (Turkish) tables go unused.
    QTest::addColumn<QList<int>>("forecast");
    const QStringList all {"IRA", "GSM", "UCS2", "HEX"};
    // In 7-bit text these take 1, 2, 3 and 0 further pieces: two rows are long, with 2 pieces at
    // least and 3 at most. As Unicode, at 70 units a piece, 100, 200 and 400 units need 2, 3 and
    // 6, so three rows are long. The empty row does not count as long in either case.
    const QStringList mixed {QString(100, u'a'), QString(200, u'a'), QString(400, u'a'), QString()};
    QTest::newRow("7-bit lengths") << all << false << mixed << QList<int>{2, 2, 3, 0};
    QTest::newRow("unicode lengths") << all << true << mixed << QList<int>{3, 2, 6, 0};
    QTest::newRow("one length") << all << false << QStringList{QString(161, u'x'), QString(170, u'y')} << QList<int>{2, 2, 2, 0};
    // With no long message the fewest and the most pieces are both 0, not 1, so a caller can tell
    // that nothing is split.
    QTest::newRow("CR LF kept through UCS2") << all << false << QStringList{"a\r\nb"} << QList<int>{0, 0, 0, 0};
    QTest::newRow("CR LF on a line-by-line phone") << QStringList {"IRA", "GSM"} << false << QStringList{"a\r\nb"}
                                                   << QList<int>{0, 0, 0, 1};
    QTest::newRow("lone LF on a line-by-line phone") << QStringList {"IRA", "GSM"} << false << QStringList{"a\nb"}
                                                     << QList<int>{0, 0, 0, 0};
    QTest::newRow("language tables unused") << all << false << QStringList{"\u015Eimdi"} << QList<int>{0, 0, 0, 2};
    QTest::newRow("unicode keeps CR LF") << QStringList {"IRA", "GSM"} << true << QStringList{"a\r\nb"}
                                         << QList<int>{0, 0, 0, 0};
}

void TestModemDialogues::forecastsTextMode()
{
    QFETCH(QStringList, sets);
    QFETCH(bool, unicode);
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, forecast);
    ModemOnPhone fixture(profileWith([&](VirtualPhoneProfile &p) { p.characterSets = sets; }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    QList<QPair<QString, QString>> rows;
    for (const QString &message : messages)
        rows.append({kNumber, message});
    // The tables are chosen in every row, but the flag is expected only where the text has a
    // letter that needs them. Choosing a language alone must not raise the warning.
    fixture.modem.setLanguageTables(corvane::gsm::NationalLanguage::Turkish);
    const MFCSMS::TextModeForecast got = fixture.modem.forecastTextMode(rows, QString(), false, unicode);
    // Packs both warnings into one number so that a row needs a single list: 1 for changed line
    // ends, 2 for unused tables and 3 for both.
    const int flags = (got.lineEndsChange ? 1 : 0) | (got.tablesUnused ? 2 : 0);
    // The extra parentheses keep the commas of the list from being read as separators between the
    // macro's arguments.
    QCOMPARE((QList<int>{got.longMessages, got.fewestPieces, got.mostPieces, flags}), forecast);
    if (forecast.at(3) == 1) {
        // What the forecast says is what the phone does.
        QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, messages.first(), QString(), false, unicode));
        QCOMPARE(fixture.phone->messages().first().text, QStringLiteral("a\rb"));
    }
}

void TestModemDialogues::blankTextMessageIsSent_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::newRow("7-bit") << false;
    QTest::newRow("unicode") << true;
}

// As in PDU mode, a blank row goes as an empty message: Ctrl-Z alone.
void TestModemDialogues::blankTextMessageIsSent()
{
    QFETCH(bool, unicode);
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, QString(), QString(), false, unicode));
    QCOMPARE(fixture.phone->messages().size(), 1);
    QCOMPARE(fixture.phone->messages().first().text, QString());
    // The phone is back at its command line, not at the prompt.
    QVERIFY(fixture.modem.Check_Connection(0));
    // The echoed AT shows that the phone took the line as a command. Had it still been at the
    // prompt, it would have kept these letters as message text and given no OK.
    QCOMPARE(fixture.modem.m_sLastResponse(), QStringLiteral("AT\r\r\nOK"));
}

void TestModemDialogues::refusedPromptLeavesTheLineInStep_data()
{
    QTest::addColumn<bool>("pduMode");
    QTest::newRow("pdu") << true;
    QTest::newRow("text") << false;
}

// AT+CMGS answered ERROR is a final answer: no ESC (which the phone would
// read into its next command line), no resynchronisation, and the phone's own
// line, not the echo of the command, is the answer shown.
void TestModemDialogues::refusedPromptLeavesTheLineInStep()
{
    QFETCH(bool, pduMode);
    // The first AT+CMGS is answered with ERROR and the later ones as usual, so the same line shows
    // both the refusal and whether it is still usable afterwards.
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) { p.refusePrompts = {1}; }));
    QVERIFY(fixture.ready());
    QVERIFY(pduMode ? fixture.modem.Prepare_Modem_For_PDU_SMS(0) : fixture.modem.Prepare_Modem_For_Text_SMS(0));
    const qsizetype mark = fixture.phone->commandLog().size();
    const auto send = [&](const QString &text) {
        return pduMode ? fixture.modem.Send_PDU_SMS(0, kNumber, text, QString(), false, false)
                       : fixture.modem.Send_Text_SMS(0, kNumber, text, QString(), false, false);
    };
    QVERIFY(!send(QStringLiteral("one")));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Rejected);
    QCOMPARE(fixture.modem.lastSubmitAnswer(), QStringLiteral("ERROR"));
    QVERIFY(send(QStringLiteral("two")));
    QVERIFY(send(QStringLiteral("three")));
    const QStringList commands = fixture.commandsSince(mark);
    QVERIFY2(commands.filter(QChar(0x1b)).isEmpty(), qPrintable(commands.join(QLatin1Char('|'))));
    // contains looks for the whole string, so this finds a bare AT and not the other commands that
    // begin with it.
    QVERIFY(!commands.contains(QStringLiteral("AT")));
    QCOMPARE(commands.filter(QStringLiteral("AT+CMGS=")).size(), 3);
    QCOMPARE(fixture.phone->messages().size(), 2);
}

// A phone that answers the resynchronising probe with ERROR is tried twice,
// not before every later command.
void TestModemDialogues::failedResynchronisationIsNotRepeatedForEver()
{
    // Two faults together: the phone says nothing after the message, which puts the line out of
    // step, and it answers the probe AT+CMGF? with ERROR, so bringing it back in step cannot
    // succeed.
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) {
        p.errorQueries = {"+CMGF"};
        p.silentAfterMessageEnd = true;
    }), 0.3);
    QVERIFY(fixture.ready());
    fixture.modem.setSubmissionAnswerTimeout(300);
    QVERIFY(!fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("hi"), QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Unconfirmed);
    const qsizetype mark = fixture.phone->commandLog().size();
    for (int i = 0; i < 4; ++i) {
        QVERIFY(fixture.modem.Write_Command(0, "AT+CSQ\r\n"));
        QVERIFY(fixture.modem.Read_Command(0, "\r\nOK\r\n"));
    }
    const QStringList commands = fixture.commandsSince(mark);
    QCOMPARE(commands.filter(QStringLiteral("AT+CSQ")).size(), 4);
    // Four commands follow the lost answer, and all four are sent and answered, but the probe
    // appears twice and not four times: after the second failure the modem goes on without it.
    QCOMPARE(commands.count(QStringLiteral("AT+CMGF?")), 2);
}

void TestModemDialogues::failedSubmissionsTellWhy_data()
{
    QTest::addColumn<bool>("pduMode");
    QTest::addColumn<int>("failure"); // 0 refused, 1 hang-up, 2 silent after the message
    QTest::addColumn<SubmitOutcome>("outcome");
    for (const bool pdu : {true, false}) {
        const char *mode = pdu ? "pdu" : "text";
        QTest::addRow("%s refused", mode) << pdu << 0 << SubmitOutcome::Rejected;
        // Handed over, then nothing: the phone may well have sent it.
        QTest::addRow("%s hang-up", mode) << pdu << 1 << SubmitOutcome::Unconfirmed;
        QTest::addRow("%s no answer", mode) << pdu << 2 << SubmitOutcome::Unconfirmed;
    }
}

void TestModemDialogues::failedSubmissionsTellWhy()
{
    QFETCH(bool, pduMode);
    QFETCH(int, failure);
    QFETCH(SubmitOutcome, outcome);
    ModemOnPhone fixture(profileWith([&](VirtualPhoneProfile &p) {
        if (failure == 0)
            p.refuseSubmissions = {1};
        else if (failure == 1)
            p.hangUpAfter = 1;
        else
            p.silentAfterMessageEnd = true;
    }));
    QVERIFY(fixture.ready());
    // Keeps the rows in which no answer comes short; the wait for a submission's answer has a
    // limit of its own, separate from the read timeout.
    fixture.modem.setSubmissionAnswerTimeout(300);
    QVERIFY(pduMode ? fixture.modem.Prepare_Modem_For_PDU_SMS(0) : fixture.modem.Prepare_Modem_For_Text_SMS(0));
    const bool sent = pduMode ? fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("hi"), QString(), false, false)
                              : fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("hi"), QString(), false, false);
    QVERIFY(!sent);
    QCOMPARE(fixture.modem.lastSubmitOutcome(), outcome);
    if (failure == 0)
        QVERIFY(fixture.modem.m_sLastResponse().contains(QLatin1String("+CMS ERROR: 500")));
    // The phone has gone after hanging up, so there is no line left on which to check the
    // recovery.
    if (failure == 1)
        return;
    // After an answer that never came, the line is brought back in step (ESC
    // and CR, which the phone ignores as a line; drain; AT/OK) before the next
    // command; a refusal leaves it in step.
    const qsizetype mark = fixture.phone->commandLog().size();
    QVERIFY(fixture.modem.Check_Connection(0));
    // Without an answer, three entries are expected: ESC as a line of its own, since a CR follows
    // it, then the probe, then the command asked for. After a refusal, AT goes out directly.
    QCOMPARE(fixture.commandsSince(mark), failure == 2 ? QStringList({"\x1b", "AT+CMGF?", "AT"}) : QStringList({"AT"}));
    if (failure == 2)
        return; // this phone answers no message end at all
    const bool next = pduMode ? fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("next"), QString(), false, false)
                              : fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("next"), QString(), false, false);
    QVERIFY(next);
    QCOMPARE(fixture.phone->messages().last().text, QStringLiteral("next"));
}

void TestModemDialogues::rejectedPartEndsItsMessage()
{
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) { p.refuseSubmissions = {2}; }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    // In PDU mode a part of a long 7-bit message carries 153 characters, so 400 are cut into 153,
    // 153 and 94.
    const QString threeParts = repeated("b", 400);
    QVERIFY(!fixture.modem.Send_PDU_SMS(0, kNumber, threeParts, QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Rejected);
    // The prompt is asked for twice, for the accepted first part and the refused second. The third
    // part is not offered, since without the second the text could not be joined.
    QCOMPARE(fixture.phone->commandLog().filter(QStringLiteral("AT+CMGS=")).size(), 2);
    QVERIFY(fixture.phone->messages().isEmpty());
}

// Told before each part reaches the phone and after its answer, with the
// phone's message reference; a refused part ends the message there.
void TestModemDialogues::observerHearsOfEveryPart_data()
{
    QTest::addColumn<bool>("pdu");
    QTest::addColumn<bool>("unicode");
    QTest::newRow("PDU") << true << false;
    QTest::newRow("text, 7-bit") << false << false;
    QTest::newRow("text, UCS2") << false << true;
}

void TestModemDialogues::observerHearsOfEveryPart()
{
    QFETCH(bool, pdu);
    QFETCH(bool, unicode);
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) { p.refuseSubmissions = {3}; }));
    QVERIFY(fixture.ready());
    QVERIFY(pdu ? fixture.modem.Prepare_Modem_For_PDU_SMS(0) : fixture.modem.Prepare_Modem_For_Text_SMS(0));
    PartLog log;
    fixture.modem.setSubmissionObserver(&log);
    // The lengths give three parts in every row: 400 letters at 153 or 160 a part, and 150
    // Cyrillic letters at 70 a part.
    const QString text = repeated(unicode ? "\u0416" : "b", unicode ? 150 : 400);
    const bool sent = pdu ? fixture.modem.Send_PDU_SMS(0, kNumber, text, QString(), false, unicode)
                          : fixture.modem.Send_Text_SMS(0, kNumber, text, QString(), false, unicode);
    QVERIFY(!sent);
    const int parts = fixture.modem.lastSubmitParts();
    QCOMPARE(parts, 3);
    QCOMPARE(fixture.modem.lastSubmitPartsConfirmed(), 2);
    // The number after "sent" is the phone's reference for that part, counting up from 1 here. The
    // refused part has none and shows -1, and it is still reported, so an observer hears the end
    // of each part it was asked about.
    const QStringList expected{"submitting 1/3", "answered 1/3 sent 1", "submitting 2/3", "answered 2/3 sent 2",
                               "submitting 3/3", "answered 3/3 +CMS ERROR: 500 -1"};
    QCOMPARE(log.calls, expected);
    const int reference = fixture.modem.lastSubmitReference();
    // In PDU mode the three parts share one reference, the same the modem reports afterwards; it
    // is what lets a receiving phone join them. Text mode pieces are separate messages and have
    // -1.
    QCOMPARE(log.references, QList<int>(3, pdu ? reference : -1));
    if (pdu)
        QVERIFY(reference >= 0);
    // The log is declared after the fixture and so is destroyed before it. The pointer is taken
    // back so that the modem does not keep one to an object that no longer exists.
    fixture.modem.setSubmissionObserver(nullptr);
}

// Only the chosen parts go, with the reference, count and boundaries the
// first parts had, so a receiving phone joins them into the one message.
void TestModemDialogues::missingPartsCompleteTheMessage_data()
{
    QTest::addColumn<bool>("pdu");
    QTest::addColumn<bool>("unicode");
    QTest::newRow("PDU, 7-bit") << true << false;
    QTest::newRow("PDU, UCS2") << true << true;
    QTest::newRow("text, 7-bit") << false << false;
}

void TestModemDialogues::missingPartsCompleteTheMessage()
{
    QFETCH(bool, pdu);
    QFETCH(bool, unicode);
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) { p.refuseSubmissions = {2}; }));
    QVERIFY(fixture.ready());
    QVERIFY(pdu ? fixture.modem.Prepare_Modem_For_PDU_SMS(0) : fixture.modem.Prepare_Modem_For_Text_SMS(0));
    QString text;
    // Numbered words make each stretch of the text different, so a part that is repeated, left out
    // or cut elsewhere changes the joined text. As plain words this is 470 characters: four PDU
    // parts of 153, or three text pieces of 160.
    for (int i = 0; i < 60; ++i)
        text += (unicode ? QStringLiteral("\u0416 %1 ") : QStringLiteral("word %1 ")).arg(i);
    const auto send = [&](const QString &message) {
        return pdu ? fixture.modem.Send_PDU_SMS(0, kNumber, message, QString(), false, unicode)
                   : fixture.modem.Send_Text_SMS(0, kNumber, message, QString(), false, unicode);
    };
    QVERIFY(!send(text));
    QCOMPARE(fixture.modem.lastSubmitPartsConfirmed(), 1);
    const int parts = fixture.modem.lastSubmitParts();
    QVERIFY(parts >= 3);
    // Read before the next message goes out, since lastSubmitReference speaks of the latest
    // submission only.
    const int reference = fixture.modem.lastSubmitReference();
    QVERIFY(send(QStringLiteral("another message"))); // the reference counter moves on between the two

    QList<int> missing;
    for (int part = 2; part <= parts; ++part)
        missing << part;
    const qsizetype before = fixture.phone->submissions().size();
    // The selection holds the parts to send, the reference they must carry and the count they
    // belong to. The whole text is given to the send call again, and cutting it the same way
    // restores the first boundaries.
    fixture.modem.selectParts({missing, reference, parts});
    QVERIFY(send(text));
    QCOMPARE(fixture.modem.lastSubmitReference(), reference);
    const QList<corvane::ReceivedMessage> went = fixture.phone->submissions().mid(before);
    QCOMPARE(went.size(), missing.size());
    for (qsizetype i = 0; i < went.size(); ++i) {
        if (pdu) {
            QCOMPARE(went.at(i).concatReference, reference);
            QCOMPARE(went.at(i).concatTotal, parts);
        }
        // A text mode piece has no sequence number to read, so its place is taken from its
        // position: the first one sent now is part 2. The order itself is proved by the joined
        // text below.
        QCOMPARE(pdu ? went.at(i).concatSequence : int(i) + 2, missing.at(i));
    }
    if (pdu) {
        // The receiving phone has the whole text: part 1 from the first try, the rest now.
        QVERIFY(fixture.phone->messages().last().text == text);
    } else {
        // Nothing on the phone joins text mode pieces, so the test does it: the one piece accepted
        // on the first try, followed by the pieces sent now.
        QString joined = fixture.phone->submissions().at(0).text;
        for (const corvane::ReceivedMessage &m : went)
            joined += m.text;
        QCOMPARE(joined, text);
    }

    // A text cut into another count of parts is not the message that went.
    fixture.modem.selectParts({missing, reference, parts});
    // The 200 further characters raise the number of parts above the one in the selection, in each
    // of the three rows. The message is refused as a whole, and the phone's submission count stays
    // as it was.
    QVERIFY(!send(text + repeated("x", 200)));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Rejected);
    QCOMPARE(fixture.phone->submissions().size(), before + went.size());
}

// An observer that cannot record the intent keeps the part from the phone.
void TestModemDialogues::withheldPartIsNeverWritten()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    PartLog log;
    log.allow = false;
    fixture.modem.setSubmissionObserver(&log);
    const qsizetype mark = fixture.phone->commandLog().size();
    QVERIFY(!fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("hi"), QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Rejected);
    QCOMPARE(fixture.modem.lastSubmitAnswer(), QStringLiteral("withheld"));
    // The observer is asked before the prompt is requested, so not even AT+CMGS reaches the phone.
    QVERIFY(fixture.commandsSince(mark).isEmpty());
    fixture.modem.setSubmissionObserver(nullptr);
}

// A prompt refused with a final answer leaves the phone at its command line:
// no ESC, no resynchronisation, and the next message goes straight through.
void TestModemDialogues::lineRecoversAfterARejection()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    // The empty number passes the modem's own checks and is turned down by the phone, so the
    // answer shown is the phone's own line with its error code.
    QVERIFY(!fixture.modem.Send_Text_SMS(0, QString(), QStringLiteral("x"), QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Rejected);
    QCOMPARE(fixture.modem.lastSubmitAnswer(), QStringLiteral("+CMS ERROR: 305"));
    const qsizetype mark = fixture.phone->commandLog().size();
    QVERIFY(fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("after"), QString(), false, false));
    // The whole list is compared, so an ESC or a probe in front would fail the test. It also shows
    // the usual course of a 7-bit text: the message parameters, the sets offered, the set in
    // force, then the submission. No set is chosen, as the one in force will do.
    QCOMPARE(fixture.commandsSince(mark), (QStringList {"AT+CSMP=17,255,0,0", "AT+CSCS=?", "AT+CSCS?",
                                                        QStringLiteral("AT+CMGS=\"%1\",145").arg(kNumber)}));
    QCOMPARE(fixture.phone->messages().size(), 1);
    QCOMPARE(fixture.phone->messages().first().text, QStringLiteral("after"));
}

// The confirmation comes long after one read timeout: still a sent message,
// and the next command is not answered with the late confirmation.
void TestModemDialogues::slowConfirmationIsAwaited()
{
    // The phone confirms after 800 ms, while an ordinary read gives up after 300 ms. Waiting just
    // one read timeout would report a message as unconfirmed that was in fact sent.
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) { p.submissionLatencyMs = 800; }), 0.3);
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    QVERIFY(fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("slow"), QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Sent);
    QVERIFY(fixture.modem.Check_Connection(0));
    // Just the echo and OK: the late confirmation was read as part of its own submission and is
    // not left on the line for this command.
    QCOMPARE(fixture.modem.m_sLastResponse(), QStringLiteral("AT\r\r\nOK"));
}

void TestModemDialogues::stopRequestDoesNotCutALongMessage()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    const QString threeParts = repeated("c", 400);
    // The stop is already requested before the send begins, and still all three parts go. Stopping
    // between parts would leave the receiver with a message it cannot put together.
    const std::atomic<bool> stop {true};
    fixture.modem.setStopFlag(&stop);
    QVERIFY(fixture.modem.Send_PDU_SMS(0, kNumber, threeParts, QString(), false, false));
    QCOMPARE(fixture.phone->submissions().size(), 3);
    QCOMPARE(fixture.phone->messages().size(), 1);
    QCOMPARE(fixture.phone->messages().first().text, threeParts);
}

void TestModemDialogues::unsafeNumberIsNeverWritten()
{
    ModemOnPhone fixture;
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Prepare_Modem_For_Text_SMS(0));
    const qsizetype mark = fixture.phone->commandLog().size();
    // The quote would close the number inside AT+CMGS and the line end would start a command of
    // its own. The same goes for the service centre two calls further down.
    QVERIFY(!fixture.modem.Send_Text_SMS(0, QStringLiteral("123\"\r\nAT+CMGF=0\r\n"), QStringLiteral("x"), QString(),
                                         false, false));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Rejected);
    QVERIFY(!fixture.modem.Send_Text_SMS(0, kNumber, QStringLiteral("x"), QStringLiteral("+44\"\rAT"), false, false));
    // Both calls are refused before the first byte is written, so the message parameters and the
    // character set commands that usually come before AT+CMGS are missing too.
    QVERIFY(fixture.commandsSince(mark).isEmpty());
}

// A phone that never stops talking still lets the line be brought back in step.
void TestModemDialogues::resynchronisationEndsOnAChattyLine()
{
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) {
        // The missing answer puts the line out of step and makes the drain necessary; the steady
        // messages, one every 20 ms, then keep it from finding 200 ms of quiet.
        p.silentAfterMessageEnd = true;
        p.unsolicitedEveryMs = 20;
    }));
    QVERIFY(fixture.ready());
    fixture.modem.setSubmissionAnswerTimeout(300);
    fixture.modem.setLongestDrain(300);
    fixture.modem.setDrainQuiet(200); // never quiet this long: the limit ends the drain
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    QVERIFY(!fixture.modem.Send_PDU_SMS(0, kNumber, QStringLiteral("hi"), QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Unconfirmed);
    const qsizetype mark = fixture.phone->commandLog().size();
    QVERIFY(fixture.modem.Check_Connection(0));
    QCOMPARE(fixture.commandsSince(mark), (QStringList {"\x1b", "AT+CMGF?", "AT"}));
}

void TestModemDialogues::unsolicitedCodesDoNotBreakADialogue()
{
    // At one message every 5 ms, the phone's own lines are bound to fall between a command and its
    // answer, and between the two parts of the long text.
    ModemOnPhone fixture(profileWith([](VirtualPhoneProfile &p) { p.unsolicitedEveryMs = 5; }));
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Check_Connection(0));
    QCOMPARE(fixture.modem.PDU_or_Text_SMS(0), 1);
    QVERIFY(fixture.modem.Prepare_Modem_For_PDU_SMS(0));
    // 200 characters need two PDU parts, 153 and 47, so there are two prompts and two
    // confirmations that an unrelated line could break into.
    const QString twoParts = repeated("d", 200);
    QVERIFY(fixture.modem.Send_PDU_SMS(0, kNumber, twoParts, QString(), false, false));
    QCOMPARE(fixture.modem.lastSubmitOutcome(), SubmitOutcome::Sent);
    QCOMPARE(fixture.phone->messages().size(), 1);
    QCOMPARE(fixture.phone->messages().first().text, twoParts);
}

void TestModemDialogues::phoneDetails_data()
{
    QTest::addColumn<VirtualPhoneProfile>("profile");
    QTest::addColumn<DetailMap>("expected");
    QTest::addColumn<QStringList>("fallbacks"); // fallback commands that must be sent

    const QMap<PhoneDetail, QString> standard {
        {PhoneDetail::Manufacturer, "Corvane"},     {PhoneDetail::Model, "Virtual Phone VP-1"},
        {PhoneDetail::Imei, "356938035643809"},     {PhoneDetail::Imsi, "234150999999999"},
        {PhoneDetail::Battery, "80%"},              {PhoneDetail::Signal, "High (21)"},
        {PhoneDetail::Operator, "Corvane Mobile"},  {PhoneDetail::Revision, "VP1.0.0"},
        {PhoneDetail::ServiceCentre, "+447700900123"}, {PhoneDetail::SimCard, "Ready"}};

    for (const bool echo : {true, false}) {
        VirtualPhoneProfile profile;
        profile.echo = echo;
        QTest::addRow("standard, echo %d", int(echo)) << profile << standard << QStringList();
    }

    // The fallback commands answer where the first ones said "Undefined".
    VirtualPhoneProfile undefined;
    // These four queries each have a second command that asks for the same value. The expected map
    // is the standard one, so the user sees no difference whichever command answered.
    undefined.undefinedQueries = {"+GMI", "+GMM", "+CGSN", "+GMR"};
    undefined.echo = false;
    QTest::newRow("undefined answers") << undefined << standard
                                       << QStringList {"AT+CGMI", "AT+CGMM", "AT+GSN", "AT+CGMR"};

    VirtualPhoneProfile status;
    // In this answer the first number is the charging state and the second the percentage, so
    // "1,55" must show as 55% with the charging note.
    status.battery = QStringLiteral("1,55");
    status.signal = QStringLiteral("99,99");
    status.operatorName = QStringLiteral("0");
    // The number is given in UCS2 digits: 002B is the plus sign and 0034 is a 4, so "+4" must be
    // shown and not the digits themselves.
    status.serviceCentre = QStringLiteral("\"002B0034\",145");
    // The name of the field comes back with its value here and on the next line, and has to be
    // removed, whether an equals sign or a space follows it.
    status.model = QStringLiteral("MODEL=K800i");
    status.imei = QStringLiteral("IMEI 35");
    QMap<PhoneDetail, QString> statusTexts = standard;
    statusTexts[PhoneDetail::Battery] = "55% ( Charging )";
    statusTexts[PhoneDetail::Signal] = "Unknown";
    statusTexts[PhoneDetail::Operator] = "0";
    statusTexts[PhoneDetail::ServiceCentre] = "+4";
    statusTexts[PhoneDetail::Model] = "K800i";
    statusTexts[PhoneDetail::Imei] = "35";
    QTest::newRow("status texts") << status << statusTexts << QStringList();

    VirtualPhoneProfile refusing;
    refusing.errorQueries = {"+CBC", "+CSQ", "+CSCA"};
    QMap<PhoneDetail, QString> partial = standard;
    // A refused battery query still shows a text, while the signal and the service centre are
    // taken out of the map: for those a refusal leaves the field unset, not empty.
    partial[PhoneDetail::Battery] = "Device does not have a battery connected.";
    partial.remove(PhoneDetail::Signal);
    partial.remove(PhoneDetail::ServiceCentre);
    QTest::newRow("refused queries") << refusing << partial << QStringList();
}

void TestModemDialogues::phoneDetails()
{
    QFETCH(VirtualPhoneProfile, profile);
    // QFETCH is a macro, and the comma in QMap<PhoneDetail, QString> would split its arguments.
    // The alias DetailMap avoids that.
    QFETCH(DetailMap, expected);
    QFETCH(QStringList, fallbacks);
    ModemOnPhone fixture(profile);
    QVERIFY(fixture.ready());
    QVERIFY(fixture.modem.Check_Connection(0));
    modemtest::DetailRecorder details;
    QVERIFY(fixture.modem.Read_Ph_Values(0, &details));
    // The default text makes a missing field fail with "(not shown)", which reads differently from
    // a field that was shown empty.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(details.shown.value(it.key(), QStringLiteral("(not shown)")), it.value());
    // The loop above would miss additional fields, so the keys are compared as well. QMap keeps
    // them sorted, so the order in which the details came in does not matter.
    QCOMPARE(details.shown.keys(), expected.keys());
    const QStringList commands = fixture.phone->commandLog();
    // Checks both directions: the fallbacks named in the row must have been sent, and the others
    // must not, so a phone that answers the first query is not asked a second time.
    for (const QString &fallback : {QStringLiteral("AT+CGMI"), QStringLiteral("AT+CGMM"), QStringLiteral("AT+GSN"),
                                    QStringLiteral("AT+CGMR")})
        QCOMPARE(commands.contains(fallback), fallbacks.contains(fallback));
}

// A line on which nothing ever answers: every field but the battery stays as it was.
void TestModemDialogues::phoneDetailsWithoutAnyAnswer()
{
    const BareLine line;
    QVERIFY(!line.slave.isEmpty());

    MFCSMS modem;
    modem.initPort(line.slave);
    QVERIFY(modem.isPortOpen());
    // None of the queries is answered, so each read runs to its full timeout. With 20 ms the whole
    // series stays short.
    modem.setReadTimeout(0.02);
    modemtest::DetailRecorder details;
    // The call succeeds although nothing came back: a silent phone gives missing details and not a
    // failed read.
    QVERIFY(modem.Read_Ph_Values(0, &details));
    QCOMPARE(details.shown.keys(), QList<PhoneDetail> {PhoneDetail::Battery});
    QCOMPARE(details.shown.value(PhoneDetail::Battery), QStringLiteral("Device does not have a battery connected."));
    modem.closePort();
}

// Supplies a main with a QCoreApplication, so the tests run without a display. The .moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestModemDialogues)
#include "tst_modem_dialogues.moc"
