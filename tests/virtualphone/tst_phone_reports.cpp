// The virtual phone's side of delivery reports: a report for each message
// that asks for one, delivered after a chosen time with a chosen status,
// routed as AT+CNMI says (+CDS, or stored in SR with +CDSI), under service 1
// only once the last one was acknowledged.
#include "PhoneClient.h"
#include "PhoneProfiles.h"

#include <QtTest>

using corvane::VirtualPhoneProfile;

Q_DECLARE_METATYPE(VirtualPhoneProfile)

namespace {

// "abc" to +12345 with TP-SRR set (first octet 0x31), 14 TPDU octets; and the same without it.
const QByteArray kAskingPdu = "00310005912143F50000FF0361F118";
const QByteArray kPlainPdu = "00110005912143F50000FF0361F118";
const QByteArray kOk = "\r\nOK\r\n";

// The report on message <reference> to +12345 through the phone's centre, both time stamps any.
QString reportPdu(int reference, const char *status)
{
    return QStringLiteral("079144770009103206") + QStringLiteral("%1").arg(reference, 2, 16, QLatin1Char('0')).toUpper()
           + QStringLiteral("05912143F5[0-9]{28}") + QLatin1String(status);
}
} // namespace

class PhoneReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void routing_data();
    void routing();
    void reportComesAfterItsTime();
    void storedReportIsReadInSr();
    void serviceOneWaitsForTheAcknowledgement();
    void missedAcknowledgementTurnsRoutingOff();
    void reportsAreStoredWithNobodyThere();
    void referenceWrapsInReportsAsInAnswers();
};

void PhoneReportsTest::routing_data()
{
    QTest::addColumn<VirtualPhoneProfile>("profile");
    QTest::addColumn<QByteArrayList>("setup");
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<QString>("expected"); // a pattern for the answer to the message and to the AT after it

    const QString answer = QStringLiteral("^\\r\\n\\+CMGS: 1\\r\\n\\r\\nOK\\r\\n");
    const QByteArrayList cds {"AT+CNMI=2,1,0,1,0"};
    const QByteArrayList cdsi {"AT+CNMI=2,1,0,2,0"};

    QTest::newRow("+CDS, delivered") << quiet() << cds << kAskingPdu
                                     << answer + "\\r\\n\\+CDS: 22\\r\\n" + reportPdu(1, "00") + "\\r\\n\\r\\nOK\\r\\n$";
    QTest::newRow("+CDS, failed") << with([](auto &p) { p.reportStatus = 0x45; }) << cds << kAskingPdu
                                  << answer + "\\r\\n\\+CDS: 22\\r\\n" + reportPdu(1, "45") + "\\r\\n\\r\\nOK\\r\\n$";
    QTest::newRow("+CDS, failed for that number")
        << with([](auto &p) { p.reportStatusFor = {{"+12345", 0x62}}; }) << cds << kAskingPdu
        << answer + "\\r\\n\\+CDS: 22\\r\\n" + reportPdu(1, "62") + "\\r\\n\\r\\nOK\\r\\n$";
    QTest::newRow("+CDS in text mode") << quiet() << QByteArrayList {"AT+CMGF=1", "AT+CSMP=49,167,0,0", cds.first()}
                                       << QByteArray()
                                       << answer + "\\r\\n\\+CDS: 6,1,\"\\+12345\",145,\"[0-9/]{8},[0-9:]{8}\\+00\","
                                                   "\"[0-9/]{8},[0-9:]{8}\\+00\",0\\r\\n\\r\\nOK\\r\\n$";
    QTest::newRow("+CDSI, stored in SR") << quiet() << cdsi << kAskingPdu
                                         << answer + "\\r\\n\\+CDSI: \"SR\",1\\r\\n\\r\\nOK\\r\\n$";
    QTest::newRow("+CDSI, announced in SM") << with([](auto &p) { p.announcesReportsInSm = true; }) << cdsi
                                            << kAskingPdu << answer + "\\r\\n\\+CDSI: \"SM\",1\\r\\n\\r\\nOK\\r\\n$";
    QTest::newRow("not routed") << quiet() << QByteArrayList {"AT+CNMI=2,1,0,0,0"} << kAskingPdu
                                << answer + "\\r\\nOK\\r\\n$";
    QTest::newRow("not asked for") << quiet() << cds << kPlainPdu << answer + "\\r\\nOK\\r\\n$";
    QTest::newRow("network sends none") << with([](auto &p) { p.sendsReports = false; }) << cds << kAskingPdu
                                        << answer + "\\r\\nOK\\r\\n$";
}

void PhoneReportsTest::routing()
{
    QFETCH(VirtualPhoneProfile, profile);
    QFETCH(QByteArrayList, setup);
    QFETCH(QByteArray, pdu);
    QFETCH(QString, expected);

    PhoneClient client;
    QVERIFY(client.start(profile, setup));
    // Text mode (no PDU): the report follows TP-SRR of AT+CSMP's first octet.
    const QByteArray answer = pdu.isEmpty() ? client.submit("AT+CMGS=\"+12345\"", "abc") : client.submit(pdu);
    QVERIFY2(QRegularExpression(expected).match(QString::fromLatin1(answer)).hasMatch(), answer.constData());
}

void PhoneReportsTest::reportComesAfterItsTime()
{
    PhoneClient client;
    QVERIFY(client.start(with([](auto &p) { p.reportAfterMs = 300; }), {"AT+CNMI=2,1,0,1,0"}));
    QElapsedTimer clock;
    clock.start();
    QByteArray received = client.submit(kAskingPdu);
    QVERIFY(received.startsWith("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
    if (!received.contains("+CDS"))
        received += client.waitFor(QRegularExpression("\\+CDS: 22\\r\\n[0-9A-F]+\\r\\n$"));
    QVERIFY2(received.contains("+CDS: 22"), received.constData());
    QVERIFY(clock.elapsed() >= 300);
}

void PhoneReportsTest::storedReportIsReadInSr()
{
    PhoneClient client;
    QVERIFY(client.start(with([](auto &p) { p.announcesReportsInSm = true; }), {"AT+CNMI=2,1,0,2,0"}));
    QVERIFY(client.submit(kAskingPdu).contains("+CDSI: \"SM\",1"));
    // Announced in SM, the report is not there but in SR.
    QCOMPARE(client.line.exchange("AT+CMGR=1\r"), kOk);
    QCOMPARE(client.line.exchange("AT+CPMS=\"SR\"\r"), info("+CPMS: 1,30,0,30,0,30"));
    const QByteArray read = client.line.exchange("AT+CMGR=1\r");
    QVERIFY2(QRegularExpression("^\\r\\n\\+CMGR: 0,,22\\r\\n" + reportPdu(1, "00") + "\\r\\n\\r\\nOK\\r\\n$")
                 .match(QString::fromLatin1(read))
                 .hasMatch(),
             read.constData());
    QCOMPARE(client.line.exchange("AT+CMGD=1\r"), kOk);
    QCOMPARE(client.line.exchange("AT+CPMS?\r"), info("+CPMS: \"SR\",0,30,\"SM\",0,30,\"SM\",0,30"));
}

void PhoneReportsTest::serviceOneWaitsForTheAcknowledgement()
{
    PhoneClient client;
    QVERIFY(client.start(with([](auto &p) { p.acknowledgeWithinMs = 60000; }), {"AT+CSMS=1", "AT+CNMI=2,1,0,1,0"}));
    QVERIFY(client.submit(kAskingPdu).contains("+CDS: 22"));
    // The second report waits for the first one's acknowledgement.
    QCOMPARE(client.submit(kAskingPdu), QByteArray("\r\n+CMGS: 2\r\n\r\nOK\r\n\r\nOK\r\n"));
    // Acknowledged, the first one lets the second one go at once.
    QVERIFY(client.line.write("AT+CNMA\r"));
    const QRegularExpression acknowledgedThenReport("^\\r\\nOK\\r\\n\\r\\n\\+CDS: 22\\r\\n" + reportPdu(2, "00")
                                                    + "\\r\\n$");
    const QByteArray second = client.waitFor(acknowledgedThenReport);
    QVERIFY2(acknowledgedThenReport.match(QString::fromLatin1(second)).hasMatch(), second.constData());
    QCOMPARE(client.line.exchange("AT+CNMA\r"), kOk);
    QCOMPARE(client.line.exchange("AT+CNMA\r"), QByteArray("\r\n+CMS ERROR: 340\r\n"));
}

void PhoneReportsTest::missedAcknowledgementTurnsRoutingOff()
{
    PhoneClient client;
    QVERIFY(client.start(with([](auto &p) { p.acknowledgeWithinMs = 200; }), {"AT+CSMS=1", "AT+CNMI=2,1,0,1,0"}));
    QVERIFY(client.submit(kAskingPdu).contains("+CDS: 22"));
    QVERIFY(!client.submit(kAskingPdu).contains("+CDS"));
    // Once the time is up the phone has turned routing off, and the second report went nowhere.
    QTRY_COMPARE_WITH_TIMEOUT(client.line.exchange("AT+CNMI?\r"), info("+CNMI: 2,0,0,0,0"), 5000);
    QCOMPARE(client.line.exchange("AT+CNMA\r"), QByteArray("\r\n+CMS ERROR: 340\r\n"));
    QCOMPARE(client.line.exchange("AT+CPMS=\"SR\"\r"), info("+CPMS: 0,30,0,30,0,30"));
}

void PhoneReportsTest::reportsAreStoredWithNobodyThere()
{
    PhoneClient client;
    QVERIFY(client.start(with([](auto &p) { p.reportAfterMs = 200; }), {"AT+CNMI=2,1,0,2,0"}));
    QCOMPARE(client.submit(kAskingPdu), QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n\r\nOK\r\n"));
    client.line.port().close();

    // The next client finds the report in SR.
    PhoneLine next;
    QVERIFY(next.open(client.phone->devicePath()));
    QVERIFY(PhoneLine::isComplete(next.exchange("AT+CPMS=\"SR\"\r")));
    QTRY_COMPARE_WITH_TIMEOUT(next.exchange("AT+CPMS?\r"), info("+CPMS: \"SR\",1,30,\"SM\",0,30,\"SM\",0,30"), 5000);
}

void PhoneReportsTest::referenceWrapsInReportsAsInAnswers()
{
    PhoneClient client;
    QVERIFY(client.start(with([](auto &p) { p.storageSlots = 300; }), {"AT+CNMI=2,1,0,2,0"}));
    QByteArray last;
    for (int i = 1; i <= 257; ++i)
        last = client.submit(kAskingPdu);
    // The 256th message is answered 0, the 257th 1, and their reports say so.
    QVERIFY2(last.startsWith("\r\n+CMGS: 1\r\n") && last.contains("+CDSI: \"SR\",257"), last.constData());
    QVERIFY(PhoneLine::isComplete(client.line.exchange("AT+CPMS=\"SR\"\r")));
    QVERIFY(client.line.exchange("AT+CMGR=255\r").contains("\r\n" + reportPdu(255, "00").left(20).toLatin1()));
    QVERIFY(client.line.exchange("AT+CMGR=256\r").contains("\r\n" + reportPdu(0, "00").left(20).toLatin1()));
    QVERIFY(client.line.exchange("AT+CMGR=257\r").contains("\r\n" + reportPdu(1, "00").left(20).toLatin1()));
}

QTEST_GUILESS_MAIN(PhoneReportsTest)
#include "tst_phone_reports.moc"
