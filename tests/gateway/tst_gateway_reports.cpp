// Delivery reports from a real Kannel to our listener: the dlr-url the
// tracker makes comes back filled in, reports of each type reach their row,
// and with http-request-retry set, reports sent while the listener was down
// arrive once it is back, so the row still ends Delivered.

#include "KannelHarness.h"

#include "gateway/SendsmsRequest.h"
#include "sending/GatewayDeliveryTracker.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;

namespace {

// Submits one message through the gateway, asking for its reports at url.
int submit(const KannelHarness &kannel, const QString &to, const QString &text, const QString &url)
{
    const GatewayAccount account{kannel.sendsmsUrl(), kannel.user(), kannel.password()};
    SendsmsMessage message;
    message.to = to;
    message.text = text;
    message.deliveryUrl = url;
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(sendsmsUrl(account, message))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(30000);
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Listens until every row has a final report, or 30 s have gone.
void listenUntilFinal(GatewayDeliveryTracker &tracker)
{
    const QDeadlineTimer deadline(30000);
    tracker.collect();
    while (tracker.awaitsReports() && !deadline.hasExpired()) {
        tracker.listen(int(std::min<qint64>(deadline.remainingTime(), 1000)));
        tracker.collect();
    }
}

} // namespace

class GatewayReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void reportsReachTheirRows();
    void listenerRestartedWhileRetriesAreSet();
};

void GatewayReportsTest::reportsReachTheirRows()
{
    KannelHarness kannel;
    KANNEL_START(kannel);
    DlrListener listener;
    QString error;
    QVERIFY2(listener.start(&error), qPrintable(error));
    GatewayDeliveryTracker tracker(listener, 3);

    // A one-part message and a three-part one, each with its own row.
    QCOMPARE(submit(kannel, QStringLiteral("+4915112345678"), QStringLiteral("Short"), tracker.deliveryUrl(0)), 202);
    QCOMPARE(submit(kannel, QStringLiteral("+4915112345679"), QString(400, QLatin1Char('x')), tracker.deliveryUrl(2)),
             202);
    SubmitAnswer one;
    one.outcome = SubmitOutcome::Sent;
    one.parts = 1;
    SubmitAnswer three = one;
    three.parts = 3;
    tracker.addSentRow(0, QStringLiteral("+4915112345678"), one);
    tracker.addSentRow(2, QStringLiteral("+4915112345679"), three);

    listenUntilFinal(tracker);
    QCOMPARE(tracker.rowDelivery(0).delivery, Outcome::Delivered);
    QCOMPARE(tracker.rowDelivery(2).delivery, Outcome::Delivered);
    QVERIFY(tracker.rowDelivery(0).time.isValid());
    QCOMPARE(tracker.rowDelivery(1).delivery, Outcome::None); // not sent: no report
}

void GatewayReportsTest::listenerRestartedWhileRetriesAreSet()
{
    KannelHarness kannel;
    KANNEL_START(kannel, kannelReportRetries());
    DlrListener listener;
    QString error;
    QVERIFY2(listener.start(&error), qPrintable(error));
    GatewayDeliveryTracker tracker(listener, 1);
    const QString url = tracker.deliveryUrl(0);

    // Down before the message goes, so every first try of its reports fails.
    listener.stop();
    QCOMPARE(submit(kannel, QStringLiteral("+4915112345678"), QStringLiteral("Retried"), url), 202);
    SubmitAnswer sent;
    sent.outcome = SubmitOutcome::Sent;
    sent.parts = 1;
    tracker.addSentRow(0, QStringLiteral("+4915112345678"), sent);
    const QString port = QStringLiteral(":%1/dlr").arg(listener.where().port);
    QTRY_VERIFY_WITH_TIMEOUT(kannel.log(QStringLiteral("smsbox")).contains(QStringLiteral("Retrying request")), 30000);
    QVERIFY(kannel.log(QStringLiteral("smsbox")).contains(port));
    tracker.collect();
    QCOMPARE(tracker.rowDelivery(0).delivery, Outcome::AwaitingReport);

    QVERIFY2(listener.start(&error), qPrintable(error));
    listenUntilFinal(tracker);
    QCOMPARE(tracker.rowDelivery(0).delivery, Outcome::Delivered);
}

QTEST_GUILESS_MAIN(GatewayReportsTest)
#include "tst_gateway_reports.moc"
