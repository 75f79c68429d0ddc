// The commands every 27.007 / 27.005 phone answers, in their test, read and
// set forms, and their failures under each AT+CMEE setting.
#include "PhoneClient.h"
#include "PhoneProfiles.h"

#include <QtTest>

using corvane::VirtualPhoneProfile;

Q_DECLARE_METATYPE(VirtualPhoneProfile)

namespace {

const QByteArray kOk = "\r\nOK\r\n";
const QByteArray kError = "\r\nERROR\r\n";
} // namespace

class StandardCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void failuresFollowCmee_data();
    void failuresFollowCmee();
    void radioOffRefusesMessages();
    void storedMessages_data();
    void storedMessages();
    void readingMarksRead();
    void deleting();
};

void StandardCommandsTest::forms_data()
{
    QTest::addColumn<VirtualPhoneProfile>("profile");
    QTest::addColumn<QByteArrayList>("before"); // sent first, their answers not checked
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("expected");

    const VirtualPhoneProfile plain = quiet();
    auto row = [&](const char *name, const QByteArrayList &before, const QByteArray &command,
                   const QByteArray &expected) { QTest::newRow(name) << plain << before << command << expected; };

    row("CMEE test", {}, "AT+CMEE=?", info("+CMEE: (0-2)"));
    row("CMEE read", {}, "AT+CMEE?", info("+CMEE: 0"));
    row("CMEE set", {"AT+CMEE=2"}, "AT+CMEE?", info("+CMEE: 2"));

    row("CFUN test", {}, "AT+CFUN=?", info("+CFUN: (0,1),(0,1)"));
    row("CFUN read", {}, "AT+CFUN?", info("+CFUN: 1"));
    row("CFUN set 1", {}, "AT+CFUN=1", kOk);
    row("CFUN set 1 with reset", {}, "AT+CFUN=1,1", kOk);
    row("CFUN set 0", {"AT+CFUN=0"}, "AT+CFUN?", info("+CFUN: 0"));
    row("CFUN 0 leaves the network", {"AT+CFUN=0"}, "AT+CREG?", info("+CREG: 0,0"));
    row("CFUN 0 has no signal", {"AT+CFUN=0"}, "AT+CSQ", info("+CSQ: 99,99"));
    row("CFUN 1 comes back", {"AT+CFUN=0", "AT+CFUN=1"}, "AT+CEREG?", info("+CEREG: 0,1"));

    row("CPIN test", {}, "AT+CPIN=?", kOk);
    row("CPIN read", {}, "AT+CPIN?", info("+CPIN: READY"));
    QTest::newRow("CPIN read, PIN asked") << with([](auto &p) { p.simState = "SIM PIN"; }) << QByteArrayList()
                                          << QByteArray("AT+CPIN?") << info("+CPIN: SIM PIN");

    row("CREG test", {}, "AT+CREG=?", info("+CREG: (0-2)"));
    row("CREG read", {}, "AT+CREG?", info("+CREG: 0,1"));
    row("CREG set 1", {"AT+CREG=1"}, "AT+CREG?", info("+CREG: 1,1"));
    row("CREG set 2 gives the cell", {"AT+CREG=2"}, "AT+CREG?", info("+CREG: 2,1,\"00C3\",\"A13F\""));
    QTest::newRow("CREG roaming") << with([](auto &p) { p.registration = 5; }) << QByteArrayList()
                                  << QByteArray("AT+CREG?") << info("+CREG: 0,5");
    QTest::newRow("CREG not registered, no cell") << with([](auto &p) { p.registration = 2; })
                                                  << QByteArrayList {"AT+CREG=2"} << QByteArray("AT+CREG?")
                                                  << info("+CREG: 2,2");
    row("CEREG test", {}, "AT+CEREG=?", info("+CEREG: (0-2)"));
    row("CEREG read", {}, "AT+CEREG?", info("+CEREG: 0,1"));
    row("CEREG set 2 gives the cell", {"AT+CEREG=2"}, "AT+CEREG?",
        info("+CEREG: 2,1,\"00C3\",\"0000A13F\",7"));
    row("CEREG and CREG modes apart", {"AT+CEREG=2"}, "AT+CREG?", info("+CREG: 0,1"));

    row("CSQ", {}, "AT+CSQ", info("+CSQ: 21,99"));
    row("CSQ test", {}, "AT+CSQ=?", info("+CSQ: (0-31,99),(0-7,99)"));

    row("COPS read", {}, "AT+COPS?", info("+COPS: 0,0,\"Corvane Mobile\""));
    row("COPS test", {}, "AT+COPS=?", info("+COPS: (2,\"Corvane Mobile\",\"Corvane Mobile\",\"23415\",7),,(0-4),(0-2)"));
    row("COPS automatic", {}, "AT+COPS=0", kOk);
    row("COPS numeric format", {"AT+COPS=3,2"}, "AT+COPS?", info("+COPS: 0,2,\"23415\""));
    row("COPS manual", {"AT+COPS=1,2,\"23415\""}, "AT+COPS?", info("+COPS: 1,2,\"23415\""));
    row("COPS manual else automatic", {"AT+COPS=4,0,\"Other\""}, "AT+COPS?",
        info("+COPS: 0,0,\"Corvane Mobile\""));
    row("COPS deregistered", {"AT+COPS=2"}, "AT+COPS?", info("+COPS: 2"));
    row("COPS deregistered leaves the network", {"AT+COPS=2"}, "AT+CREG?", info("+CREG: 0,0"));

    row("IFC test", {}, "AT+IFC=?", info("+IFC: (0-2),(0-2)"));
    row("IFC read", {}, "AT+IFC?", info("+IFC: 2,2"));
    row("IFC set", {"AT+IFC=0,0"}, "AT+IFC?", info("+IFC: 0,0"));
    row("factory settings", {}, "AT&F", kOk);

    row("CSMS test", {}, "AT+CSMS=?", info("+CSMS: (0,1)"));
    row("CSMS read", {}, "AT+CSMS?", info("+CSMS: 0,1,1,1"));
    row("CSMS set", {}, "AT+CSMS=1", info("+CSMS: 1,1,1"));
    row("CSMS set kept", {"AT+CSMS=1"}, "AT+CSMS?", info("+CSMS: 1,1,1,1"));

    row("CPMS test", {}, "AT+CPMS=?", info("+CPMS: (\"SM\",\"ME\",\"SR\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")"));
    row("CPMS read", {}, "AT+CPMS?", info("+CPMS: \"SM\",0,30,\"SM\",0,30,\"SM\",0,30"));
    row("CPMS set", {}, "AT+CPMS=\"SR\"", info("+CPMS: 0,30,0,30,0,30"));
    row("CPMS set all three", {"AT+CPMS=\"SR\",\"ME\",\"ME\""}, "AT+CPMS?",
        info("+CPMS: \"SR\",0,30,\"ME\",0,30,\"ME\",0,30"));
    QTest::newRow("CPMS counts") << with([](auto &p) {
        p.heldReports = {{4, "+447700900456", 0}};
        p.storageSlots = 5;
    }) << QByteArrayList {"AT+CPMS=\"SR\""} << QByteArray("AT+CPMS?")
                                 << info("+CPMS: \"SR\",1,5,\"SM\",0,5,\"SM\",0,5");

    row("CNMI test", {}, "AT+CNMI=?", info("+CNMI: (0-2),(0-3),(0,2),(0-2),(0,1)"));
    QTest::newRow("CNMI test, as offered") << with([](auto &p) { p.cnmiModes = "(0,1),(0,1),(0),(0,2),(0)"; })
                                           << QByteArrayList() << QByteArray("AT+CNMI=?")
                                           << info("+CNMI: (0,1),(0,1),(0),(0,2),(0)");
    row("CNMI read", {}, "AT+CNMI?", info("+CNMI: 0,0,0,0,0"));
    row("CNMI set", {"AT+CNMI=2,1,0,2,0"}, "AT+CNMI?", info("+CNMI: 2,1,0,2,0"));
    row("CNMI set, values left out stay", {"AT+CNMI=2,1,0,2,1", "AT+CNMI=1,,,1"}, "AT+CNMI?",
        info("+CNMI: 1,1,0,1,1"));

    row("CSMP test", {}, "AT+CSMP=?", kOk);
    row("CSMP read", {}, "AT+CSMP?", info("+CSMP: 17,167,0,0"));
    row("CSMP set", {"AT+CSMP=49,170,0,8"}, "AT+CSMP?", info("+CSMP: 49,170,0,8"));
    row("CSMP set, values left out stay", {"AT+CSMP=49,170,0,8", "AT+CSMP=17"}, "AT+CSMP?",
        info("+CSMP: 17,170,0,8"));

    row("CMGL test", {}, "AT+CMGL=?", info("+CMGL: (0-4)"));
    row("CMGL test in text mode", {"AT+CMGF=1"}, "AT+CMGL=?",
        info("+CMGL: (\"REC UNREAD\",\"REC READ\",\"STO UNSENT\",\"STO SENT\",\"ALL\")"));
    row("CMGL of nothing", {}, "AT+CMGL=4", kOk);
    row("CMGR test", {}, "AT+CMGR=?", kOk);
    row("CMGR of an empty slot", {}, "AT+CMGR=1", kOk);
    row("CMGD test", {}, "AT+CMGD=?", info("+CMGD: (),(0-4)"));
    row("CMGD of an empty slot", {}, "AT+CMGD=1", kOk);
    row("CMGD by flag", {}, "AT+CMGD=1,4", kOk);
    row("CNMA test", {}, "AT+CNMA=?", info("+CNMA: (0-2)"));
    row("CNMA test in text mode", {"AT+CMGF=1"}, "AT+CNMA=?", kOk);
}

void StandardCommandsTest::forms()
{
    QFETCH(VirtualPhoneProfile, profile);
    QFETCH(QByteArrayList, before);
    QFETCH(QByteArray, command);

    PhoneClient client;
    QVERIFY(client.start(profile, before));
    QTEST(client.line.exchange(command + "\r"), "expected");
}

void StandardCommandsTest::failuresFollowCmee_data()
{
    QTest::addColumn<QByteArrayList>("before");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("numeric"); // the number under AT+CMEE=1, the text under 2
    QTest::addColumn<QByteArray>("verbose");

    // 27.007 commands: ERROR, a number or a text.
    auto cme = [](const char *name, const QByteArrayList &before, const QByteArray &command, int code,
                  const QByteArray &text) {
        QTest::newRow(name) << before << command << "\r\n+CME ERROR: " + QByteArray::number(code) + "\r\n"
                            << "\r\n+CME ERROR: " + text + "\r\n";
    };
    cme("CMEE out of range", {}, "AT+CMEE=3", 50, "Incorrect parameters");
    cme("CFUN out of range", {}, "AT+CFUN=5", 50, "Incorrect parameters");
    cme("CFUN bad reset", {}, "AT+CFUN=1,2", 50, "Incorrect parameters");
    cme("CFUN without a value", {}, "AT+CFUN", 4, "operation not supported");
    cme("CPIN while none is asked for", {}, "AT+CPIN=\"1234\"", 3, "operation not allowed");
    cme("CREG out of range", {}, "AT+CREG=3", 50, "Incorrect parameters");
    cme("CEREG not a number", {}, "AT+CEREG=x", 50, "Incorrect parameters");
    cme("CSQ set", {}, "AT+CSQ=1", 4, "operation not supported");
    cme("COPS unknown mode", {}, "AT+COPS=7", 50, "Incorrect parameters");
    cme("COPS another network", {}, "AT+COPS=1,0,\"Other\"", 32, "network not allowed - emergency calls only");
    cme("COPS with the radio off", {"AT+CFUN=0"}, "AT+COPS=0", 30, "no network service");
    cme("identity set", {}, "AT+CGMI=1", 4, "operation not supported");
    cme("IFC out of range", {}, "AT+IFC=3,0", 50, "Incorrect parameters");

    // 27.005 commands report a +CMS ERROR number whatever AT+CMEE says, as
    // 27.005 has it; the same answer stands in all three columns.
    auto cms = [](const char *name, const QByteArrayList &before, const QByteArray &command, int code) {
        const QByteArray answer = "\r\n+CMS ERROR: " + QByteArray::number(code) + "\r\n";
        QTest::newRow(name) << before << command << answer << answer;
    };
    cms("CSMS unknown service", {}, "AT+CSMS=2", 303);
    cms("CPMS unknown memory", {}, "AT+CPMS=\"XX\"", 303);
    cms("CPMS reports are not written", {}, "AT+CPMS=\"SM\",\"SR\"", 303);
    cms("CNMI not offered", {}, "AT+CNMI=3", 303);
    cms("CMGL unknown status", {}, "AT+CMGL=7", 304);
    cms("CMGL unknown status in text mode", {"AT+CMGF=1"}, "AT+CMGL=\"NEW\"", 305);
    cms("CMGR outside the memory", {}, "AT+CMGR=31", 321);
    cms("CMGD outside the memory", {}, "AT+CMGD=0", 321);
    cms("CMGD unknown flag", {}, "AT+CMGD=1,5", 304);
    cms("CSMP out of range", {}, "AT+CSMP=300", 305);
    cms("CNMA with nothing to acknowledge", {}, "AT+CNMA", 340);
    cms("CNMA under service 1 with nothing to acknowledge", {"AT+CSMS=1"}, "AT+CNMA", 340);

    // Commands the phone does not know: ERROR, whatever AT+CMEE says.
    QTest::newRow("unknown command") << QByteArrayList() << QByteArray("AT+CXYZ=1") << kError << kError;
}

void StandardCommandsTest::failuresFollowCmee()
{
    QFETCH(QByteArrayList, before);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, numeric);
    QFETCH(QByteArray, verbose);

    const bool cmsAnswer = numeric.contains("+CMS ERROR");
    const QByteArray plain = cmsAnswer ? numeric : kError;
    const QByteArray expected[] = {plain, numeric, verbose};
    for (int mode = 0; mode <= 2; ++mode) {
        PhoneClient client;
        QVERIFY(client.start(quiet(), QByteArrayList {"AT+CMEE=" + QByteArray::number(mode)} + before));
        QCOMPARE(client.line.exchange(command + "\r"), expected[mode]);
    }
}

void StandardCommandsTest::radioOffRefusesMessages()
{
    PhoneClient client;
    QVERIFY(client.start(quiet(), {"AT+CFUN=0"}));
    const QByteArray pdu = "00110005912143F50000FF0361F118";
    QCOMPARE(client.line.exchange("AT+CMGS=14\r"), QByteArray("\r\n> "));
    QVERIFY(client.line.write(pdu));
    QCOMPARE(client.line.exchange("\x1a"), QByteArray("\r\n+CMS ERROR: 331\r\n"));
    QVERIFY(client.phone->submissions().isEmpty());

    QVERIFY(client.prepare({"AT+CFUN=1"}));
    QCOMPARE(client.line.exchange("AT+CMGS=14\r"), QByteArray("\r\n> "));
    QVERIFY(client.line.write(pdu));
    QCOMPARE(client.line.exchange("\x1a"), QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
}

namespace {

// Held by storedProfile(): "Hello" from +447700900456, and a report on message 7 to the same number.
const QByteArray kHelloPdu = "0791447700091032" "04" "0C91447700094065" "0000" "62105090030000" "05" "C8329BFD06";
const QByteArray kReportPdu =
    "0791447700091032" "06" "07" "0C91447700094065" "62105090030000" "62105090130000" "00";
const QByteArray kStamp = "\"26/01/05,09:30:00+00\"";

VirtualPhoneProfile storedProfile()
{
    return with([](auto &p) {
        p.heldMessages = {{"+447700900456", "Hello"}, {"+447700900789", "Grüße € [1]", "SM", true},
                          {"07700900111", "Привет"}};
        p.heldReports = {{7, "+447700900456", 0}, {8, "+447700900789", 0x45}};
    });
}

} // namespace

void StandardCommandsTest::storedMessages_data()
{
    QTest::addColumn<QByteArrayList>("before");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("PDU list of unread") << QByteArrayList() << QByteArray("AT+CMGL=0")
                                        << "\r\n+CMGL: 1,0,,24\r\n" + kHelloPdu
                                               + "\r\n+CMGL: 3,0,,31\r\n"
                                                 "0791447700091032040B817007900011F10008621050900300000C041F04400438043204350442"
                                                 "\r\n\r\nOK\r\n";
    QTest::newRow("PDU read, extension characters") << QByteArrayList() << QByteArray("AT+CMGR=2")
                                                    << QByteArray("\r\n+CMGR: 1,,32\r\n"
                                                                  "0791447700091032040C914477000970980000621050900300000E"
                                                                  "47B9DF53066DCAA00D2FB6F101\r\n\r\nOK\r\n");
    QTest::newRow("text list of read") << QByteArrayList {"AT+CMGF=1"} << QByteArray("AT+CMGL=\"REC READ\"")
                                       << "\r\n+CMGL: 2,\"REC READ\",\"+447700900789\",," + kStamp
                                              + "\r\nGrüße € [1]\r\n\r\nOK\r\n";
    QTest::newRow("text read in UCS2") << QByteArrayList {"AT+CMGF=1", "AT+CSCS=\"UCS2\""} << QByteArray("AT+CMGR=3")
                                       << "\r\n+CMGR: \"REC UNREAD\",\"00300037003700300030003900300030003100310031\",,"
                                              + kStamp + "\r\n041F04400438043204350442\r\n\r\nOK\r\n";
    QTest::newRow("text read in HEX, two digits a septet") << QByteArrayList {"AT+CMGF=1", "AT+CSCS=\"HEX\""}
                                                          << QByteArray("AT+CMGR=1")
                                                          << "\r\n+CMGR: \"REC UNREAD\",\"+447700900456\",,"
                                                                 + kStamp + "\r\n48656C6C6F\r\n\r\nOK\r\n";
    QTest::newRow("PDU report from SR") << QByteArrayList {"AT+CPMS=\"SR\""} << QByteArray("AT+CMGR=1")
                                        << "\r\n+CMGR: 0,,25\r\n" + kReportPdu + "\r\n\r\nOK\r\n";
    QTest::newRow("text reports from SR") << QByteArrayList {"AT+CMGF=1", "AT+CPMS=\"SR\""}
                                          << QByteArray("AT+CMGL=\"ALL\"")
                                          << "\r\n+CMGL: 1,\"REC UNREAD\",6,7,\"+447700900456\",145," + kStamp
                                                 + ",\"26/01/05,09:31:00+00\",0"
                                                   "\r\n+CMGL: 2,\"REC UNREAD\",6,8,\"+447700900789\",145,"
                                                 + kStamp + ",\"26/01/05,09:31:00+00\",69\r\n\r\nOK\r\n";
    QTest::newRow("memories kept apart") << QByteArrayList {"AT+CPMS=\"ME\""} << QByteArray("AT+CMGL=4")
                                         << QByteArray("\r\nOK\r\n");
    QTest::newRow("counts") << QByteArrayList {"AT+CPMS=\"SR\",\"SM\",\"ME\""} << QByteArray("AT+CPMS?")
                            << info("+CPMS: \"SR\",2,30,\"SM\",3,30,\"ME\",0,30");
    QTest::newRow("delete test lists the filled slots") << QByteArrayList {"AT+CMGD=2"} << QByteArray("AT+CMGD=?")
                                                        << info("+CMGD: (1,3),(0-4)");
}

void StandardCommandsTest::storedMessages()
{
    QFETCH(QByteArrayList, before);
    QFETCH(QByteArray, command);

    PhoneClient client;
    QVERIFY(client.start(storedProfile(), before));
    QTEST(client.line.exchange(command + "\r"), "expected");
}

void StandardCommandsTest::readingMarksRead()
{
    PhoneClient client;
    QVERIFY(client.start(storedProfile()));
    QVERIFY(client.line.exchange("AT+CMGR=1\r").startsWith("\r\n+CMGR: 0,,24\r\n"));
    QVERIFY(client.line.exchange("AT+CMGR=1\r").startsWith("\r\n+CMGR: 1,,24\r\n"));
    // Listing the unread ones marks them read: a second listing finds none.
    QVERIFY(client.line.exchange("AT+CMGL=0\r").startsWith("\r\n+CMGL: 3,0,"));
    QCOMPARE(client.line.exchange("AT+CMGL=0\r"), kOk);
    QCOMPARE(client.line.exchange("AT+CMGL=4\r").count("+CMGL: "), 3);
}

void StandardCommandsTest::deleting()
{
    PhoneClient client;
    QVERIFY(client.start(storedProfile()));
    QCOMPARE(client.line.exchange("AT+CMGD=1\r"), kOk);
    QCOMPARE(client.line.exchange("AT+CMGR=1\r"), kOk);
    // Flag 1 deletes the read ones (slot 2), whatever the index.
    QCOMPARE(client.line.exchange("AT+CMGD=9,1\r"), kOk);
    QCOMPARE(client.line.exchange("AT+CMGD=?\r"), info("+CMGD: (3),(0-4)"));
    QCOMPARE(client.line.exchange("AT+CMGD=1,4\r"), kOk);
    QCOMPARE(client.line.exchange("AT+CMGL=4\r"), kOk);
    // Reports in SR are a memory of their own.
    QCOMPARE(client.line.exchange("AT+CPMS=\"SR\"\r"), info("+CPMS: 2,30,0,30,0,30"));
    QCOMPARE(client.line.exchange("AT+CMGD=1\r"), kOk);
    QCOMPARE(client.line.exchange("AT+CPMS?\r"), info("+CPMS: \"SR\",1,30,\"SM\",0,30,\"SM\",0,30"));
}

QTEST_GUILESS_MAIN(StandardCommandsTest)
#include "tst_standard_commands.moc"
