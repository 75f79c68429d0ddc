// 10,000 one-part rows through a Kannel on loopback (fakesmsc behind it): the
// send job's rows/s, with its journal and a report kept as corvane-send
// --report keeps them, against a plain client's in the same run, both with
// the same requests in flight and delivery reports asked for (dlr-mask=31,
// to a listener here that answers 200). Kannel is warmed up first, and the
// plain client runs before and after the job. Memory: how far the peak grew
// during a job of 2,000 rows and one of 10,000.

#include "Bench.h"

#include "gateway/KannelHarness.h"

#include "gateway/SendsmsRequest.h"
#include "modem/MFCSMS.h"
#include "sending/JobJournal.h"
#include "sending/LiveSendReport.h"
#include "sending/SendJob.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kSmallRows = 2000;
constexpr int kWarmUpRows = 500;
constexpr int kInFlight = 8;

// A figure of /proc/self/status in MiB: "VmRSS:" now, "VmHWM:" the peak.
double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The peak starts again from what is resident now.
void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Takes the gateway's delivery reports and answers each with an empty 200.
class ReportSink : public QObject
{
public:
    ReportSink()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray &pending = m_pending[socket];
                    pending += socket->readAll();
                    int end;
                    while ((end = int(pending.indexOf("\r\n\r\n"))) >= 0) {
                        pending.remove(0, end + 4);
                        ++reports;
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
                    }
                });
                connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
            }
        });
    }
    QString url(const QString &fields) const
    {
        return QStringLiteral("http://127.0.0.1:%1/dlr?%2&status=%d").arg(m_server.serverPort()).arg(fields);
    }
    int reports = 0;

private:
    // Declared first, so that it outlives the server's sockets.
    QHash<QObject *, QByteArray> m_pending;
    QTcpServer m_server;
};

// The baseline: the same requests with nothing around them.
double plainClientRate(const KannelHarness &kannel, ReportSink &sink, int rows, bool quiet = false)
{
    const corvane::GatewayAccount account{kannel.sendsmsUrl(), kannel.user(), kannel.password()};
    std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
    for (int i = 0; i < kInFlight; ++i)
        managers.push_back(std::make_unique<QNetworkAccessManager>());
    int next = 0;
    int done = 0;
    int failed = 0;
    QEventLoop loop;
    std::function<void(QNetworkAccessManager &)> sendNext = [&](QNetworkAccessManager &network) {
        if (next >= rows)
            return;
        const int row = next++;
        const corvane::SendsmsMessage message{QStringLiteral("+4915%1").arg(row, 8, 10, QLatin1Char('0')),
                                              QStringLiteral("Plain client row %1").arg(row), false, false,
                                              sink.url(QStringLiteral("job=plain&row=%1").arg(row))};
        QNetworkReply *reply = network.get(QNetworkRequest(corvane::sendsmsUrl(account, message)));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, manager = &network] {
            failed += reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 202 ? 0 : 1;
            reply->deleteLater();
            if (++done == rows)
                loop.quit();
            sendNext(*manager);
        });
    };
    QElapsedTimer clock;
    clock.start();
    for (auto &manager : managers)
        sendNext(*manager);
    loop.exec();
    const double rate = rows / (clock.elapsed() / 1000.0);
    if (!quiet)
        bench::print(QStringLiteral("gateway: plain client: %1 rows/s (%2 not accepted)").arg(rate, 0, 'f', 0).arg(failed));
    return rate;
}

class QuietHost final : public corvane::SendJobHost
{
public:
    corvane::SendInputs given;
    QStringList messages;
    corvane::SendInputs inputs() override { return given; }
    void showMessage(const QString &text, corvane::SendFocus) override { messages << text; }
    bool askYesNo(const QString &) override { return false; }
    int runFillQuestion(const QString &) override { return 0; }
    QList<RecipientEntry> rows() override { return given.rows; }
    corvane::ExclusionNumbers rebuildExclusionNumbers() override { return {}; }
    void showProgressInitialising(int) override {}
    void showProgressSending() override {}
    void showRow(int, int, const QString &) override {}
    void setCurrentNumberText(const QString &) override {}
    void setMessageProgress(int) override {}
    void startActivity() override {}
    void stopActivity() override {}
    void pauseStarted(const QString &, int) override {}
    void pauseEnded() override {}
    void closeProgress() override {}
};

// Counts the rows between their intent and their answer.
class InFlightCount final : public corvane::JobRecorder
{
public:
    int now = 0;
    int most = 0;
    bool jobStarting(const corvane::JobStart &, QString *) override { return true; }
    bool partSubmitting(int, const corvane::SubmissionPart &, QString *) override
    {
        most = std::max(most, ++now);
        return true;
    }
    void partAnswered(int, const corvane::SubmissionPart &, const corvane::PartAnswer &) override { --now; }
    void rowFinished(int, const corvane::RowResult &) override {}
    void jobEnded(corvane::JobEnd) override {}
};

struct JobRun
{
    double rate = 0;
    int sent = 0;
    int mostHeld = 0;
    double peakGrowthMiB = 0;
    QString reportError;
};

// One job of rows through the gateway, with a journal and a report as the command line keeps them.
JobRun runJob(const KannelHarness &kannel, ReportSink &sink, int rows)
{
    QTemporaryDir data;
    QuietHost host;
    corvane::GatewaySendSettings gateway;
    gateway.account = corvane::GatewayAccount{kannel.sendsmsUrl(), kannel.user(), kannel.password()};
    gateway.limits.inFlight = kInFlight;
    gateway.deliveryUrl = [&sink](int row) { return sink.url(QStringLiteral("job=bench&row=%1").arg(row)); };
    host.given.gateway = gateway;
    host.given.composerText = QStringLiteral("Gateway row");
    host.given.previousComposerMessage = host.given.composerText;
    QList<corvane::ReportRow> reportRows;
    QList<int> jobRows;
    for (int row = 0; row < rows; ++row) {
        host.given.rows.append({QStringLiteral("0049151%1").arg(row, 8, 10, QLatin1Char('0')),
                                QStringLiteral("Gateway row %1").arg(row)});
        corvane::ReportRow reportRow;
        reportRow.number = host.given.rows.last().Number;
        reportRows << reportRow;
        jobRows << row;
    }

    resetPeakRss();
    const double rssBefore = statusMiB("VmRSS:");
    MFCSMS modem;
    corvane::SendJob job(modem, host);
    corvane::JobJournal journal(QString::fromLatin1(corvane::kCommandLineJournalOrigin), data.path());
    const QString reportPath = data.filePath(QStringLiteral("report.csv"));
    corvane::LiveSendReport report(reportPath, reportRows, jobRows, host.given.composerText);
    JobRun run;
    if (!report.write()) {
        run.reportError = report.error();
        return run;
    }
    journal.setReport(reportPath, jobRows);
    InFlightCount inFlight;
    job.addRecorder(&journal);
    job.addRecorder(&report);
    job.addRecorder(&inFlight);
    QElapsedTimer clock;
    clock.start();
    job.Send_SMS_Thread();
    run.rate = rows / (clock.elapsed() / 1000.0);
    run.sent = job.summary().sent;
    run.mostHeld = inFlight.most;
    run.peakGrowthMiB = statusMiB("VmHWM:") - rssBefore;
    run.reportError = report.error();
    return run;
}

} // namespace

CORVANE_BENCH("gateway: 10,000 rows through Kannel against a plain client")
{
    KannelHarness kannel;
    const KannelHarness::Start started = kannel.start();
    if (started != KannelHarness::Start::Running) {
        bench::print(QStringLiteral("gateway: skipped: ") + kannel.message());
        return;
    }
    ReportSink sink;
    // Kannel's first requests are slower: neither side pays for them.
    plainClientRate(kannel, sink, kWarmUpRows, true);
    const JobRun small = runJob(kannel, sink, kSmallRows);
    const double plainBefore = plainClientRate(kannel, sink, kRows);
    const JobRun full = runJob(kannel, sink, kRows);
    // The gateway's pace drifts over a run: the baseline is taken on both sides of the job.
    const double plain = (plainBefore + plainClientRate(kannel, sink, kRows)) / 2;
    if (!full.reportError.isEmpty())
        bench::print(QStringLiteral("gateway: ") + full.reportError);
    bench::print(QStringLiteral("gateway: send job: %1 rows/s (%2 sent of %3, journal synced, report kept)")
                     .arg(full.rate, 0, 'f', 0)
                     .arg(full.sent)
                     .arg(kRows));
    bench::print(QStringLiteral("gateway: send job / plain client (mean of before and after): %1 (goal 0.8 or more)")
                     .arg(full.rate / plain, 0, 'f', 2));
    bench::print(QStringLiteral("gateway: rows between intent and answer: at most %1 (%2 requests on the wire, as "
                                "many committed ahead)")
                     .arg(full.mostHeld)
                     .arg(kInFlight));
    // What grows with the rows is their results (the job's, the report's); the requests stay within the window.
    bench::print(QStringLiteral("gateway: peak RSS growth during the job: %1 MiB at %2 rows, %3 MiB at %4 rows "
                                "(%5 KiB a row beyond)")
                     .arg(small.peakGrowthMiB, 0, 'f', 1)
                     .arg(kSmallRows)
                     .arg(full.peakGrowthMiB, 0, 'f', 1)
                     .arg(kRows)
                     .arg((full.peakGrowthMiB - small.peakGrowthMiB) * 1024 / (kRows - kSmallRows), 0, 'f', 2));
    QEventLoop drain;
    QTimer::singleShot(2000, &drain, &QEventLoop::quit);
    drain.exec();
    bench::print(QStringLiteral("gateway: delivery reports heard: %1").arg(sink.reports));
}
