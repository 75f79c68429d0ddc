// The gateway submitter's commits against a stand-in sendsms page: a request
// leaves only once the commit that covers its intent is durable, however slow
// the disk, and a commit that fails keeps its requests back for good.

#include "sending/GatewaySubmitter.h"

#include "support/FakeSendsms.h"

#include <QMutex>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace corvane;

namespace {

QString rowNumber(int row)
{
    return QStringLiteral("+4915%1").arg(row, 8, 10, QLatin1Char('0'));
}

// Commits as a journal would, on whatever thread runs the step: the rows told
// before a step was handed out become durable when it returns true.
class CommitLog final : public RowPartObserver
{
public:
    int failFromCommit = -1; // this commit (from 0) and every later one fail
    int commitMs = 2;        // the disk's wait in each step

    bool rowPartSubmitting(int row, const SubmissionPart &) override
    {
        m_told << rowNumber(row);
        return true;
    }
    void rowPartAnswered(int, const SubmissionPart &, const PartAnswer &) override {}
    CommitStep rowPartsCommit() override
    {
        const QStringList rows = m_told;
        m_told.clear();
        const bool fails = failFromCommit >= 0 && commits >= failFromCommit;
        ++commits;
        return [this, rows, fails](QString *error) {
            QThread::msleep(static_cast<unsigned long>(commitMs));
            if (fails) {
                *error = QStringLiteral("disk full");
                return false;
            }
            const QMutexLocker lock(&m_lock);
            for (const QString &row : rows)
                m_durable.insert(row);
            return true;
        };
    }
    void rowPartsNotCommitted(const QString &error) override { notCommitted << error; }

    bool durable(const QString &row) const
    {
        const QMutexLocker lock(&m_lock);
        return m_durable.contains(row);
    }

    int commits = 0;
    QStringList notCommitted;

private:
    QStringList m_told;
    mutable QMutex m_lock;
    QSet<QString> m_durable;
};

// Runs rows through the submitter as the job does: never more than its window outstanding.
QList<FinishedRow> sendRows(GatewaySubmitter &submitter, int rows)
{
    QList<FinishedRow> finished;
    int outstanding = 0;
    const auto take = [&](bool wait) {
        std::optional<FinishedRow> next = submitter.takeFinished(wait);
        if (next) {
            finished << *next;
            --outstanding;
        }
        return next.has_value();
    };
    for (int row = 0; row < rows; ++row) {
        while (outstanding >= submitter.window())
            take(true);
        RowSubmission submission;
        submission.number = rowNumber(row);
        submission.message = QStringLiteral("row %1").arg(row);
        submitter.start(row, submission);
        ++outstanding;
        while (take(false)) {
        }
    }
    while (outstanding > 0)
        take(true);
    return finished;
}

GatewaySendSettings settingsFor(const FakeSendsms &gateway, int inFlight)
{
    GatewaySendSettings settings;
    settings.account = GatewayAccount{gateway.url(), QStringLiteral("user"), QStringLiteral("secret")};
    settings.limits.inFlight = inFlight;
    settings.limits.requestTimeoutMs = 20000;
    return settings;
}

} // namespace

class GatewaySubmitterTest : public QObject
{
    Q_OBJECT
private slots:
    void requestsWaitForTheirCommit();
    void failedCommitKeepsItsRequestsBack();
    void jobEndingAnswerSendsNothingMore();
};

void GatewaySubmitterTest::requestsWaitForTheirCommit()
{
    FakeSendsms gateway(202, "0: Accepted for delivery");
    CommitLog log;
    QStringList early;
    gateway.heard = [&](const QUrlQuery &query) {
        const QString to = query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
        if (!log.durable(to))
            early << to;
    };
    const std::atomic<bool> stop{false};
    constexpr int kRows = 60;
    GatewaySubmitter submitter(settingsFor(gateway, 4), log, stop, RetryPolicy{});
    const QList<FinishedRow> finished = sendRows(submitter, kRows);

    QVERIFY2(early.isEmpty(), qPrintable(early.join(QLatin1Char(' '))));
    QCOMPARE(finished.size(), kRows);
    for (const FinishedRow &row : finished)
        QCOMPARE(row.answer.outcome, SubmitOutcome::Sent);
    QCOMPARE(gateway.requests().size(), kRows);
    QVERIFY(log.notCommitted.isEmpty());
}

void GatewaySubmitterTest::failedCommitKeepsItsRequestsBack()
{
    FakeSendsms gateway(202, "0: Accepted for delivery");
    CommitLog log;
    log.failFromCommit = 3;
    const std::atomic<bool> stop{false};
    constexpr int kRows = 30;
    GatewaySubmitter submitter(settingsFor(gateway, 4), log, stop, RetryPolicy{});
    const QList<FinishedRow> finished = sendRows(submitter, kRows);

    QCOMPARE(finished.size(), kRows);
    QSet<QString> heard;
    for (const QUrlQuery &query : gateway.requests())
        heard.insert(query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded));
    int withheld = 0;
    for (const FinishedRow &row : finished) {
        const QString number = rowNumber(row.row);
        if (row.answer.outcome == SubmitOutcome::Sent) {
            QVERIFY2(log.durable(number), qPrintable(number));
        } else {
            QCOMPARE(row.answer.outcome, SubmitOutcome::Rejected);
            QVERIFY2(!heard.contains(number), qPrintable(number));
            ++withheld;
        }
    }
    QVERIFY(withheld > 0);
    QVERIFY(!log.notCommitted.isEmpty());
    QCOMPARE(log.notCommitted.first(), QStringLiteral("disk full"));
}

// Refused credentials end the job: of the rows committed ahead, none goes.
void GatewaySubmitterTest::jobEndingAnswerSendsNothingMore()
{
    FakeSendsms gateway(403, "Authorization failed for sendsms");
    CommitLog log;
    const std::atomic<bool> stop{false};
    constexpr int kInFlight = 4;
    GatewaySubmitter submitter(settingsFor(gateway, kInFlight), log, stop, RetryPolicy{});
    QVERIFY(submitter.window() > kInFlight);
    const QList<FinishedRow> finished = sendRows(submitter, submitter.window());

    QVERIFY(gateway.requests().size() <= kInFlight);
    QCOMPARE(finished.size(), submitter.window());
    for (const FinishedRow &row : finished) {
        QCOMPARE(row.answer.outcome, SubmitOutcome::Rejected);
        QVERIFY2(!row.answer.jobEnd.isEmpty() || row.answer.answer == finished.first().answer.jobEnd,
                 qPrintable(row.answer.answer));
    }
}

QTEST_GUILESS_MAIN(GatewaySubmitterTest)
#include "tst_gateway_submitter.moc"
