// What the phone says on its own, straight from its dialogue (no line, no
// thread): lines at each point of an exchange, a slow and noisy start.

#include "virtualphone/PhoneDialogue.h"

#include <QtTest>

using corvane::ExchangePoint;
using corvane::InjectedLines;
using corvane::PhoneDialogue;
using corvane::PhoneOutput;
using corvane::VirtualPhoneProfile;

Q_DECLARE_METATYPE(corvane::ExchangePoint)

namespace {

const QByteArray kPdu = "00110005912143F50000FF0361F118"; // "abc" to +12345, 14 TPDU octets

QByteArray joined(const QList<PhoneOutput> &outputs)
{
    QByteArray bytes;
    for (const PhoneOutput &output : outputs)
        bytes += output.bytes;
    return bytes;
}

} // namespace

class PhoneBehavioursTest : public QObject
{
    Q_OBJECT

private slots:
    void linesGoWhereTheyAreAsked_data();
    void linesGoWhereTheyAreAsked();
    void onlyTheChosenCommandAndOrder();
    void slowAndNoisyStart();
};

void PhoneBehavioursTest::linesGoWhereTheyAreAsked_data()
{
    QTest::addColumn<ExchangePoint>("point");
    QTest::addColumn<QByteArray>("afterCommand"); // what AT+CMGS=14 gets
    QTest::addColumn<QByteArray>("afterData");    // what the message end gets

    const QByteArray ring = "\r\nRING\r\n";
    const QByteArray prompt = "\r\n> ";
    const QByteArray confirmed = "\r\n+CMGS: 1\r\n\r\nOK\r\n";
    QTest::newRow("before the command") << ExchangePoint::BeforeCommand << ring + prompt << confirmed;
    QTest::newRow("before the prompt") << ExchangePoint::BeforePrompt << ring + prompt << confirmed;
    QTest::newRow("after the prompt") << ExchangePoint::AfterPrompt << prompt + ring << confirmed;
    QTest::newRow("before the answer") << ExchangePoint::BeforeAnswer << prompt << ring + confirmed;
    QTest::newRow("before its OK") << ExchangePoint::BeforeOk << prompt
                                   << "\r\n+CMGS: 1\r\n" + ring + "\r\nOK\r\n";
}

void PhoneBehavioursTest::linesGoWhereTheyAreAsked()
{
    QFETCH(ExchangePoint, point);
    QFETCH(QByteArray, afterCommand);
    QFETCH(QByteArray, afterData);
    VirtualPhoneProfile profile;
    profile.echo = false;
    profile.injectedLines = {InjectedLines{point, QStringLiteral("+CMGS"), 0, {QStringLiteral("RING")}, false}};
    corvane::MessageRecorder recorder;
    PhoneDialogue phone(profile, recorder);
    QCOMPARE(joined(phone.receive("AT+CMGF=0\r")), QByteArray("\r\nOK\r\n"));
    QCOMPARE(joined(phone.receive("AT+CMGS=14\r")), afterCommand);
    QCOMPARE(joined(phone.receive(kPdu + "\x1a")), afterData);
}

void PhoneBehavioursTest::onlyTheChosenCommandAndOrder()
{
    VirtualPhoneProfile profile;
    profile.echo = false;
    InjectedLines call{ExchangePoint::BeforeAnswer, QStringLiteral("AT"), 2,
                       {QStringLiteral("RING"), QStringLiteral("NO CARRIER")}, false};
    profile.injectedLines = {call};
    corvane::MessageRecorder recorder;
    PhoneDialogue phone(profile, recorder);
    QCOMPARE(joined(phone.receive("AT\r")), QByteArray("\r\nOK\r\n"));
    QCOMPARE(joined(phone.receive("AT+CSQ\r")), QByteArray("\r\n+CSQ: 21,99\r\n\r\nOK\r\n"));
    QCOMPARE(joined(phone.receive("ATE0\r")), QByteArray("\r\nRING\r\n\r\nNO CARRIER\r\n\r\nOK\r\n"));
    QCOMPARE(joined(phone.receive("AT\r")), QByteArray("\r\nOK\r\n"));
}

// The first answer after the line opens is late and the first answers come
// after noise; once a client leaves, the next one meets the same start.
void PhoneBehavioursTest::slowAndNoisyStart()
{
    VirtualPhoneProfile profile;
    profile.echo = false;
    profile.startupLatencyMs = 2500;
    profile.startupNoiseLines = 2;
    corvane::MessageRecorder recorder;
    PhoneDialogue phone(profile, recorder);
    for (int client = 0; client < 2; ++client) {
        QList<PhoneOutput> first = phone.receive("AT\r");
        QCOMPARE(first.size(), 2);
        QVERIFY(!first.at(0).bytes.contains("OK\r\n"));
        QCOMPARE(first.at(1).bytes, QByteArray("\r\nOK\r\n"));
        QCOMPARE(first.at(1).delayMs, 2500);
        QCOMPARE(phone.receive("AT\r").size(), 2);
        const QList<PhoneOutput> third = phone.receive("AT\r");
        QCOMPARE(third.size(), 1);
        QCOMPARE(third.first().delayMs, 0);
        phone.dropLine();
    }
}

QTEST_APPLESS_MAIN(PhoneBehavioursTest)
#include "tst_phone_behaviours.moc"
