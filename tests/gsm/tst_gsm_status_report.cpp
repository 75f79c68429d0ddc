// Delivery reports read as the phone hands them over: PDUs (with and without
// the service-centre field), the text-mode form, and what each status means.

#include "gsm/NetworkPdus.h"
#include "gsm/StatusReport.h"

#include <QtTest>

using namespace corvane::gsm;

Q_DECLARE_METATYPE(corvane::gsm::DeliveryState)

namespace {

QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The fields every row of a reading test names; the times with their zones.
void compareFields(const StatusReport &report)
{
    QTEST(report.messageReference, "reference");
    QTEST(report.recipient, "recipient");
    QFETCH(QDateTime, submitted);
    QFETCH(QDateTime, discharged);
    QCOMPARE(report.submitted, submitted);
    QCOMPARE(report.submitted.offsetFromUtc(), submitted.offsetFromUtc());
    QCOMPARE(report.discharged, discharged);
    QCOMPARE(report.discharged.offsetFromUtc(), discharged.offsetFromUtc());
    QTEST(report.status, "status");
}

} // namespace

class TestGsmStatusReport : public QObject
{
    Q_OBJECT

private slots:
    void decodesPdus_data();
    void decodesPdus();
    void refusesPdus_data();
    void refusesPdus();
    void readsTextForm_data();
    void readsTextForm();
    void refusesTextForm_data();
    void refusesTextForm();
    void sortsStatusesIntoCategories_data();
    void sortsStatusesIntoCategories();
    void namesReasons();
    void readsWhatTheVirtualPhoneWrites();
};

void TestGsmStatusReport::decodesPdus_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("tpduLength");
    QTest::addColumn<QString>("serviceCentre");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QDateTime>("submitted");
    QTest::addColumn<QDateTime>("discharged");
    QTest::addColumn<int>("status");

    // Published by a modem manager's tests: a centre-specific "still trying" status.
    const QString published = QStringLiteral("07914356060013F1065A098136397339F7219011700463802190117004638030");
    QTest::newRow("with the centre's field") << published << -1 << QStringLiteral("+34656000311") << 90
                                             << QStringLiteral("639337937") << at("2012-09-11T07:40:36+02:00")
                                             << at("2012-09-11T07:40:36+02:00") << 0x30;
    QTest::newRow("with the centre's field, length announced")
        << published << 24 << QStringLiteral("+34656000311") << 90 << QStringLiteral("639337937")
        << at("2012-09-11T07:40:36+02:00") << at("2012-09-11T07:40:36+02:00") << 0x30;
    // Published as a phone's +CDS: the phone left the centre's field out,
    // which only the announced length reveals.
    QTest::newRow("without the centre's field")
        << QStringLiteral("06000B910221815716F2709021510121807090215101718000") << 25 << QString() << 0
        << QStringLiteral("+20121875612") << at("2007-09-12T15:10:12+02:00") << at("2007-09-12T15:10:17+02:00")
        << 0x00;
    // Built by hand: a zone west of Greenwich (sign bit), a permanent error.
    const QString expired = QStringLiteral("00062A0C91449711214365622181413350296221814133022946");
    QTest::newRow("negative zone, validity expired")
        << expired << -1 << QString() << 42 << QStringLiteral("+447911123456") << at("2026-12-18T14:33:05-03:00")
        << at("2026-12-18T14:33:20-03:00") << 0x46;
    // TP-PI and what it announces may follow the status.
    QTest::newRow("parameter indicator after the status")
        << expired + QStringLiteral("00") << -1 << QString() << 42 << QStringLiteral("+447911123456")
        << at("2026-12-18T14:33:05-03:00") << at("2026-12-18T14:33:20-03:00") << 0x46;
    QTest::newRow("lower-case hex") << published.toLower() << -1 << QStringLiteral("+34656000311") << 90
                                    << QStringLiteral("639337937") << at("2012-09-11T07:40:36+02:00")
                                    << at("2012-09-11T07:40:36+02:00") << 0x30;
}

void TestGsmStatusReport::decodesPdus()
{
    QFETCH(QString, hex);
    QFETCH(int, tpduLength);
    QString error;
    const std::optional<StatusReport> report = decodeStatusReportPdu(hex, tpduLength, &error);
    QVERIFY2(report, qPrintable(error));
    QTEST(report->serviceCentre, "serviceCentre");
    compareFields(*report);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!report->ofCommand);
}

void TestGsmStatusReport::refusesPdus_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("tpduLength");
    // Read as if it had the centre's field, the report is garbage: the
    // length must be passed when the phone gave it.
    QTest::newRow("field left out, length not passed")
        << QStringLiteral("06000B910221815716F2709021510121807090215101718000") << -1;
    QTest::newRow("length announced wrongly")
        << QStringLiteral("07914356060013F1065A098136397339F7219011700463802190117004638030") << 20;
    QTest::newRow("ends before the status")
        << QStringLiteral("07914356060013F1065A098136397339F72190117004638021901170046380") << -1;
    QTest::newRow("an SMS-DELIVER") << QStringLiteral("07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07") << -1;
    QTest::newRow("odd digit count") << QStringLiteral("0006000") << -1;
    QTest::newRow("not hex") << QStringLiteral("00062A0C9144971121436X") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestGsmStatusReport::refusesPdus()
{
    QFETCH(QString, hex);
    QFETCH(int, tpduLength);
    QString error;
    QVERIFY(!decodeStatusReportPdu(hex, tpduLength, &error));
    QVERIFY(!error.isEmpty());
}

void TestGsmStatusReport::readsTextForm_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QDateTime>("submitted");
    QTest::addColumn<QDateTime>("discharged");
    QTest::addColumn<int>("status");

    QTest::newRow("+CDS, national number")
        << QByteArray("+CDS: 6,90,\"639337937\",129,\"12/09/11,07:40:36+08\",\"12/09/11,07:40:36+08\",48") << 90
        << QStringLiteral("639337937") << at("2012-09-11T07:40:36+02:00") << at("2012-09-11T07:40:36+02:00")
        << 0x30;
    // Type 145 says international even where the phone wrote no "+".
    QTest::newRow("+CDS, type 145 without +")
        << QByteArray("+CDS: 6,42,\"447911123456\",145,\"26/12/18,14:33:05-12\",\"26/12/18,14:33:20-12\",70") << 42
        << QStringLiteral("+447911123456") << at("2026-12-18T14:33:05-03:00") << at("2026-12-18T14:33:20-03:00")
        << 0x46;
    QTest::newRow("+CMGR of a stored report")
        << QByteArray("+CMGR: \"REC UNREAD\",6,0,\"+20121875612\",145,\"07/09/12,15:10:12+08\",\"07/09/12,15:10:17+08\",0")
        << 0 << QStringLiteral("+20121875612") << at("2007-09-12T15:10:12+02:00") << at("2007-09-12T15:10:17+02:00")
        << 0;
    QTest::newRow("+CMGL of a stored report")
        << QByteArray("+CMGL: 3,\"REC READ\",6,0,\"+20121875612\",145,\"07/09/12,15:10:12+08\",\"07/09/12,15:10:17+08\",0")
        << 0 << QStringLiteral("+20121875612") << at("2007-09-12T15:10:12+02:00") << at("2007-09-12T15:10:17+02:00")
        << 0;
    QTest::newRow("no address, spaces")
        << QByteArray("  +CDS: 6, 255, , , \"26/01/02,03:04:05+00\", \"26/01/02,03:04:06+00\", 0\r\n") << 255
        << QString() << at("2026-01-02T03:04:05+00:00") << at("2026-01-02T03:04:06+00:00") << 0;
}

void TestGsmStatusReport::readsTextForm()
{
    QFETCH(QByteArray, line);
    QString error;
    const std::optional<StatusReport> report = parseTextStatusReport(line, &error);
    QVERIFY2(report, qPrintable(error));
    compareFields(*report);
}

void TestGsmStatusReport::refusesTextForm_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("too few fields") << QByteArray("+CDS: 6,90");
    QTest::newRow("an SMS-DELIVER's first octet")
        << QByteArray("+CDS: 4,90,\"1\",129,\"12/09/11,07:40:36+08\",\"12/09/11,07:40:36+08\",0");
    QTest::newRow("reference out of range")
        << QByteArray("+CDS: 6,256,\"1\",129,\"12/09/11,07:40:36+08\",\"12/09/11,07:40:36+08\",0");
    QTest::newRow("time without zone") << QByteArray("+CDS: 6,9,\"1\",129,\"12/09/11,07:40:36\",\"12/09/11,07:40:36+08\",0");
    QTest::newRow("month 13") << QByteArray("+CDS: 6,9,\"1\",129,\"12/13/11,07:40:36+08\",\"12/09/11,07:40:36+08\",0");
    QTest::newRow("PDU-mode length line") << QByteArray("+CDS: 24");
    QTest::newRow("another line") << QByteArray("+CMTI: \"SM\",3");
}

void TestGsmStatusReport::refusesTextForm()
{
    QFETCH(QByteArray, line);
    QString error;
    QVERIFY(!parseTextStatusReport(line, &error));
    QVERIFY(!error.isEmpty());
}

void TestGsmStatusReport::sortsStatusesIntoCategories_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<DeliveryState>("state");
    QTest::addColumn<bool>("final");
    QTest::newRow("0x00 received") << 0x00 << DeliveryState::Delivered << true;
    QTest::newRow("0x01 forwarded, unconfirmed") << 0x01 << DeliveryState::Completed << true;
    QTest::newRow("0x02 replaced") << 0x02 << DeliveryState::Completed << true;
    QTest::newRow("0x1F centre's own, completed") << 0x1F << DeliveryState::Completed << true;
    QTest::newRow("0x20 congestion, still trying") << 0x20 << DeliveryState::StillTrying << false;
    QTest::newRow("0x3F centre's own, still trying") << 0x3F << DeliveryState::StillTrying << false;
    QTest::newRow("0x40 permanent") << 0x40 << DeliveryState::PermanentError << true;
    QTest::newRow("0x46 validity expired") << 0x46 << DeliveryState::PermanentError << true;
    QTest::newRow("0x5F centre's own, permanent") << 0x5F << DeliveryState::PermanentError << true;
    QTest::newRow("0x60 congestion, given up") << 0x60 << DeliveryState::TemporaryError << true;
    QTest::newRow("0x7F centre's own, given up") << 0x7F << DeliveryState::TemporaryError << true;
    // Reserved: no proof of delivery, and no reason to wait on.
    QTest::newRow("0x80 reserved") << 0x80 << DeliveryState::TemporaryError << true;
    QTest::newRow("0xFF reserved") << 0xFF << DeliveryState::TemporaryError << true;
}

void TestGsmStatusReport::sortsStatusesIntoCategories()
{
    QFETCH(int, status);
    QFETCH(DeliveryState, state);
    QCOMPARE(deliveryState(status), state);
    QTEST(isFinal(deliveryState(status)), "final");
}

void TestGsmStatusReport::namesReasons()
{
    QCOMPARE(statusReason(0x46), QStringLiteral("validity period expired (0x46)"));
    QCOMPARE(statusReason(0x61), QStringLiteral("the recipient is busy (0x61)"));
    QCOMPARE(statusReason(0x55), QStringLiteral("the centre's own status (0x55)"));
    QCOMPARE(statusReason(0x4A), QStringLiteral("reserved status (0x4A)"));
    QCOMPARE(statusReason(0xC0), QStringLiteral("unknown status (0xC0)"));
}

// The virtual phone's reports are what the serial tests match: both forms
// must read back as written.
void TestGsmStatusReport::readsWhatTheVirtualPhoneWrites()
{
    StatusReportFields fields;
    fields.serviceCentre = QStringLiteral("+447785016005");
    fields.reference = 255;
    fields.recipient = QStringLiteral("+447911123456");
    fields.submitted = at("2026-12-18T14:33:05-03:00");
    fields.discharged = at("2026-12-18T14:34:59+05:30");
    fields.status = 0x62;
    const std::optional<StatusReport> report = decodeStatusReportPdu(encodeStatusReportPdu(fields));
    QVERIFY(report);
    QCOMPARE(report->serviceCentre, fields.serviceCentre);
    QCOMPARE(report->messageReference, fields.reference);
    QCOMPARE(report->recipient, fields.recipient);
    QCOMPARE(report->submitted, fields.submitted);
    QCOMPARE(report->discharged.offsetFromUtc(), 5 * 3600 + 1800);
    QCOMPARE(report->status, fields.status);

    const QByteArray line = QStringLiteral("+CDS: 6,%1,\"%2\",145,\"%3\",\"%4\",%5")
                                .arg(fields.reference)
                                .arg(fields.recipient, textModeTimestamp(fields.submitted),
                                     textModeTimestamp(fields.discharged))
                                .arg(fields.status)
                                .toLatin1();
    const std::optional<StatusReport> text = parseTextStatusReport(line);
    QVERIFY(text);
    QCOMPARE(text->discharged, fields.discharged);
    QCOMPARE(text->discharged.offsetFromUtc(), 5 * 3600 + 1800);
}

QTEST_APPLESS_MAIN(TestGsmStatusReport)
#include "tst_gsm_status_report.moc"
