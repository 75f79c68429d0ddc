// The send job through a Kannel on loopback: each row's outcome, in the
// summary and in the journal, against what the test SMSC really got.

#include "KannelHarness.h"
#include "sending/RecordingHost.h"
#include "support/FileSizeLimit.h"

#include "gateway/DlrListener.h"
#include "gateway/GatewayTexts.h"
#include "modem/MFCSMS.h"
#include "sending/JobJournal.h"
#include "sending/SendJob.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <optional>

using namespace corvane;

namespace {

// A German mobile number of the test's own (stored form), n from 0 to 9999.
QString rowNumber(int n)
{
    return QStringLiteral("0049151%1").arg(n, 8, 10, QLatin1Char('0'));
}

QString wire(const QString &stored)
{
    return QLatin1Char('+') + stored.mid(2);
}

struct GatewayJob
{
    explicit GatewayJob(const KannelHarness &kannel)
    {
        GatewaySendSettings gateway;
        gateway.account = GatewayAccount{kannel.sendsmsUrl(), kannel.user(), kannel.password()};
        host.given.gateway = gateway;
        settings.retryWaitsMs = {20};
    }
    GatewaySendSettings &gateway() { return *host.given.gateway; }

    SendSummary run()
    {
        JobJournal journal(QString::fromLatin1(kCommandLineJournalOrigin), journals.path());
        SendJob job(modem, host, settings);
        job.addRecorder(&journal);
        job.Send_SMS_Thread();
        journalRead = !journal.path().isEmpty() && readJournal(journal.path(), &journalState);
        return job.summary();
    }

    MFCSMS modem; // never opened: the rows go through the gateway
    RecordingHost host;
    SendJobSettings settings;
    QTemporaryDir journals;
    JournalState journalState;
    bool journalRead = false;
};

// The numbers the test SMSC got, each as often as it got one.
QStringList receivedNumbers(const KannelHarness &kannel)
{
    QStringList numbers;
    for (const QString &message : kannel.receivedMessages())
        numbers << message.section(QLatin1Char(' '), 1, 1);
    return numbers;
}

} // namespace

class GatewaySendTest : public QObject
{
    Q_OBJECT

private slots:
    void goodAndBadRows();
    void refusedCredentialsSendNothing();
    void queueFullIsTriedAgainThenNotSent();
    void gatewayKilledMidJob();
    void reportsSentWhileTheListenerWasDownArrive();
    void journalThatCannotBeWrittenStopsTheRows();
};

void GatewaySendTest::goodAndBadRows()
{
    KannelHarness kannel;
    KANNEL_START(kannel, {{QStringLiteral("KANNEL_MAX_MESSAGES"), QStringLiteral("2")}});
    GatewayJob job(kannel);
    job.gateway().limits.maxParts = 2;
    const QString twoParts = QString(300, QLatin1Char('b'));
    job.host.given.rows = {
        {rowNumber(1), QStringLiteral("Meeting at 7 + snacks & drinks")},
        {QStringLiteral("abc"), QStringLiteral("to a number the gateway denies")},
        {rowNumber(3), QString(307, QLatin1Char('c'))}, // three parts: over the user's limit
        {rowNumber(4), twoParts},
    };
    const SendSummary summary = job.run();
    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(summary.rows.size(), 4);
    QCOMPARE(summary.rows.at(0).outcome, Outcome::Sent);
    QCOMPARE(summary.rows.at(1).outcome, Outcome::NotSent);
    QVERIFY2(summary.rows.at(1).answer.contains(QLatin1String("denied")), qPrintable(summary.rows.at(1).answer));
    QCOMPARE(summary.rows.at(2).outcome, Outcome::NotSent);
    QCOMPARE(summary.rows.at(2).answer, gatewaytext::kTooManyParts.arg(3).arg(2));
    QCOMPARE(summary.rows.at(3).outcome, Outcome::Sent);
    QCOMPARE(summary.rows.at(3).parts, 2);

    QVERIFY(job.journalRead);
    for (int row = 0; row < 4; ++row)
        QCOMPARE(job.journalState.statuses.at(row).outcome, summary.rows.at(row).outcome);

    // The text arrives as written ("+" and "&" too), the long one in its two parts.
    QTRY_COMPARE_WITH_TIMEOUT(kannel.receivedMessages().size(), 3, 30000);
    QVERIFY(kannel.receivedMessages().contains(
        QStringLiteral("<12345 %1 text Meeting at 7 + snacks & drinks>").arg(wire(rowNumber(1)))));
    QCOMPARE(receivedNumbers(kannel).count(wire(rowNumber(4))), 2);
    QVERIFY(!receivedNumbers(kannel).contains(wire(rowNumber(3))));
}

void GatewaySendTest::refusedCredentialsSendNothing()
{
    KannelHarness kannel;
    KANNEL_START(kannel);
    GatewayJob job(kannel);
    job.gateway().account.password = QStringLiteral("not the password");
    job.host.given.rows = {{rowNumber(1), QStringLiteral("one")}, {rowNumber(2), QStringLiteral("two")}};
    const SendSummary summary = job.run();
    QCOMPARE(summary.end, SendSummary::End::Failed);
    QCOMPARE(summary.message, gatewaytext::kBadCredentials);
    for (const RowResult &row : summary.rows)
        QCOMPARE(row.outcome, Outcome::NotAttempted);
    QVERIFY(!summary.message.contains(job.gateway().account.password));
}

void GatewaySendTest::queueFullIsTriedAgainThenNotSent()
{
    KannelHarness kannel;
    KANNEL_START(kannel, {{QStringLiteral("KANNEL_QUEUE_LIMIT"), QStringLiteral("2")}});
    kannel.stopSmsc();
    GatewayJob job(kannel);
    job.host.given.options.retries = 1;
    for (int n = 1; n <= 5; ++n)
        job.host.given.rows.append({rowNumber(n), QStringLiteral("row %1").arg(n)});
    const SendSummary summary = job.run();
    QCOMPARE(summary.end, SendSummary::End::Completed);

    int queued = 0;
    int refused = 0;
    for (int row = 0; row < summary.rows.size(); ++row) {
        const RowResult &result = summary.rows.at(row);
        QCOMPARE(job.journalState.statuses.at(row).outcome, result.outcome);
        if (result.outcome == Outcome::Queued) {
            ++queued;
            QVERIFY2(result.answer.startsWith(QLatin1String("3:")), qPrintable(result.answer));
        } else {
            QCOMPARE(result.outcome, Outcome::NotSent);
            QVERIFY2(result.answer.startsWith(QLatin1String("Temporal failure")), qPrintable(result.answer));
            ++refused;
        }
    }
    // The gateway keeps at least its queue's two; with rows in flight at once
    // it may take one more as it moves its queue on, so only bounds are fixed.
    QVERIFY2(queued >= 2 && refused >= 1, qPrintable(QStringLiteral("%1 queued, %2 refused").arg(queued).arg(refused)));
    // Each refused row was told as tried again once (a row taken at its second
    // try was told too).
    int notices = 0;
    for (const QString &event : job.host.eventsStartingWith(QStringLiteral("number ")))
        notices += event.contains(QLatin1String("Temporal failure")) && !event.contains(QLatin1String("was not sent")) ? 1 : 0;
    QVERIFY2(notices >= refused && notices <= 5 - 2, qPrintable(QString::number(notices)));
}

void GatewaySendTest::gatewayKilledMidJob()
{
    KannelHarness kannel;
    KANNEL_START(kannel);
    GatewayJob job(kannel);
    constexpr int kRows = 400;
    constexpr int kKillAt = 60;
    for (int n = 0; n < kRows; ++n)
        job.host.given.rows.append({rowNumber(n), QStringLiteral("row %1").arg(n)});
    QFile pidFile(kannel.directory() + QStringLiteral("/bearerbox.pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t bearerbox = pid_t(pidFile.readAll().trimmed().toInt());
    job.host.onRow = [bearerbox](int row) {
        if (row == kKillAt)
            ::kill(bearerbox, SIGKILL);
    };
    const SendSummary summary = job.run();
    QCOMPARE(summary.end, SendSummary::End::Failed);
    QVERIFY2(summary.message == gatewaytext::kStoppedAnswering || summary.message == gatewaytext::kNoGatewayAnswer,
             qPrintable(summary.message));

    // Rows went up to where the gateway failed, then none was attempted.
    int lastReached = -1;
    int notConfirmed = 0;
    for (int row = 0; row < kRows; ++row) {
        const Outcome outcome = summary.rows.at(row).outcome;
        QCOMPARE(job.journalState.statuses.at(row).outcome, outcome);
        QVERIFY2(outcome == Outcome::Sent || outcome == Outcome::NotConfirmed || outcome == Outcome::NotSent
                     || outcome == Outcome::NotAttempted,
                 qPrintable(outcomeName(outcome)));
        if (outcome != Outcome::NotAttempted)
            lastReached = row;
        notConfirmed += outcome == Outcome::NotConfirmed ? 1 : 0;
    }
    QVERIFY(lastReached >= kKillAt - 1);
    QVERIFY2(lastReached < kRows - 1, "the job went on to the end without its gateway");
    QVERIFY(notConfirmed <= job.gateway().limits.inFlight);

    // Nothing went twice, and nothing the job did not hand over.
    const QStringList received = receivedNumbers(kannel);
    QCOMPARE(QSet<QString>(received.begin(), received.end()).size(), received.size());
    for (int row = 0; row < kRows; ++row) {
        const Outcome outcome = summary.rows.at(row).outcome;
        if (outcome == Outcome::NotAttempted || outcome == Outcome::NotSent)
            QVERIFY(!received.contains(wire(rowNumber(row))));
    }
}

// Kannel tries a report again (http-request-retry) when the listener does not
// take it: the reports of the rows sent while it was down arrive once it is
// back, and the rows end Delivered in the summary and the journal.
void GatewaySendTest::reportsSentWhileTheListenerWasDownArrive()
{
    KannelHarness kannel;
    KANNEL_START(kannel, kannelReportRetries());
    DlrListener listener;
    QString error;
    QVERIFY2(listener.start(&error), qPrintable(error));
    GatewayJob job(kannel);
    job.gateway().reportListener = &listener;
    job.host.given.options.deliveryReports = true;
    job.host.given.options.waitReportsMinutes = 2; // ends once every report is in
    job.host.given.rows = {
        {rowNumber(1), QStringLiteral("one")},
        {QStringLiteral("abc"), QStringLiteral("denied")},
        {rowNumber(3), QString(200, QLatin1Char('l'))},
        {rowNumber(4), QStringLiteral("four")},
    };
    job.host.onRow = [&listener](int row) {
        if (row == 1)
            listener.stop();
    };
    // Back once the gateway has met the closed port and is trying again.
    bool retriedWhileDown = false;
    job.host.onReportWait = [&] {
        if (listener.isListening())
            return;
        const QDeadlineTimer deadline(30000);
        while (!(retriedWhileDown = kannel.log(QStringLiteral("smsbox")).contains(QLatin1String("Retrying request"))) && !deadline.hasExpired())
            QThread::msleep(50);
        QString restartError;
        QVERIFY2(listener.start(&restartError), qPrintable(restartError));
    };
    const SendSummary summary = job.run();
    QCOMPARE(summary.end, SendSummary::End::Completed);
    QVERIFY(retriedWhileDown);

    QVERIFY(job.journalRead);
    for (int row : {0, 2, 3}) {
        QCOMPARE(summary.rows.at(row).outcome, Outcome::Sent);
        QCOMPARE(summary.rows.at(row).delivery, Outcome::Delivered);
        QCOMPARE(job.journalState.statuses.at(row).delivery, Outcome::Delivered);
    }
    QCOMPARE(summary.rows.at(2).parts, 2);
    QCOMPARE(summary.rows.at(1).outcome, Outcome::NotSent);
    QCOMPARE(summary.rows.at(1).delivery, Outcome::None);
    QCOMPARE(job.journalState.statuses.at(1).delivery, Outcome::None);
}

void GatewaySendTest::journalThatCannotBeWrittenStopsTheRows()
{
    KannelHarness kannel;
    KANNEL_START(kannel);
    GatewayJob job(kannel);
    constexpr int kRows = 60;
    for (int n = 0; n < kRows; ++n)
        job.host.given.rows.append({rowNumber(n), QStringLiteral("row %1").arg(n)});
    // From row 20 on no file of this process may grow: the journal's next line fails.
    std::optional<FileSizeLimit> full;
    job.host.onRow = [&full](int row) {
        if (row == 20)
            full.emplace(1);
    };
    const SendSummary summary = job.run();
    full.reset();
    QCOMPARE(summary.end, SendSummary::End::Failed);
    QVERIFY2(summary.message.contains(QLatin1String("journal")), qPrintable(summary.message));

    // What the journal could not record first did not go.
    const QStringList received = receivedNumbers(kannel);
    int notAttempted = 0;
    for (int row = 0; row < kRows; ++row) {
        const RowResult &result = summary.rows.at(row);
        if (result.outcome == Outcome::NotAttempted || result.answer == QLatin1String("withheld")) {
            QVERIFY2(!received.contains(wire(rowNumber(row))), qPrintable(rowNumber(row)));
            notAttempted += result.outcome == Outcome::NotAttempted ? 1 : 0;
        }
    }
    QVERIFY(notAttempted >= kRows - 20 - job.gateway().limits.inFlight);
}

QTEST_GUILESS_MAIN(GatewaySendTest)
#include "tst_gateway_send.moc"
