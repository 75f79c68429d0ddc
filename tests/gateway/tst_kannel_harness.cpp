// The harness itself: a message submitted to the loopback Kannel reaches its
// test SMSC, and the boxes are gone once the harness is stopped.

#include "KannelHarness.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <csignal>

class KannelHarnessTest : public QObject
{
    Q_OBJECT

private slots:
    void submitsToFakeSmsc();
    void boxThatDoesNotStartIsNamed();
};

void KannelHarnessTest::submitsToFakeSmsc()
{
    QStringList pids;
    {
        KannelHarness kannel;
        KANNEL_START(kannel);
        QUrl url = kannel.sendsmsUrl();
        // Kannel reads a bare "+" as a space: every value goes fully encoded.
        QByteArray query;
        for (const auto &[name, value] : {std::pair{"username", kannel.user()},
                                          std::pair{"password", kannel.password()},
                                          std::pair{"to", QStringLiteral("+4915112345678")},
                                          std::pair{"text", QStringLiteral("Harness check")}})
            query += (query.isEmpty() ? "" : "&") + QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);

        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
        QEventLoop loop;
        connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 202);
        QCOMPARE(QString::fromUtf8(reply->readAll()), QStringLiteral("0: Accepted for delivery"));
        QTRY_COMPARE_WITH_TIMEOUT(kannel.receivedMessages(),
                                  QStringList{QStringLiteral("<12345 +4915112345678 text Harness check>")}, 30000);

        for (const char *box : {"bearerbox", "smsbox", "fakesmsc"}) {
            QFile file(kannel.directory() + QLatin1Char('/') + QLatin1String(box) + QStringLiteral(".pid"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            pids.append(QString::fromUtf8(file.readAll()).trimmed());
        }
    }
    for (const QString &pid : pids)
        QVERIFY2(::kill(pid.toInt(), 0) != 0, qPrintable(pid + QStringLiteral(" still runs")));
}

void KannelHarnessTest::boxThatDoesNotStartIsNamed()
{
    // A setting bearerbox does not know stops it at once, on every try.
    KannelHarness kannel;
    const auto started = kannel.start({{QStringLiteral("KANNEL_CORE_EXTRA"), QStringLiteral("no-such-setting = 1")}});
    if (started == KannelHarness::Start::Unavailable)
        QSKIP(qPrintable(kannel.message()));
    QCOMPARE(started, KannelHarness::Start::Failed);
    const QString last = kannel.message().split(QLatin1Char('\n')).constLast();
    QVERIFY2(last.startsWith(QLatin1String("kannel-harness: bearerbox exited before opening port")), qPrintable(last));
    QVERIFY2(last.contains(QLatin1String("no-such-setting")), qPrintable(last));
    QCOMPARE(kannel.message().count(QLatin1String("starting again")), 2);
}

QTEST_GUILESS_MAIN(KannelHarnessTest)
#include "tst_kannel_harness.moc"
