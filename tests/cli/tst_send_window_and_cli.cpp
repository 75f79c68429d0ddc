// One scenario sent through the main window and through corvane-send, each to
// a virtual phone of its own: the phones receive the same messages and the
// sent-items and template files come out byte for byte the same, apart from
// the date, and the window's Status column tells each row's outcome as the
// program's report does.

#include "SendProcess.h"
#include "ui/sending/SendRig.h"

#include "core/DataFolder.h"
#include "sending/SendReport.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using corvane::ReceivedMessage;
using corvane::VirtualPhone;

namespace {

const QStringList kNumbers = {"5550001", "5550002", "5550001", "5550003"};
const QString kMessage = QStringLiteral("Grüße an alle,\nbis Montag");
const QByteArray kEarlierTemplate = "An earlier template\n";

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Sent records carry the day of sending: BEL date VT.
QByteArray withoutDates(QByteArray records)
{
    static const QRegularExpression date(QStringLiteral("\\x07\\d\\d/\\d\\d/\\d{4}\\x0B"));
    return QString::fromUtf8(records).replace(date, QStringLiteral("\x07<date>\x0B")).toUtf8();
}

QStringList describe(const QList<ReceivedMessage> &messages)
{
    QStringList lines;
    for (const ReceivedMessage &m : messages)
        lines << m.destination + QLatin1Char(' ') + m.coding + QLatin1Char(' ') + m.serviceCentre + QLatin1Char(' ') + m.text;
    return lines;
}

struct Stores
{
    QByteArray sentItems;
    QByteArray templates;
    QStringList received;
    QList<corvane::Outcome> outcomes;
};

} // namespace

class SendWindowAndCliTest : public QObject
{
    Q_OBJECT
private slots:
    void sameScenarioSameStores();

private:
    Stores throughWindow(const QString &resourcePath);
    Stores throughCli(const QString &resourcePath);
};

Stores SendWindowAndCliTest::throughWindow(const QString &resourcePath)
{
    ScriptedPrompter prompter;
    VirtualPhone phone;
    if (!phone.start())
        qFatal("virtual phone did not start");
    SendRig rig(resourcePath);
    writeFile(Templates_Path, kEarlierTemplate);
    rig.window->show();
    rig.selectDevice(phone);
    rig.addRows(kNumbers, kMessage);
    rig.option("_Unicode_SMS_Chk")->setChecked(true);
    rig.option("_Skip_Duplicate_Chk")->setChecked(true);
    rig.option("_Save_Sent_Item_Chk")->setChecked(true);
    rig.option("_Save_Templates_Chk")->setChecked(true);
    corvane::SendJobSettings fast;
    fast.paceMs = 20;
    rig.runner()->setSettings(fast);

    QTest::mouseClick(rig.sendButton(), Qt::LeftButton);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(rig.finishedJobs == 1, 60000); }();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!rig.runner()->isRunning(), 60000); }();
    if (!rig.lastSummary || rig.lastSummary->end != corvane::SendSummary::End::Completed)
        qWarning("the window's job did not complete: %s", qPrintable(prompter.messages().join(QLatin1Char('|'))));
    sel_port_bsd_str.clear();
    QList<corvane::Outcome> outcomes;
    [&] { QTRY_VERIFY(rig.recipients()->status(0).outcome != corvane::Outcome::None); }();
    for (int row = 0; row < rig.recipients()->rowCount(); ++row)
        outcomes << rig.recipients()->status(row).outcome;
    return {fileContent(Sent_Item_Path), fileContent(Templates_Path), describe(phone.messages()), outcomes};
}

Stores SendWindowAndCliTest::throughCli(const QString &resourcePath)
{
    VirtualPhone phone;
    if (!phone.start())
        qFatal("virtual phone did not start");
    corvane::setStorePaths(resourcePath);
    Check_Path_And_Create_Files();
    writeFile(Templates_Path, kEarlierTemplate);

    QStringList arguments = {"--device", phone.devicePath(), "--message", kMessage, "--unicode", "--skip-duplicates",
                             "--save-sent", "--save-templates", "--resource-dir", resourcePath,
                             "--send-interval", "20", // the window's pace
                             "--report", resourcePath + QStringLiteral("/report.csv")};
    for (const QString &number : kNumbers)
        arguments << QStringLiteral("--to") << number;
    const SendRun run = runCorvaneSend(arguments);
    if (run.exitCode != 0)
        qWarning("corvane-send ended with %d: %s", run.exitCode, qPrintable(run.err));
    QString error;
    QList<corvane::Outcome> outcomes;
    for (const corvane::ReportRow &row : corvane::readSendReport(resourcePath + QStringLiteral("/report.csv"), &error))
        outcomes << row.outcome;
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return {fileContent(Sent_Item_Path), fileContent(Templates_Path), describe(phone.messages()), outcomes};
}

void SendWindowAndCliTest::sameScenarioSameStores()
{
    QTemporaryDir windowData;
    QTemporaryDir cliData;
    QVERIFY(windowData.isValid() && cliData.isValid());

    const Stores window = throughWindow(windowData.path());
    const Stores cli = throughCli(cliData.path());

    // The scenario did what it says: three messages, the duplicate skipped.
    QCOMPARE(window.received.size(), 3);
    QCOMPARE(window.sentItems.count('\n'), 3);
    QVERIFY(window.templates.startsWith(kEarlierTemplate));
    QVERIFY(window.templates.size() > kEarlierTemplate.size());

    QCOMPARE(cli.received, window.received);
    QCOMPARE(withoutDates(cli.sentItems), withoutDates(window.sentItems));
    QCOMPARE(cli.templates, window.templates);
    using Kind = corvane::Outcome;
    QCOMPARE(window.outcomes, (QList<Kind>{Kind::Sent, Kind::Sent, Kind::Skipped, Kind::Sent}));
    QCOMPARE(cli.outcomes, window.outcomes);
}

QTEST_MAIN(SendWindowAndCliTest)
#include "tst_send_window_and_cli.moc"
