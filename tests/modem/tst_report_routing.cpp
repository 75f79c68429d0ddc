// Where delivery reports go: the routing chosen from what a phone offers,
// and the reports the phone stored, read, deleted and the storage put back,
// against the virtual phone.

#include "ModemFixture.h"
#include "modem/ReportRouting.h"

#include <QtTest>

using namespace corvane;

class TestReportRouting : public QObject
{
    Q_OBJECT

private slots:
    void readsOfferedValues_data();
    void readsOfferedValues();
    void choosesRouting_data();
    void choosesRouting();
    void routesAndLeavesOnThePhone();
    void takesEveryStoredReport_data();
    void takesEveryStoredReport();
    void takesAnnouncedReportFromSrWhenSmIsEmpty();
};

void TestReportRouting::readsOfferedValues_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("range") << QByteArray("(0-2)") << QList<int>{0, 1, 2};
    QTest::newRow("list") << QByteArray("(0,2)") << QList<int>{0, 2};
    QTest::newRow("mixed") << QByteArray("(0-1,3)") << QList<int>{0, 1, 3};
    QTest::newRow("bare") << QByteArray("1") << QList<int>{1};
    QTest::newRow("spaces") << QByteArray(" ( 0 , 2 ) ") << QList<int>{0, 2};
    QTest::newRow("empty") << QByteArray("()") << QList<int>{};
    QTest::newRow("garbage") << QByteArray("(a-b)") << QList<int>{};
}

void TestReportRouting::readsOfferedValues()
{
    QFETCH(QByteArray, group);
    QTEST(at::offeredValues(group), "values");
}

void TestReportRouting::choosesRouting_data()
{
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<int>("ds");
    QTest::addColumn<QByteArray>("enter");
    QTest::addColumn<QByteArray>("leave");
    const QByteArray full = "+CNMI: (0-2),(0-3),(0,2),(0-2),(0,1)";
    QTest::newRow("+CDS offered: taken, the rest kept")
        << full << QByteArray("+CNMI: 2,1,0,0,0") << 1 << QByteArray("AT+CNMI=2,1,0,1,0\r\n")
        << QByteArray("AT+CNMI=2,1,0,2,0\r\n");
    // Mode 0 buffers everything in the phone: nothing would come.
    QTest::newRow("mode 0 now: 2 for the job, 0 back on leaving")
        << full << QByteArray("+CNMI: 0,0,0,0,0") << 1 << QByteArray("AT+CNMI=2,0,0,1,0\r\n")
        << QByteArray("AT+CNMI=0,0,0,2,0\r\n");
    QTest::newRow("only +CDSI offered")
        << QByteArray("+CNMI: (1,2),(0-3),(0),(0,2),(0)") << QByteArray("+CNMI: 1,1,0,0,0") << 2
        << QByteArray("AT+CNMI=1,1,0,2,0\r\n") << QByteArray("AT+CNMI=1,1,0,2,0\r\n");
    QTest::newRow("no report routing: stored by the phone")
        << QByteArray("+CNMI: (0-2),(0-3),(0),(0),(0)") << QByteArray("+CNMI: 2,1,0,0,0") << 0 << QByteArray()
        << QByteArray();
    QTest::newRow("+CDS only, ds 1 now: 0 on leaving")
        << QByteArray("+CNMI: (1,2),(0-3),(0),(0,1),(0)") << QByteArray("+CNMI: 2,1,0,1,0") << 1
        << QByteArray("AT+CNMI=2,1,0,1,0\r\n") << QByteArray("AT+CNMI=2,1,0,0,0\r\n");
    QTest::newRow("current not told: left out")
        << full << QByteArray() << 1 << QByteArray("AT+CNMI=2,,,1,\r\n") << QByteArray("AT+CNMI=,,,2,\r\n");
    QTest::newRow("no handing-over mode") << QByteArray("+CNMI: (0),(0-3),(0),(0-2),(0)") << QByteArray("+CNMI: 0,0,0,0,0")
                                          << 0 << QByteArray() << QByteArray("AT+CNMI=0,0,0,2,0\r\n");
    QTest::newRow("an answer too short") << QByteArray("+CNMI: (0-2),(0-3)") << QByteArray() << 0 << QByteArray()
                                         << QByteArray();
}

void TestReportRouting::choosesRouting()
{
    QFETCH(QByteArray, offered);
    QFETCH(QByteArray, current);
    const at::ReportRouting routing = at::chooseReportRouting(offered, current);
    QTEST(routing.ds, "ds");
    QTEST(routing.enter, "enter");
    QTEST(routing.leave, "leave");
}

void TestReportRouting::routesAndLeavesOnThePhone()
{
    modemtest::ModemOnPhone rig;
    QVERIFY(rig.ready());
    QCOMPARE(rig.modem.routeDeliveryReports(), 1);
    QVERIFY(rig.modem.Write_Command(0, "AT+CNMI?\r\n"));
    rig.modem.Read_Command(0, "\r\nOK\r\n");
    QVERIFY2(rig.modem.m_sLastResponse().contains(QLatin1String("+CNMI: 2,0,0,1,0")), qPrintable(rig.modem.m_sLastResponse()));
    rig.modem.leaveDeliveryReportRouting();
    QVERIFY(rig.modem.Write_Command(0, "AT+CNMI?\r\n"));
    rig.modem.Read_Command(0, "\r\nOK\r\n");
    QVERIFY2(rig.modem.m_sLastResponse().contains(QLatin1String("+CNMI: 0,0,0,2,0")), qPrintable(rig.modem.m_sLastResponse()));
}

void TestReportRouting::takesEveryStoredReport_data()
{
    QTest::addColumn<bool>("textMode");
    QTest::newRow("PDU mode") << false;
    QTest::newRow("text mode") << true;
}

void TestReportRouting::takesEveryStoredReport()
{
    QFETCH(bool, textMode);
    VirtualPhoneProfile profile;
    profile.heldReports = {{17, QStringLiteral("+447911123456"), 0x00}, {18, QStringLiteral("+447922654321"), 0x46}};
    modemtest::ModemOnPhone rig(profile);
    QVERIFY(rig.ready());
    QVERIFY(textMode ? rig.modem.Prepare_Modem_For_Text_SMS(0) : rig.modem.Prepare_Modem_For_PDU_SMS(0));
    const qsizetype mark = rig.phone->commandLog().size();

    const QList<gsm::StatusReport> reports = rig.modem.takeAllStoredReports();
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.at(0).messageReference, 17);
    QCOMPARE(reports.at(0).recipient, QStringLiteral("+447911123456"));
    QCOMPARE(reports.at(0).status, 0x00);
    QCOMPARE(reports.at(1).messageReference, 18);
    QCOMPARE(reports.at(1).status, 0x46);
    const QStringList commands = rig.commandsSince(mark);
    QVERIFY2(commands.contains(QStringLiteral("AT+CPMS=\"SR\"")), qPrintable(commands.join(" | ")));
    QVERIFY2(commands.last() == QStringLiteral("AT+CPMS=\"SM\""), qPrintable(commands.join(" | ")));
    // Deleted once read: a second look finds none.
    QVERIFY(rig.modem.takeAllStoredReports().isEmpty());
}

// The quirk of some phones: "+CDSI: \"SM\",1" for a report kept in "SR".
void TestReportRouting::takesAnnouncedReportFromSrWhenSmIsEmpty()
{
    VirtualPhoneProfile profile;
    profile.heldReports = {{200, QStringLiteral("+447911123456"), 0x00}};
    modemtest::ModemOnPhone rig(profile);
    QVERIFY(rig.ready());
    QVERIFY(rig.modem.Prepare_Modem_For_PDU_SMS(0));
    const std::optional<gsm::StatusReport> report = rig.modem.takeStoredReport("SM", 1);
    QVERIFY(report);
    QCOMPARE(report->messageReference, 200);
    QVERIFY(rig.modem.takeAllStoredReports().isEmpty()); // it was deleted
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("announced a delivery report in SR")));
    QVERIFY(!rig.modem.takeStoredReport("SR", 1));
}

QTEST_MAIN(TestReportRouting)
#include "tst_report_routing.moc"
