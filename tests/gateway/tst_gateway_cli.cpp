// corvane-send --gateway against a Kannel on loopback: the password stays in
// its file, the report tells each row, and --only queued takes exactly the
// rows the gateway kept.

#include "KannelHarness.h"
#include "cli/SendProcess.h"
#include "gateway/GatewaySettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class GatewayCliTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void passwordFileOthersCanReadIsRefused();
    void sendsAndReports();
    void onlyQueuedSendsTheKeptRowsAgain();
    void deliveryReportsOfGoodAndBadNumbers();
    void reportsThatCannotBeTakenSendNothing();

private:
    QStringList gatewayArguments(const KannelHarness &kannel) const;
    QString writePassword(const QString &password, QFileDevice::Permissions permissions);
    QStringList reportLines(const QString &path) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void GatewayCliTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

QString GatewayCliTest::writePassword(const QString &password, QFileDevice::Permissions permissions)
{
    const QString path = m_dir->filePath(QStringLiteral("password"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(password.toUtf8() + "\n") < 0)
        qFatal("cannot write the password file");
    file.close();
    file.setPermissions(permissions);
    return path;
}

QStringList GatewayCliTest::gatewayArguments(const KannelHarness &kannel) const
{
    return {QStringLiteral("--gateway"), kannel.sendsmsUrl().toString(), QStringLiteral("--gateway-user"), kannel.user(),
            QStringLiteral("--gateway-password-file"), m_dir->filePath(QStringLiteral("password")),
            QStringLiteral("--resource-dir"), m_dir->filePath(QStringLiteral("data"))};
}

QStringList GatewayCliTest::reportLines(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void GatewayCliTest::passwordFileOthersCanReadIsRefused()
{
    // No gateway is needed: the file is refused before anything is opened.
    const QString path = writePassword(QStringLiteral("secret"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                     | QFileDevice::ReadOther);
    const SendRun run = runCorvaneSend({QStringLiteral("--gateway"), QStringLiteral("http://127.0.0.1:9/cgi-bin/sendsms"),
                                        QStringLiteral("--gateway-user"), QStringLiteral("u"),
                                        QStringLiteral("--gateway-password-file"), path, QStringLiteral("--to"),
                                        QStringLiteral("+4915112345678"), QStringLiteral("--message"),
                                        QStringLiteral("hi")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QLatin1String("chmod 600")), qPrintable(run.err));
}

void GatewayCliTest::sendsAndReports()
{
    KannelHarness kannel;
    KANNEL_START(kannel);
    writePassword(kannel.password(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString report = m_dir->filePath(QStringLiteral("report.csv"));
    const SendRun run = runCorvaneSend(gatewayArguments(kannel)
                                       << QStringLiteral("--to") << QStringLiteral("+4915112345670")
                                       << QStringLiteral("--to") << QStringLiteral("+4915112345671")
                                       << QStringLiteral("--message") << QStringLiteral("Über 1+1")
                                       << QStringLiteral("--unicode") << QStringLiteral("--report") << report);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(!run.err.contains(kannel.password()));
    const QStringList lines = reportLines(report);
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines.mid(1)) {
        QVERIFY2(line.contains(QLatin1String(",sent,")), qPrintable(line));
        QVERIFY2(line.contains(QLatin1String(",gateway-ucs2,")), qPrintable(line));
    }
    QTRY_COMPARE_WITH_TIMEOUT(kannel.receivedMessages().size(), 2, 30000);
    // Through the gateway with coding 2: UCS2 on the SMSC side.
    QVERIFY2(kannel.receivedMessages().first().contains(QLatin1String(" ucs-2 ")),
             qPrintable(kannel.receivedMessages().first()));

    // Wrong credentials: checked before the first row, nothing sent.
    writePassword(QStringLiteral("wrong"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const SendRun refused = runCorvaneSend(gatewayArguments(kannel) << QStringLiteral("--to")
                                                                    << QStringLiteral("+4915112345672")
                                                                    << QStringLiteral("--message") << QStringLiteral("x"));
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QLatin1String("refused the user name or password")), qPrintable(refused.err));
    QCOMPARE(kannel.receivedMessages().size(), 2);
}

void GatewayCliTest::onlyQueuedSendsTheKeptRowsAgain()
{
    KannelHarness kannel;
    KANNEL_START(kannel, {{QStringLiteral("KANNEL_QUEUE_LIMIT"), QStringLiteral("2")}});
    kannel.stopSmsc();
    writePassword(kannel.password(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // One at a time, so that the first two are the ones the gateway keeps.
    const QStringList oneByOne = gatewayArguments(kannel) << QStringLiteral("--gateway-in-flight") << QStringLiteral("1")
                                                          << QStringLiteral("--retries") << QStringLiteral("0")
                                                          << QStringLiteral("--message") << QStringLiteral("kept");
    const QString first = m_dir->filePath(QStringLiteral("first.csv"));
    SendRun run = runCorvaneSend(QStringList(oneByOne)
                                 << QStringLiteral("--to") << QStringLiteral("+4915112345670") << QStringLiteral("--to")
                                 << QStringLiteral("+4915112345671") << QStringLiteral("--to")
                                 << QStringLiteral("+4915112345672") << QStringLiteral("--report") << first);
    QCOMPARE(run.exitCode, 1);
    QStringList lines = reportLines(first);
    QVERIFY2(lines.size() == 4, qPrintable(run.err));
    QVERIFY2(lines.at(1).contains(QLatin1String(",queued,3: Queued")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).contains(QLatin1String(",queued,")), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(3).contains(QLatin1String(",not-sent,\"Temporal failure")), qPrintable(lines.at(3)));
    QVERIFY2(run.err.contains(QLatin1String("Queued by the gateway until its link is back: 2")), qPrintable(run.err));

    const QString again = m_dir->filePath(QStringLiteral("again.csv"));
    run = runCorvaneSend(QStringList(oneByOne) << QStringLiteral("--from-report") << first << QStringLiteral("--only")
                                               << QStringLiteral("queued") << QStringLiteral("--report") << again);
    // Only the two kept rows are the job's; the row not sent is left alone.
    QVERIFY2(run.err.contains(QLatin1String("[1/2] 004915112345670")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("[2/2] 004915112345671")), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QLatin1String("4915112345672")), qPrintable(run.err));
    QCOMPARE(reportLines(again).size(), 4);
}

// The command line takes the reports at a listener of its own, waits for
// them as for a phone's, and writes them to the journal and the report.
void GatewayCliTest::deliveryReportsOfGoodAndBadNumbers()
{
    KannelHarness kannel;
    KANNEL_START(kannel, {{QStringLiteral("KANNEL_USER_EXTRA"), QStringLiteral("black-list-regex = 4915199")}});
    writePassword(kannel.password(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString report = m_dir->filePath(QStringLiteral("report.csv"));
    const SendRun run = runCorvaneSend(gatewayArguments(kannel)
                                       << QStringLiteral("--to") << QStringLiteral("+4915112345670")
                                       << QStringLiteral("--to") << QStringLiteral("+4915199000001")
                                       << QStringLiteral("--to") << QStringLiteral("+4915112345671")
                                       << QStringLiteral("--message") << QString(200, QLatin1Char('m'))
                                       << QStringLiteral("--delivery-reports") << QStringLiteral("--wait-reports")
                                       << QStringLiteral("2") << QStringLiteral("--report") << report);
    QVERIFY2(run.exitCode == 1, qPrintable(run.err)); // one row not sent
    const QStringList lines = reportLines(report);
    QVERIFY2(lines.size() == 4, qPrintable(run.err));
    QVERIFY2(lines.first().trimmed().endsWith(QLatin1String(",delivery,delivery_time,delivery_answer")), qPrintable(lines.first()));
    for (int row : {1, 3}) {
        QVERIFY2(lines.at(row).contains(QLatin1String(",sent,")), qPrintable(lines.at(row)));
        QVERIFY2(lines.at(row).contains(QLatin1String(",delivered,")), qPrintable(lines.at(row)));
    }
    QVERIFY2(lines.at(2).contains(QLatin1String(",not-sent,")), qPrintable(lines.at(2)));
    QVERIFY2(!lines.at(2).contains(QLatin1String("delivered")), qPrintable(lines.at(2)));

    const QFileInfoList journals =
        QDir(m_dir->filePath(QStringLiteral("data/CORVANE_DATA/Journals"))).entryInfoList({QStringLiteral("*.journal")}, QDir::Files);
    QCOMPARE(journals.size(), 1);
    QFile journal(journals.first().filePath());
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(journal.readAll());
    QVERIFY2(text.contains(QLatin1String("delivery\t1\tdelivered\t")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("delivery\t3\tdelivered\t")), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("delivery\t2\t")), qPrintable(text));
    QVERIFY(!text.contains(kannel.password()));
    // Each message reached the gateway's test centre once, in its two parts.
    QTRY_COMPARE_WITH_TIMEOUT(kannel.receivedMessages().size(), 4, 30000);
}

// No listener can be had at the gateway settings' address: nothing is sent.
void GatewayCliTest::reportsThatCannotBeTakenSendNothing()
{
    KannelHarness kannel;
    KANNEL_START(kannel);
    writePassword(kannel.password(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("data/CORVANE_DATA"))));
    corvane::GatewaySettings settings;
    settings.listener = {QStringLiteral("192.0.2.1"), 0}; // not an address of this computer
    QString error;
    QVERIFY2(corvane::writeGatewaySettings(settings, &error, m_dir->filePath(QStringLiteral("data/CORVANE_DATA/Gateway.KOLT"))),
             qPrintable(error));
    const SendRun run = runCorvaneSend(gatewayArguments(kannel) << QStringLiteral("--to") << QStringLiteral("+4915112345670")
                                                                << QStringLiteral("--message") << QStringLiteral("x")
                                                                << QStringLiteral("--delivery-reports"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QLatin1String("192.0.2.1")), qPrintable(run.err));
    QCOMPARE(kannel.receivedMessages().size(), 0);
}

QTEST_GUILESS_MAIN(GatewayCliTest)
#include "tst_gateway_cli.moc"
