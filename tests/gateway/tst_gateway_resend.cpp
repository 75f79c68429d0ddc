// A sendsms request that reached the gateway is never sent again by the
// network layer on its own: a small server on loopback takes the request,
// then drops the connection in the ways a gateway that dies or restarts does,
// and counts what it got. The row ends not confirmed, its request seen once.

#include "sending/GatewaySubmitter.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <sys/socket.h>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(corvane::SubmitOutcome)

using namespace corvane;

namespace {

enum class Drop {
    Answer,        // 202 "0: Accepted for delivery", connection kept
    Close,         // closes once the request is in, no answer
    Reset,         // resets the connection once the request is in
    HalfAnswer,    // sends part of an answer, then closes
};

// Reads whole GET requests (no body) and does with each what drop says for
// its count; remembers every recipient it was asked to send to.
class DroppingServer : public QObject
{
public:
    explicit DroppingServer(std::function<Drop(int request)> drop) : m_drop(std::move(drop))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/cgi-bin/sendsms").arg(m_server.serverPort())); }

    QStringList recipients; // one entry per request received
    int connections = 0;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        int end;
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            const QByteArray target = head.split(' ').value(1);
            recipients << QUrlQuery(QUrl::fromEncoded(target).query()).queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
            switch (m_drop(int(recipients.size()) - 1)) {
            case Drop::Answer: {
                const QByteArray body = "0: Accepted for delivery";
                socket->write("HTTP/1.1 202 Accepted\r\nContent-Type: text/html\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                break;
            }
            case Drop::Close:
                socket->disconnectFromHost();
                return;
            case Drop::Reset: {
                // No lingering: the close sends a reset instead of a FIN.
                const linger off{1, 0};
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &off, sizeof off);
                socket->abort();
                return;
            }
            case Drop::HalfAnswer:
                socket->write("HTTP/1.1 202 Accepted\r\nContent-Length: 24\r\n\r\n0: Acc");
                socket->flush();
                socket->disconnectFromHost();
                return;
            }
        }
    }

    QTcpServer m_server;
    std::function<Drop(int)> m_drop;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

class Observer final : public RowPartObserver
{
public:
    bool rowPartSubmitting(int, const SubmissionPart &) override { return true; }
    void rowPartAnswered(int, const SubmissionPart &, const PartAnswer &) override {}
    CommitStep rowPartsCommit() override { return {}; }
    void rowPartsNotCommitted(const QString &) override {}
};

RowSubmission row(int n)
{
    RowSubmission submission;
    submission.number = QStringLiteral("+4915100000%1").arg(n, 3, 10, QLatin1Char('0'));
    submission.message = QStringLiteral("row %1").arg(n);
    return submission;
}

} // namespace

class GatewayResendTest : public QObject
{
    Q_OBJECT

private slots:
    void droppedRequestIsNotSentAgain_data();
    void droppedRequestIsNotSentAgain();
};

void GatewayResendTest::droppedRequestIsNotSentAgain_data()
{
    QTest::addColumn<int>("dropAt"); // the request the server drops; those before it are answered
    QTest::addColumn<int>("drop");
    QTest::addColumn<SubmitOutcome>("outcome");
    const SubmitOutcome lost = SubmitOutcome::Unconfirmed;
    QTest::newRow("closed on a fresh connection") << 0 << int(Drop::Close) << lost;
    QTest::newRow("reset on a fresh connection") << 0 << int(Drop::Reset) << lost;
    QTest::newRow("closed on a kept-alive connection") << 2 << int(Drop::Close) << lost;
    QTest::newRow("reset on a kept-alive connection") << 2 << int(Drop::Reset) << lost;
    // The gateway's "0:" came before the cut: it has the message.
    QTest::newRow("closed inside the answer") << 1 << int(Drop::HalfAnswer) << SubmitOutcome::Sent;
}

void GatewayResendTest::droppedRequestIsNotSentAgain()
{
    QFETCH(int, dropAt);
    QFETCH(int, drop);
    QFETCH(SubmitOutcome, outcome);
    DroppingServer server([dropAt, drop](int request) { return request == dropAt ? Drop(drop) : Drop::Answer; });
    QVERIFY(server.listen());

    GatewaySendSettings settings;
    settings.account = GatewayAccount{server.url(), QStringLiteral("user"), QStringLiteral("secret")};
    settings.limits.inFlight = 1; // every row on the one kept-alive connection
    settings.limits.requestTimeoutMs = 30000;
    Observer observer;
    const std::atomic<bool> stop{false};
    GatewaySubmitter submitter(settings, observer, stop, RetryPolicy{});

    QList<FinishedRow> finished;
    for (int n = 0; n <= dropAt; ++n) {
        submitter.start(n, row(n));
        const std::optional<FinishedRow> answer = submitter.takeFinished(true);
        QVERIFY(answer);
        finished << *answer;
    }
    for (int n = 0; n < dropAt; ++n)
        QCOMPARE(finished.at(n).answer.outcome, SubmitOutcome::Sent);
    QCOMPARE(finished.at(dropAt).row, dropAt);
    QCOMPARE(finished.at(dropAt).answer.outcome, outcome);

    // Anything the network layer would send on its own comes within moments;
    // a request of the next row, answered, shows the line was quiet till then.
    submitter.start(dropAt + 1, row(dropAt + 1));
    const std::optional<FinishedRow> next = submitter.takeFinished(true);
    QVERIFY(next);
    QCOMPARE(server.recipients.count(row(dropAt).number), 1);
    QCOMPARE(server.recipients.size(), dropAt + 2);
}

QTEST_GUILESS_MAIN(GatewayResendTest)
#include "tst_gateway_resend.moc"
