// The response parser over raw modem traffic: echo, unsolicited lines, split
// arrivals and every kind of final result code.

#include "modem/AtResponseParser.h"

#include <QtTest>

using corvane::AtReplyState;

Q_DECLARE_METATYPE(corvane::AtReplyState)

class TestAtResponseParser : public QObject
{
    Q_OBJECT

private slots:
    void judgesReceivedText_data();
    void judgesReceivedText();
    void splitArrivalEndsOnlyWithTheWholeFinalLine();
    void submitReplyPassesOverTheEcho_data();
    void submitReplyPassesOverTheEcho();
};

void TestAtResponseParser::judgesReceivedText_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<AtReplyState>("state");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("submitReference");

    QTest::newRow("nothing") << QByteArray() << AtReplyState::NeedMore << -1 << false;
    QTest::newRow("ok") << QByteArray("\r\nOK\r\n") << AtReplyState::Ok << -1 << false;
    QTest::newRow("echo then ok") << QByteArray("AT\r\r\nOK\r\n") << AtReplyState::Ok << -1 << false;
    QTest::newRow("echo only") << QByteArray("AT\r") << AtReplyState::NeedMore << -1 << false;
    QTest::newRow("information, no final code yet")
        << QByteArray("\r\n+CMGF: (0,1)\r\n") << AtReplyState::NeedMore << -1 << false;
    QTest::newRow("ok without its line end") << QByteArray("\r\nOK") << AtReplyState::NeedMore << -1 << false;
    QTest::newRow("error") << QByteArray("\r\nERROR\r\n") << AtReplyState::Error << -1 << false;
    QTest::newRow("cms error") << QByteArray("\r\n+CMS ERROR: 500\r\n") << AtReplyState::Error << 500 << false;
    QTest::newRow("cme error") << QByteArray("\r\n+CME ERROR: 10\r\n") << AtReplyState::Error << 10 << false;
    QTest::newRow("no carrier") << QByteArray("\r\nNO CARRIER\r\n") << AtReplyState::Error << -1 << false;
    QTest::newRow("busy") << QByteArray("\r\nBUSY\r\n") << AtReplyState::Error << -1 << false;
    QTest::newRow("no answer") << QByteArray("\r\nNO ANSWER\r\n") << AtReplyState::Error << -1 << false;
    QTest::newRow("no dialtone") << QByteArray("\r\nNO DIALTONE\r\n") << AtReplyState::Error << -1 << false;
    QTest::newRow("command not support")
        << QByteArray("\r\nCOMMAND NOT SUPPORT\r\n") << AtReplyState::Error << -1 << false;
    // A name that holds the letters OK is no result code.
    QTest::newRow("ok inside a line") << QByteArray("\r\n+COPS: 0,0,\"OKAY\"\r\n")
                                      << AtReplyState::NeedMore << -1 << false;
    QTest::newRow("ok then unsolicited") << QByteArray("\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n")
                                         << AtReplyState::Ok << -1 << false;
    QTest::newRow("unsolicited then ok") << QByteArray("\r\n+CMTI: \"SM\",3\r\n\r\nOK\r\n")
                                         << AtReplyState::Ok << -1 << false;
    QTest::newRow("unsolicited alone") << QByteArray("\r\n+CMTI: \"SM\",3\r\n")
                                       << AtReplyState::NeedMore << -1 << false;
    QTest::newRow("prompt") << QByteArray("\r\n> ") << AtReplyState::Prompt << -1 << false;
    QTest::newRow("echo then prompt") << QByteArray("AT+CMGS=14\r\r\n> ") << AtReplyState::Prompt << -1 << false;
    QTest::newRow("prompt refused") << QByteArray("AT+CMGS=14\r\r\n+CMS ERROR: 304\r\n")
                                    << AtReplyState::Error << 304 << false;
    QTest::newRow("submission confirmed") << QByteArray("0011000591\r\n+CMGS: 7\r\n\r\nOK\r\n")
                                          << AtReplyState::Ok << -1 << true;
    QTest::newRow("unsolicited inside a submission answer")
        << QByteArray("\r\n+CMTI: \"SM\",1\r\n\r\n+CMGS: 8\r\n\r\nOK\r\n") << AtReplyState::Ok << -1 << true;
    QTest::newRow("submission refused") << QByteArray("\r\n+CMS ERROR: 500\r\n") << AtReplyState::Error << 500
                                        << false;
}

void TestAtResponseParser::judgesReceivedText()
{
    QFETCH(QByteArray, received);
    QFETCH(AtReplyState, state);
    QFETCH(int, errorCode);
    QFETCH(bool, submitReference);

    const corvane::AtReply reply = corvane::parseAtReply(received);
    QCOMPARE(reply.state, state);
    QCOMPARE(reply.errorCode, errorCode);
    QCOMPARE(reply.hasSubmitReference, submitReference);
}

void TestAtResponseParser::submitReplyPassesOverTheEcho_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<AtReplyState>("state");
    QTest::addColumn<bool>("submitReference");

    const QByteArray text("Fine\nOK\nsee you");
    const QByteArray confirmed("\r\n+CMGS: 5\r\n\r\nOK\r\n");
    QTest::newRow("no echo") << confirmed << text << AtReplyState::Ok << true;
    QTest::newRow("echo, then the confirmation") << text + confirmed << text << AtReplyState::Ok << true;
    // Without the echo rule the echoed line OK would end the answer unconfirmed.
    QTest::newRow("echo still arriving") << text.left(8) << text << AtReplyState::NeedMore << false;
    QTest::newRow("whole echo, no answer yet") << text << text << AtReplyState::NeedMore << false;
    QTest::newRow("echoed ERROR line, then the confirmation")
        << QByteArray("a\nERROR\nb") + confirmed << QByteArray("a\nERROR\nb") << AtReplyState::Ok << true;
    QTest::newRow("echo, then a refusal") << text + "\r\n+CMS ERROR: 500\r\n" << text << AtReplyState::Error << false;
    QTest::newRow("other text first is judged whole")
        << QByteArray("\r\nOK\r\n") + confirmed << text << AtReplyState::Ok << false;
}

void TestAtResponseParser::submitReplyPassesOverTheEcho()
{
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, data);
    QFETCH(AtReplyState, state);
    QFETCH(bool, submitReference);

    const corvane::AtReply reply = corvane::parseSubmitReply(received, data);
    QCOMPARE(reply.state, state);
    QCOMPARE(reply.hasSubmitReference, submitReference);
}

// Recorded traffic fed byte by byte: the answer is complete at the last byte of
// the final line and not before, whatever the unsolicited line in the middle.
void TestAtResponseParser::splitArrivalEndsOnlyWithTheWholeFinalLine()
{
    const QByteArray traffic("AT+CSQ\r\r\n+CSQ: 21,99\r\n\r\n+CMTI: \"SM\",2\r\n\r\nOK\r\n");
    const qsizetype finalEnd = traffic.lastIndexOf("OK\r") + 3;
    for (qsizetype n = 0; n <= traffic.size(); ++n) {
        const corvane::AtReply reply = corvane::parseAtReply(traffic.left(n));
        const AtReplyState expected = n >= finalEnd ? AtReplyState::Ok : AtReplyState::NeedMore;
        QVERIFY2(reply.state == expected, qPrintable(QStringLiteral("after %1 bytes").arg(n)));
    }
}

QTEST_APPLESS_MAIN(TestAtResponseParser)
#include "tst_at_response_parser.moc"
