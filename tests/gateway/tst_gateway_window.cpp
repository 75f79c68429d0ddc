// The main window sending through a real Kannel: with the gateway chosen in
// the device wizard's settings, the job goes through the gateway, asks for
// delivery reports at the window's listener, and the Status column ends
// "Delivered" for every row, a long message included.

#include "KannelHarness.h"
#include "ui/sending/SendRig.h"

#include "gateway/GatewayDevice.h"
#include "gateway/GatewaySettings.h"
#include "sending/SendTexts.h"
#include "support/FakeSendsms.h"
#include "support/ScriptedPrompter.h"

#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;

class GatewayWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void deliveredInTheStatusColumn();
    void noListenerNoRows();
};

void GatewayWindowTest::deliveredInTheStatusColumn()
{
    KannelHarness kannel;
    KANNEL_START(kannel);
    QTemporaryDir data;
    ScriptedPrompter prompter;
    SendRig rig(data.path());
    rig.window->show();

    GatewaySettings settings;
    settings.account = {kannel.sendsmsUrl(), kannel.user(), kannel.password()};
    QString error;
    QVERIFY2(writeGatewaySettings(settings, &error), qPrintable(error));
    sel_port_name_str = kGatewayDeviceName;
    sel_port_bsd_str = kannel.sendsmsUrl().toString();

    const QString longText = QStringLiteral("The surgery is closed on Friday afternoon. ").repeated(8);
    rig.addRows({"+4915112345678", "+4915112345679"}, QStringLiteral("Hi"));
    rig.recipients()->append(RecipientEntry{QStringLiteral("+4915112345670"), longText});
    rig.option("_Delivery_Reports_Chk")->setChecked(true);
    rig.window->findChild<QSpinBox *>(QStringLiteral("_wait_reports_spin"))->setValue(5); // ends on the last report

    const int before = rig.finishedJobs;
    QTest::mouseClick(rig.sendButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rig.finishedJobs > before, 120000);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.runner()->isRunning(), 30000);

    QCOMPARE(rig.lastSummary->end, SendSummary::End::Completed);
    QCOMPARE(rig.lastSummary->sent, 3);
    const QRegularExpression delivered(QStringLiteral("^Delivered \\d\\d:\\d\\d$"));
    for (int row = 0; row < 3; ++row) {
        const QString status = rig.recipients()->index(row, 2).data().toString();
        QVERIFY2(delivered.match(status).hasMatch(), qPrintable(QStringLiteral("row %1: %2").arg(row).arg(status)));
    }
    QCOMPARE(rig.lastSummary->rows.at(2).parts, 3);
    QCOMPARE(prompter.messages().size(), 1); // the completion, nothing else
    QVERIFY(prompter.messages().first().contains(sendtext::kCompleted));
    // Each message reached the gateway's test centre once (the long one in its three parts).
    QTRY_COMPARE_WITH_TIMEOUT(kannel.receivedMessages().size(), 5, 30000);
    rig.option("_Delivery_Reports_Chk")->setChecked(false);
    sel_port_bsd_str.clear();
}

// Reports asked for, but this computer cannot take them at the address
// given: the job says so before any row goes, rather than leave every row
// waiting for reports that can never come.
void GatewayWindowTest::noListenerNoRows()
{
    FakeSendsms gateway(400, "Invalid receiver");
    QTemporaryDir data;
    ScriptedPrompter prompter;
    SendRig rig(data.path());
    rig.window->show();
    GatewaySettings settings;
    settings.account = {gateway.url(), QStringLiteral("corvane"), QStringLiteral("secret")};
    settings.listener = {QStringLiteral("192.0.2.1"), 0}; // not an address of this computer
    QString error;
    QVERIFY2(writeGatewaySettings(settings, &error), qPrintable(error));
    sel_port_name_str = kGatewayDeviceName;
    sel_port_bsd_str = gateway.url().toString();
    rig.addRows({"+4915112345678"}, QStringLiteral("Hi"));
    rig.option("_Delivery_Reports_Chk")->setChecked(true);

    const int before = rig.finishedJobs;
    QTest::mouseClick(rig.sendButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rig.finishedJobs > before, 60000);
    QCOMPARE(rig.lastSummary->end, SendSummary::End::Failed);
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY2(prompter.messages().first().contains(QStringLiteral("192.0.2.1")), qPrintable(prompter.messages().first()));
    QCOMPARE(gateway.requests().size(), 1); // the check that sends nothing, and no row
    rig.option("_Delivery_Reports_Chk")->setChecked(false);
    sel_port_bsd_str.clear();
}

QTEST_MAIN(GatewayWindowTest)
#include "tst_gateway_window.moc"
