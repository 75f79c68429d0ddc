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
    void answerLeavesOutWhatWasNotTheAnswer_data();
    void answerLeavesOutWhatWasNotTheAnswer();
    void unsolicitedLinesKeepTheirSecondLine();
    void splitArrivalEndsOnlyWithTheWholeFinalLine();
    void submitReplyPassesOverTheEcho_data();
    void submitReplyPassesOverTheEcho();
};

void TestAtResponseParser::judgesReceivedText_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("command"); // pending; "" unknown
    QTest::addColumn<bool>("expectPrompt");
    QTest::addColumn<AtReplyState>("state");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("submitReference");
    QTest::addColumn<int>("unsolicited");

    const QByteArray at("AT");
    const QByteArray cmgs("AT+CMGS=14");
    const auto row = [](const char *name, const QByteArray &received, const QByteArray &command, AtReplyState state,
                        int errorCode = -1, int unsolicited = 0, bool expectPrompt = false, bool reference = false) {
        QTest::newRow(name) << received << command << expectPrompt << state << errorCode << reference << unsolicited;
    };
    row("nothing", "", at, AtReplyState::NeedMore);
    row("ok", "\r\nOK\r\n", at, AtReplyState::Ok);
    row("echo then ok", "AT\r\r\nOK\r\n", at, AtReplyState::Ok);
    row("echo only", "AT\r", at, AtReplyState::NeedMore);
    row("information, no final code yet", "\r\n+CMGF: (0,1)\r\n", "AT+CMGF=?", AtReplyState::NeedMore);
    row("ok without its line end", "\r\nOK", at, AtReplyState::NeedMore);
    row("error", "\r\nERROR\r\n", at, AtReplyState::Error);
    row("command not support", "\r\nCOMMAND NOT SUPPORT\r\n", at, AtReplyState::Error);
    row("cms error", "\r\n+CMS ERROR: 500\r\n", cmgs, AtReplyState::Error, 500);
    row("cms error, text form", "\r\n+CMS ERROR: Congestion\r\n", cmgs, AtReplyState::Error, 42);
    row("cme error", "\r\n+CME ERROR: 10\r\n", "AT+CPIN?", AtReplyState::Error, 10);
    row("cme error, text form", "\r\n+CME ERROR: SIM PIN required\r\n", "AT+CPIN?", AtReplyState::Error, 11);
    row("cme error, unknown text", "\r\n+CME ERROR: out of cheese\r\n", at, AtReplyState::Error, -1);

    // This program never dials: the call codes end nothing.
    for (const char *code : {"NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE"}) {
        const QByteArray line = QByteArray("\r\n") + code + "\r\n";
        QTest::addRow("%s alone", code) << line << cmgs << true << AtReplyState::NeedMore << -1 << false << 1;
        QTest::addRow("%s before the prompt", code) << "AT+CMGS=14\r" + line + "\r\n> " << cmgs << true
                                                    << AtReplyState::Prompt << -1 << false << 1;
        QTest::addRow("%s before ok", code) << line + "\r\nOK\r\n" << at << false << AtReplyState::Ok << -1 << false
                                            << 1;
    }
    for (const char *line : {"RING", "+CRING: VOICE", "+CLIP: \"+447700900999\",145", "+CMTI: \"SM\",3",
                             "+CDSI: \"SR\",1", "+CREG: 2", "+CGREG: 1", "+CEREG: 5", "+CIEV: 2,3",
                             "+CUSD: 0,\"Balance\",15", "^BOOT:12345,0,0,0,72", "^RSSI:14", "~~noise~~"}) {
        QTest::addRow("%s before ok", line) << "\r\n" + QByteArray(line) + "\r\n\r\nOK\r\n" << QByteArray("AT+CMGF=1")
                                            << false << AtReplyState::Ok << -1 << false << 1;
    }
    // The report of the pending command's own name is its answer.
    row("own report", "\r\n+CREG: 0,1\r\n\r\nOK\r\n", "AT+CREG?", AtReplyState::Ok);
    // Plain text answers an action form, and nothing else.
    row("plain text for an action form", "\r\nCorvane\r\n\r\nOK\r\n", "AT+CGMI", AtReplyState::Ok);
    row("plain text for a set form", "\r\nCorvane\r\n\r\nOK\r\n", "AT+CMGF=0", AtReplyState::Ok, -1, 1);
    // A name that holds the letters OK is no result code.
    row("ok inside a line", "\r\n+COPS: 0,0,\"OKAY\"\r\n", "AT+COPS?", AtReplyState::NeedMore);
    row("ok then unsolicited", "\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n", at, AtReplyState::Ok, -1, 1);
    // Anchored at the end: an answer after a final code shows that code was an earlier command's.
    row("late ok, then the answer", "\r\nOK\r\nAT+CSQ\r\r\n+CSQ: 21,99\r\n\r\nOK\r\n", "AT+CSQ", AtReplyState::Ok);
    row("late ok, then the echo alone", "\r\nOK\r\nAT+CSMP=17,255,0,0\r", "AT+CSMP=17,255,0,0",
        AtReplyState::NeedMore);
    row("late ok, then the prompt", "\r\nOK\r\nAT+CMGS=14\r\r\n> ", cmgs, AtReplyState::Prompt, -1, 0, true);

    // The prompt counts only while AT+CMGS waits for it, and only alone.
    row("prompt", "\r\n> ", cmgs, AtReplyState::Prompt, -1, 0, true);
    row("prompt without the space", "\r\n>", cmgs, AtReplyState::Prompt, -1, 0, true);
    row("prompt when none is awaited", "\r\n> ", at, AtReplyState::NeedMore);
    row("echo then prompt", "AT+CMGS=14\r\r\n> ", cmgs, AtReplyState::Prompt, -1, 0, true);
    row("prompt then a line", "\r\n> \r\nRING\r\n", cmgs, AtReplyState::Prompt, -1, 0, true);
    row("a line that begins with the prompt", "\r\n> hello\r\n", cmgs, AtReplyState::NeedMore, -1, 1, true);
    row("unfinished text that begins with the prompt", "\r\n> AT", cmgs, AtReplyState::NeedMore, -1, 0, true);
    row("prompt refused", "AT+CMGS=14\r\r\n+CMS ERROR: 304\r\n", cmgs, AtReplyState::Error, 304, 0, true);

    QTest::newRow("submission confirmed") << QByteArray("\r\n+CMGS: 7\r\n\r\nOK\r\n") << cmgs << false
                                          << AtReplyState::Ok << -1 << true << 0;
    QTest::newRow("lines inside a submission answer")
        << QByteArray("\r\n+CMTI: \"SM\",1\r\n\r\n+CMGS: 8\r\n\r\nRING\r\n\r\nOK\r\n") << cmgs << false
        << AtReplyState::Ok << -1 << true << 2;
}

void TestAtResponseParser::judgesReceivedText()
{
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, command);
    QFETCH(bool, expectPrompt);
    QFETCH(AtReplyState, state);
    QFETCH(int, errorCode);
    QFETCH(bool, submitReference);
    QFETCH(int, unsolicited);

    const corvane::AtReply reply =
        corvane::parseAtReply(received, corvane::AtCommandContext::forCommand(command, expectPrompt));
    QCOMPARE(reply.state, state);
    QCOMPARE(reply.errorCode, errorCode);
    QCOMPARE(reply.hasSubmitReference, submitReference);
    QCOMPARE(reply.unsolicited.size(), unsolicited);
}

void TestAtResponseParser::answerLeavesOutWhatWasNotTheAnswer_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("rest"); // what belongs to what follows

    QTest::newRow("echo and ok") << QByteArray("AT\r\r\nOK\r\n") << QByteArray("AT") << QByteArray("AT\r\r\nOK\r\n")
                                 << QByteArray();
    // A stored message's PDU or text is the answer of AT+CMGR and AT+CMGL, not noise;
    // an unsolicited line among them is still taken out.
    QTest::newRow("stored report's PDU")
        << QByteArray("\r\n+CMGR: 0,,25\r\n0006C80B914497112143F5622181413350006221814133500000\r\n\r\nOK\r\n")
        << QByteArray("AT+CMGR=1")
        << QByteArray("\r\n+CMGR: 0,,25\r\n0006C80B914497112143F5622181413350006221814133500000\r\n\r\nOK\r\n")
        << QByteArray();
    QTest::newRow("listing with an unsolicited line")
        << QByteArray("\r\n+CMGL: 1,0,,3\r\n000600\r\n+CDSI: \"SR\",2\r\n+CMGL: 2,1,,3\r\n000601\r\n\r\nOK\r\n")
        << QByteArray("AT+CMGL=4")
        << QByteArray("\r\n+CMGL: 1,0,,3\r\n000600\r\n+CMGL: 2,1,,3\r\n000601\r\n\r\nOK\r\n") << QByteArray();
    // A +CMTI: "SM",1 would otherwise count as the mode 1 in AT+CMGF=? answers.
    QTest::newRow("unsolicited inside") << QByteArray("\r\n+CMTI: \"SM\",1\r\n\r\n+CMGF: (0)\r\n\r\nOK\r\n")
                                        << QByteArray("AT+CMGF=?") << QByteArray("\r\n+CMGF: (0)\r\n\r\nOK\r\n")
                                        << QByteArray();
    QTest::newRow("late answer before") << QByteArray("\r\n+CSQ: 3,99\r\n\r\nOK\r\nAT+CSQ\r\r\n+CSQ: 21,99\r\n\r\nOK\r\n")
                                        << QByteArray("AT+CSQ") << QByteArray("AT+CSQ\r\r\n+CSQ: 21,99\r\n\r\nOK\r\n")
                                        << QByteArray();
    QTest::newRow("half a line after") << QByteArray("\r\nOK\r\n\r\n+CDS: 2") << QByteArray("AT")
                                       << QByteArray("\r\nOK\r\n\r\n+CDS: 2") << QByteArray("+CDS: 2");
}

void TestAtResponseParser::answerLeavesOutWhatWasNotTheAnswer()
{
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, rest);
    const corvane::AtReply reply = corvane::parseAtReply(received, corvane::AtCommandContext::forCommand(command));
    QCOMPARE(reply.answer, answer);
    QCOMPARE(received.mid(reply.consumed), rest);
}

// A delivery report's PDU is the report's, never a line of its own.
void TestAtResponseParser::unsolicitedLinesKeepTheirSecondLine()
{
    const QByteArray pdu("07914477079001230006040B914477708900F0");
    const QByteArray received = "\r\n+CDS: 25\r\n" + pdu + "\r\n\r\n+CMT: ,23\r\n" + pdu
                                + "\r\n\r\n+CDS: 6,12,\"+4477\",145\r\n\r\nOK\r\n";
    const corvane::AtReply reply = corvane::parseAtReply(received, corvane::AtCommandContext::forCommand("AT"));
    QCOMPARE(reply.state, AtReplyState::Ok);
    QCOMPARE(reply.unsolicited.size(), 3);
    QCOMPARE(reply.unsolicited.at(0).code(), QByteArray("+CDS"));
    QCOMPARE(reply.unsolicited.at(0).second, pdu);
    QCOMPARE(reply.unsolicited.at(1).code(), QByteArray("+CMT"));
    QCOMPARE(reply.unsolicited.at(1).second, pdu);
    QVERIFY(reply.unsolicited.at(2).second.isEmpty()); // the text-mode report is one line
    QCOMPARE((corvane::UnsolicitedLine{"^RSSI:14", {}}.code()), QByteArray("^RSSI"));
    QCOMPARE((corvane::UnsolicitedLine{"NO CARRIER", {}}.code()), QByteArray("NO CARRIER"));
    QVERIFY((corvane::UnsolicitedLine{"~~noise", {}}.code()).isEmpty());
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
    // A late OK of an earlier command, then this message's confirmation.
    QTest::newRow("late ok first") << QByteArray("\r\nOK\r\n") + confirmed << text << AtReplyState::Ok << true;
    QTest::newRow("a line, then the echo") << "\r\nRING\r\n" + text + confirmed << text << AtReplyState::Ok << true;
    QTest::newRow("a line, then the echo arriving") << "\r\nRING\r\n" + text.left(8) << text << AtReplyState::NeedMore
                                                    << false;
    // The text "OK" is no echo after the confirmation began.
    QTest::newRow("no echo of a text that reads OK")
        << confirmed << QByteArray("OK") << AtReplyState::Ok << true;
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
        const corvane::AtReply reply =
            corvane::parseAtReply(traffic.left(n), corvane::AtCommandContext::forCommand("AT+CSQ"));
        const AtReplyState expected = n >= finalEnd ? AtReplyState::Ok : AtReplyState::NeedMore;
        QVERIFY2(reply.state == expected, qPrintable(QStringLiteral("after %1 bytes").arg(n)));
    }
}

QTEST_APPLESS_MAIN(TestAtResponseParser)
#include "tst_at_response_parser.moc"
