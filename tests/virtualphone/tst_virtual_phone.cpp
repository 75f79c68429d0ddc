#include "PhoneLine.h"
#include "PhoneProfiles.h"

#include "virtualphone/VirtualPhone.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

using corvane::ReceivedMessage;
using corvane::VirtualPhone;
using corvane::VirtualPhoneProfile;

Q_DECLARE_METATYPE(VirtualPhoneProfile)

namespace {

const QByteArray kAbcPdu = "00110005912143F50000FF0361F118"; // "abc" to +12345, 14 TPDU octets
const QByteArray kEnd = "\x1a\r\n";

// Submits one PDU as the modem layer does: command, data, then the end as a write of its own.
QByteArray submitPdu(PhoneLine &line, int octets, const QByteArray &pdu)
{
    const QByteArray prompt = line.exchange("AT+CMGS=" + QByteArray::number(octets) + "\r\n");
    if (!prompt.endsWith("\r\n> "))
        return "<no prompt: " + prompt + ">";
    if (!line.write(pdu))
        return "<write failed>";
    return line.exchange(kEnd);
}

} // namespace

class VirtualPhoneTest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void echoFollowsAtE();
    void probeBeforeTheLineLeavesThePhoneUsable();
    void clientLeavingTheLineExclusiveLocksNobodyOut_data();
    void clientLeavingTheLineExclusiveLocksNobodyOut();
    void latencyDelaysTheAnswers();
    void pduSubmission_data();
    void pduSubmission();
    void pduSubmissionRejected_data();
    void pduSubmissionRejected();
    void escapeCancelsTheMessage();
    void concatenatedPartsAreReassembled();
    void textModeSubmission_data();
    void textModeSubmission();
    void refusals_data();
    void refusals();
    void hangUpClosesTheLine();
    void silentAfterMessageEnd();
    void unsolicitedLinesOnlyBetweenAnswers();

private:
    std::unique_ptr<VirtualPhone> startPhone(const VirtualPhoneProfile &profile)
    {
        auto phone = std::make_unique<VirtualPhone>(profile);
        QString error;
        if (!phone->start({}, &error))
            qWarning("phone did not start: %s", qPrintable(error));
        return phone;
    }
};

void VirtualPhoneTest::answers_data()
{
    QTest::addColumn<VirtualPhoneProfile>("profile");
    QTest::addColumn<QByteArray>("before"); // sent first, its answer not checked
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("expected");

    const VirtualPhoneProfile plain = quiet();
    const QByteArray ok = "\r\nOK\r\n";
    const QByteArray error = "\r\nERROR\r\n";

    QTest::newRow("AT") << plain << QByteArray() << QByteArray("AT\r\n") << ok;
    QTest::newRow("line feed alone ends a command") << plain << QByteArray() << QByteArray("AT\n") << ok;
    QTest::newRow("broken phone") << with([](auto &p) { p.rejectAt = true; }) << QByteArray() << QByteArray("AT\r\n")
                                  << error;
    QTest::newRow("manufacturer") << plain << QByteArray() << QByteArray("AT+GMI\r\n") << info("Corvane");
    QTest::newRow("model fallback") << plain << QByteArray() << QByteArray("AT+CGMM\r") << info("Virtual Phone VP-1");
    QTest::newRow("imei") << plain << QByteArray() << QByteArray("AT+CGSN\r") << info("356938035643809");
    QTest::newRow("imsi") << plain << QByteArray() << QByteArray("AT+CIMI\r") << info("234150999999999");
    QTest::newRow("battery") << plain << QByteArray() << QByteArray("AT+CBC\r") << info("+CBC: 0,80");
    QTest::newRow("lower case") << plain << QByteArray() << QByteArray("at+csq\r") << info("+CSQ: 21,99");
    QTest::newRow("operator") << plain << QByteArray() << QByteArray("AT+COPS?\r")
                              << info("+COPS: 0,0,\"Corvane Mobile\"");
    QTest::newRow("revision") << plain << QByteArray() << QByteArray("AT+CGMR\r") << info("VP1.0.0");
    QTest::newRow("service centre") << plain << QByteArray() << QByteArray("AT+CSCA?\r")
                                    << info("+CSCA: \"+447700900123\",145");
    QTest::newRow("no service centre") << with([](auto &p) { p.serviceCentre.clear(); }) << QByteArray()
                                       << QByteArray("AT+CSCA?\r") << info("+CSCA: \"\",129");
    QTest::newRow("service centre set") << plain << QByteArray("AT+CSCA=\"+4479\",145\r\n") << QByteArray("AT+CSCA?\r")
                                        << info("+CSCA: \"+4479\",145");
    QTest::newRow("undefined query") << with([](auto &p) { p.undefinedQueries = {"+GMI"}; }) << QByteArray()
                                     << QByteArray("AT+GMI\r\n") << info("Undefined");
    QTest::newRow("undefined only where named") << with([](auto &p) { p.undefinedQueries = {"+GMI"}; })
                                                << QByteArray() << QByteArray("AT+CGMI\r") << info("Corvane");
    QTest::newRow("error query") << with([](auto &p) { p.errorQueries = {"+CBC"}; }) << QByteArray()
                                 << QByteArray("AT+CBC\r") << error;
    QTest::newRow("modes both") << plain << QByteArray() << QByteArray("AT+CMGF=?\r\n") << info("+CMGF: (0,1)");
    QTest::newRow("modes text only") << with([](auto &p) { p.cmgfModes = "(1)"; }) << QByteArray()
                                     << QByteArray("AT+CMGF=?\r\n") << info("+CMGF: (1)");
    QTest::newRow("modes OK alone") << with([](auto &p) { p.cmgfModes = ""; }) << QByteArray()
                                    << QByteArray("AT+CMGF=?\r\n") << ok;
    QTest::newRow("modes error") << with([](auto &p) { p.cmgfModes = "ERROR"; }) << QByteArray()
                                 << QByteArray("AT+CMGF=?\r\n") << error;
    QTest::newRow("pdu mode refused when text only") << with([](auto &p) { p.cmgfModes = "(1)"; }) << QByteArray()
                                                     << QByteArray("AT+CMGF=0\r\n") << error;
    QTest::newRow("text mode kept") << plain << QByteArray("AT+CMGF=1\r\n") << QByteArray("AT+CMGF?\r")
                                    << info("+CMGF: 1");
    QTest::newRow("service selection") << plain << QByteArray() << QByteArray("AT+CSMS=0\r\n") << info("+CSMS: 1,1,1");
    QTest::newRow("service selection refused") << with([](auto &p) { p.rejectCsms = true; }) << QByteArray()
                                               << QByteArray("AT+CSMS=0\r\n") << error;
    QTest::newRow("service selection test") << plain << QByteArray() << QByteArray("AT+CSMS=?\r") << info("+CSMS: (0,1)");
    QTest::newRow("submission test") << plain << QByteArray() << QByteArray("AT+CMGS=?\r") << ok;
    QTest::newRow("more messages") << plain << QByteArray() << QByteArray("AT+CMMS=2\r") << ok;
    QTest::newRow("parameters") << plain << QByteArray() << QByteArray("AT+CSMP=17,255,0,16\r\n") << ok;
    QTest::newRow("character sets") << with([](auto &p) { p.characterSets = {"GSM", "UCS2"}; }) << QByteArray()
                                    << QByteArray("AT+CSCS=?\r\n") << info("+CSCS: (\"GSM\",\"UCS2\")");
    QTest::newRow("character set not offered") << with([](auto &p) { p.characterSets = {"GSM", "UCS2"}; })
                                               << QByteArray() << QByteArray("AT+CSCS=\"HEX\"\r\n") << error;
    QTest::newRow("character set chosen") << plain << QByteArray("AT+CSCS=\"UCS2\"\r\n") << QByteArray("AT+CSCS?\r")
                                          << info("+CSCS: \"UCS2\"");
    QTest::newRow("text-mode submission needs a quoted number") << plain << QByteArray("AT+CMGF=1\r\n")
                                                                << QByteArray("AT+CMGS=14\r\n")
                                                                << QByteArray("\r\n+CMS ERROR: 305\r\n");
    QTest::newRow("unknown command") << plain << QByteArray() << QByteArray("AT+XYZ\r") << error;
    QTest::newRow("not a command") << plain << QByteArray() << QByteArray("hello\r") << error;
}

void VirtualPhoneTest::answers()
{
    QFETCH(VirtualPhoneProfile, profile);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, expected);

    auto phone = startPhone(profile);
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    if (!before.isEmpty())
        QVERIFY(PhoneLine::isComplete(line.exchange(before)));
    QCOMPARE(line.exchange(command), expected);
    QCOMPARE(phone->commandLog().constLast(), QString::fromLatin1(command.trimmed()));
}

void VirtualPhoneTest::echoFollowsAtE()
{
    auto phone = startPhone({});
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    // The carriage return ends the command; the line feed after it is neither echoed nor a command.
    QCOMPARE(line.exchange("AT\r\n"), QByteArray("AT\r\r\nOK\r\n"));
    QCOMPARE(line.exchange("ATE0\r\n"), QByteArray("ATE0\r\r\nOK\r\n"));
    QCOMPARE(line.exchange("AT\r\n"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(line.exchange("ATE1\r\n"), QByteArray("\r\nOK\r\n"));
    // Message data is echoed as well.
    QCOMPARE(line.exchange("AT+CMGS=14\r\n"), QByteArray("AT+CMGS=14\r\r\n> "));
    QVERIFY(line.write(kAbcPdu));
    // The line end after Ctrl-Z is an empty command line: echoed, not answered.
    QVERIFY(line.write(kEnd));
    QVERIFY(line.write("AT\r\n"));
    QByteArray answers;
    while (!answers.endsWith("AT\r\r\nOK\r\n")) {
        const QByteArray more = line.readAnswer(1000);
        if (more.isEmpty())
            break;
        answers += more;
    }
    QCOMPARE(answers, kAbcPdu + "\r\n+CMGS: 1\r\n\r\nOK\r\n" + "\r" + "AT\r\r\nOK\r\n");
}

void VirtualPhoneTest::probeBeforeTheLineLeavesThePhoneUsable()
{
    // The modem layer opens the device on its own descriptor first, takes it
    // exclusively and closes it again before the line is opened.
    auto phone = startPhone(quiet());
    const int probe = ::open(QFile::encodeName(phone->devicePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(probe >= 0);
    QCOMPARE(::ioctl(probe, TIOCEXCL), 0);
    QCOMPARE(::ioctl(probe, TIOCNXCL), 0);
    ::close(probe);

    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    QCOMPARE(line.exchange("AT\r\n"), QByteArray("\r\nOK\r\n"));
}

void VirtualPhoneTest::clientLeavingTheLineExclusiveLocksNobodyOut_data()
{
    QTest::addColumn<bool>("withLink");
    QTest::newRow("behind a link") << true;
    QTest::newRow("slave path") << false;
}

void VirtualPhoneTest::clientLeavingTheLineExclusiveLocksNobodyOut()
{
    // A client killed while it held the line takes the flag nowhere: the
    // kernel closes its descriptor as it stands. Only root would get past it.
    QFETCH(bool, withLink);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString link = withLink ? folder.filePath(QStringLiteral("phone")) : QString();
    VirtualPhone phone(quiet());
    QVERIFY(phone.start(link));
    const int client = ::open(QFile::encodeName(phone.devicePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(client >= 0);
    QCOMPARE(::ioctl(client, TIOCEXCL), 0);
    const QByteArray halfSent = "AT+CMGS=14\r\n" + kAbcPdu.left(10);
    QCOMPARE(::write(client, halfSent.constData(), size_t(halfSent.size())), ssize_t(halfSent.size()));
    ::close(client);

    // Openable, and not exclusive to anyone: the next client may take it.
    auto lineIsFree = [&phone] {
        const int fd = ::open(QFile::encodeName(phone.devicePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int exclusive = 1;
        const bool free = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && !exclusive;
        ::close(fd);
        return free;
    };
    QTRY_VERIFY(lineIsFree());
    if (withLink)
        QCOMPARE(phone.devicePath(), link);
    PhoneLine next;
    QVERIFY(next.open(phone.devicePath()));
    QCOMPARE(next.exchange("AT\r\n"), QByteArray("\r\nOK\r\n"));
}

void VirtualPhoneTest::latencyDelaysTheAnswers()
{
    VirtualPhoneProfile profile;
    profile.answerLatencyMs = 200;
    profile.submissionLatencyMs = 200;
    auto phone = startPhone(profile);
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));

    // Only what must not have come yet is checked, so a slow machine cannot fail it.
    QVERIFY(line.write("AT\r\n"));
    QByteArray early = line.readFor(75);
    QVERIFY2(!early.contains("OK"), early.constData());
    QCOMPARE(early + line.readAnswer(), QByteArray("AT\r\r\nOK\r\n"));

    QCOMPARE(line.exchange("ATE0\r\n"), QByteArray("ATE0\r\r\nOK\r\n"));
    QCOMPARE(line.exchange("AT+CMGS=14\r\n"), QByteArray("\r\n> "));
    QVERIFY(line.write(kAbcPdu + kEnd));
    early = line.readFor(275); // past the answer latency, within the sum of both
    QVERIFY2(early.isEmpty(), early.constData());
    QCOMPARE(line.readAnswer(), QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
}

void VirtualPhoneTest::pduSubmission_data()
{
    QTest::addColumn<int>("octets");
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("serviceCentre");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("coding");
    QTest::addColumn<int>("messageClass");

    QTest::newRow("7-bit") << 14 << kAbcPdu << "+12345" << "" << "abc" << "7bit" << -1;
    QTest::newRow("7-bit flash") << 14 << QByteArray("00110005912143F50010FF0361F118") << "+12345" << "" << "abc"
                                 << "7bit" << 0;
    QTest::newRow("service centre field") << 14 << QByteArray("07914477079001F3110005912143F50000FF0361F118")
                                          << "+12345" << "+44777009103" << "abc" << "7bit" << -1;
    QTest::newRow("ucs2") << 15 << QByteArray("00110005912143F50008FF0404220438") << "+12345" << "" << "Ти" << "ucs2"
                          << -1;
}

void VirtualPhoneTest::pduSubmission()
{
    QFETCH(int, octets);
    QFETCH(QByteArray, pdu);

    auto phone = startPhone(quiet());
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    QCOMPARE(submitPdu(line, octets, pdu), QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));

    QVERIFY(phone->waitForMessages(1, 1000));
    const QList<ReceivedMessage> submissions = phone->submissions();
    QCOMPARE(submissions.size(), 1);
    const ReceivedMessage &message = submissions.first();
    QCOMPARE(message.mode, QStringLiteral("pdu"));
    QCOMPARE(message.data, QString::fromLatin1(pdu));
    QTEST(message.destination, "destination");
    QTEST(message.serviceCentre, "serviceCentre");
    QTEST(message.text, "text");
    QTEST(message.coding, "coding");
    QTEST(message.messageClass, "messageClass");
    QVERIFY(!message.isConcatenated());
    QCOMPARE(phone->messages().size(), 1);
}

void VirtualPhoneTest::pduSubmissionRejected_data()
{
    QTest::addColumn<int>("octets");
    QTest::addColumn<QByteArray>("pdu");

    QTest::newRow("length one short") << 13 << kAbcPdu;
    QTest::newRow("length counts the service centre") << 15 << kAbcPdu;
    QTest::newRow("odd digit count") << 14 << kAbcPdu + "1";
    QTest::newRow("not hex") << 14 << QByteArray("00110005912143F50000FF0361F1ZZ");
    QTest::newRow("user data cut short") << 12 << QByteArray("00110005912143F50000FF0361");
    QTest::newRow("not a submit") << 14 << QByteArray("00100005912143F50000FF0361F118");
}

void VirtualPhoneTest::pduSubmissionRejected()
{
    QFETCH(int, octets);
    QFETCH(QByteArray, pdu);

    auto phone = startPhone(quiet());
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    QCOMPARE(submitPdu(line, octets, pdu), QByteArray("\r\n+CMS ERROR: 304\r\n"));
    QVERIFY(phone->submissions().isEmpty());
    // Back in command state afterwards.
    QCOMPARE(line.exchange("AT\r\n"), QByteArray("\r\nOK\r\n"));
}

void VirtualPhoneTest::escapeCancelsTheMessage()
{
    auto phone = startPhone(quiet());
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    QCOMPARE(line.exchange("AT+CMGS=14\r\n"), QByteArray("\r\n> "));
    QCOMPARE(line.exchange(kAbcPdu.left(10) + "\x1b"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(line.exchange("AT\r\n"), QByteArray("\r\nOK\r\n"));
    QVERIFY(phone->submissions().isEmpty());
    QCOMPARE(phone->commandLog(), QStringList({"AT+CMGS=14", "AT"}));
}

void VirtualPhoneTest::concatenatedPartsAreReassembled()
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath("received.jsonl");
    auto phone = startPhone(quiet());
    phone->setJsonLogPath(logPath);
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));

    // Reference 0x2A, "Hel" + "lo" in UCS2; a single message in between does not mix in.
    QCOMPARE(submitPdu(line, 23, "00510005912143F50008FF0C0500032A020100480065006C"),
             QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
    QVERIFY(phone->messages().isEmpty());
    QCOMPARE(submitPdu(line, 14, kAbcPdu), QByteArray("\r\n+CMGS: 2\r\n\r\nOK\r\n"));
    QCOMPARE(submitPdu(line, 21, "00510005912143F50008FF0A0500032A0202006C006F"),
             QByteArray("\r\n+CMGS: 3\r\n\r\nOK\r\n"));

    QVERIFY(phone->waitForMessages(2, 1000));
    const QList<ReceivedMessage> submissions = phone->submissions();
    QCOMPARE(submissions.size(), 3);
    QCOMPARE(submissions.at(0).concatReference, 0x2A);
    QCOMPARE(submissions.at(0).concatTotal, 2);
    QCOMPARE(submissions.at(2).concatSequence, 2);
    const QList<ReceivedMessage> messages = phone->messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).text, QStringLiteral("abc"));
    QCOMPARE(messages.at(1).text, QStringLiteral("Hello"));
    QCOMPARE(messages.at(1).coding, QStringLiteral("ucs2"));

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QStringList kinds;
    QString joined;
    for (const QByteArray &lineText : log.readAll().split('\n')) {
        if (lineText.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(lineText).object();
        kinds.append(object.value("kind").toString());
        if (object.value("kind") == QLatin1String("message"))
            joined = object.value("text").toString();
    }
    QCOMPARE(kinds, QStringList({"submission", "submission", "message", "submission", "message"}));
    QCOMPARE(joined, QStringLiteral("Hello"));
}

void VirtualPhoneTest::textModeSubmission_data()
{
    QTest::addColumn<QByteArray>("characterSet");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("coding");
    QTest::addColumn<int>("messageClass");

    const QByteArray accepted = "\r\n+CMGS: 1\r\n\r\nOK\r\n";
    const QByteArray refused = "\r\n+CMS ERROR: 305\r\n";
    QTest::newRow("ucs2 as HEX, flash") << QByteArray("HEX") << QByteArray("17,255,0,24")
                                        << QByteArray("004100420422") << accepted << "ABТ" << "ucs2" << 0;
    QTest::newRow("ucs2 as UCS2") << QByteArray("UCS2") << QByteArray("17,255,0,8") << QByteArray("00480069")
                                  << accepted << "Hi" << "ucs2" << -1;
    QTest::newRow("7-bit plain text") << QByteArray("IRA") << QByteArray("17,255,0,0") << QByteArray("hello")
                                      << accepted << "hello" << "7bit" << -1;
    QTest::newRow("7-bit flash") << QByteArray("GSM") << QByteArray("17,255,0,16") << QByteArray("hi") << accepted
                                 << "hi" << "7bit" << 0;
    QTest::newRow("HEX data that is not hex") << QByteArray("HEX") << QByteArray("17,255,0,8") << QByteArray("hello")
                                              << refused << "" << "" << -1;
    QTest::newRow("ucs2 longer than one message") << QByteArray("UCS2") << QByteArray("17,255,0,8")
                                                  << QByteArray("0041").repeated(71) << refused << "" << "" << -1;
}

void VirtualPhoneTest::textModeSubmission()
{
    QFETCH(QByteArray, characterSet);
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, answer);

    auto phone = startPhone(quiet());
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    QCOMPARE(line.exchange("AT+CMGF=1\r\n"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(line.exchange("AT+CSCS=\"" + characterSet + "\"\r\n"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(line.exchange("AT+CSMP=" + parameters + "\r\n"), QByteArray("\r\nOK\r\n"));
    QCOMPARE(line.exchange("AT+CMGS=\"+447700900555\"\r\n"), QByteArray("\r\n> "));
    QVERIFY(line.write(data));
    QCOMPARE(line.exchange(kEnd), answer);

    const QList<ReceivedMessage> submissions = phone->submissions();
    if (answer.contains("ERROR")) {
        QVERIFY(submissions.isEmpty());
        return;
    }
    QCOMPARE(submissions.size(), 1);
    const ReceivedMessage &message = submissions.first();
    QCOMPARE(message.mode, QStringLiteral("text"));
    QCOMPARE(message.destination, QStringLiteral("+447700900555"));
    QCOMPARE(message.serviceCentre, QStringLiteral("+447700900123"));
    QTEST(message.text, "text");
    QTEST(message.coding, "coding");
    QTEST(message.messageClass, "messageClass");
}

void VirtualPhoneTest::refusals_data()
{
    QTest::addColumn<VirtualPhoneProfile>("profile");
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<int>("accepted");

    VirtualPhoneProfile second = quiet();
    second.refuseSubmissions = {2};
    VirtualPhoneProfile afterOne = quiet();
    afterOne.refuseAfter = 1;
    const QByteArray refused = "\r\n+CMS ERROR: 500\r\n";
    QTest::newRow("by order") << second
                              << QList<QByteArray>({"\r\n+CMGS: 1\r\n\r\nOK\r\n", refused, "\r\n+CMGS: 2\r\n\r\nOK\r\n"})
                              << 2;
    QTest::newRow("after the first") << afterOne << QList<QByteArray>({"\r\n+CMGS: 1\r\n\r\nOK\r\n", refused, refused})
                                     << 1;
}

void VirtualPhoneTest::refusals()
{
    QFETCH(VirtualPhoneProfile, profile);
    QFETCH(QList<QByteArray>, answers);

    auto phone = startPhone(profile);
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    for (const QByteArray &expected : answers)
        QCOMPARE(submitPdu(line, 14, kAbcPdu), expected);
    QTEST(int(phone->submissions().size()), "accepted");
}

void VirtualPhoneTest::hangUpClosesTheLine()
{
    VirtualPhoneProfile profile = quiet();
    profile.hangUpAfter = 2;
    auto phone = startPhone(profile);
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    QCOMPARE(submitPdu(line, 14, kAbcPdu), QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
    // The second message goes out, but the phone drops the line instead of answering.
    QCOMPARE(line.exchange("AT+CMGS=14\r\n"), QByteArray("\r\n> "));
    QVERIFY(line.write(kAbcPdu));
    QCOMPARE(line.exchange(kEnd, 1000), QByteArray());
    QTRY_VERIFY(phone->hasHungUp());
    QCOMPARE(phone->submissions().size(), 2);

    const QByteArray after = line.exchange("AT\r\n", 500);
    QVERIFY2(!after.contains("OK"), after.constData());
    QVERIFY(line.port().error() != QSerialPort::NoError);
    PhoneLine again;
    QVERIFY(!again.open(phone->devicePath()));
}

void VirtualPhoneTest::silentAfterMessageEnd()
{
    VirtualPhoneProfile profile; // echo on: the trailing line end is not echoed either
    profile.silentAfterMessageEnd = true;
    auto phone = startPhone(profile);
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    QVERIFY(line.exchange("AT+CMGS=14\r\n").endsWith("\r\n> "));
    QVERIFY(line.write(kAbcPdu));
    QCOMPARE(line.readBytes(kAbcPdu.size()), kAbcPdu);
    QVERIFY(line.write(kEnd));
    QCOMPARE(line.readFor(300), QByteArray());
    QCOMPARE(phone->submissions().size(), 1);
    QCOMPARE(line.exchange("AT\r\n"), QByteArray("AT\r\r\nOK\r\n"));
}

void VirtualPhoneTest::unsolicitedLinesOnlyBetweenAnswers()
{
    VirtualPhoneProfile profile = quiet();
    profile.unsolicitedEveryMs = 20;
    auto phone = startPhone(profile);
    PhoneLine line;
    QVERIFY(line.open(phone->devicePath()));
    const QByteArray idle = line.readFor(150);
    QVERIFY2(idle.startsWith("\r\n+CMTI: \"SM\",1\r\n"), idle.constData());

    const QRegularExpression indication(QStringLiteral("\r\n\\+CMTI: \"SM\",\\d+\r\n"));
    // An indication may follow the OK in the same read: the answer is read
    // up to its OK with the indications taken out, not until a timeout.
    const auto answerTo = [&](const QByteArray &command) {
        QString answer;
        if (!line.write(command))
            return answer;
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            answer = QString::fromLatin1(received).remove(indication);
            if (answer.endsWith(QLatin1String("\r\nOK\r\n")) || clock.elapsed() >= 5000)
                return answer;
            if (line.port().bytesAvailable() > 0 || line.port().waitForReadyRead(int(5000 - clock.elapsed())))
                received += line.port().readAll();
        }
    };
    for (int i = 0; i < 10; ++i)
        QCOMPARE(answerTo("AT+CBC\r"), QStringLiteral("\r\n+CBC: 0,80\r\n\r\nOK\r\n"));
}

QTEST_GUILESS_MAIN(VirtualPhoneTest)
#include "tst_virtual_phone.moc"
