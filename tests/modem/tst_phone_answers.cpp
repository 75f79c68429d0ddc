// Display texts of the identity and status queries, from raw answers as
// phones send them (with and without echo).

#include "modem/PhoneAnswers.h"

#include <QtTest>

using corvane::PhoneDetail;

Q_DECLARE_METATYPE(corvane::PhoneDetail)

class TestPhoneAnswers : public QObject
{
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
};

namespace {

QString display(PhoneDetail field, const QString &answer)
{
    const QString cleaned = corvane::cleanPhoneAnswer(answer, field);
    switch (field) {
    case PhoneDetail::Model: return corvane::modelText(cleaned);
    case PhoneDetail::Imei: return corvane::withoutPrefix(cleaned, QStringLiteral("IMEI"));
    case PhoneDetail::Imsi: return corvane::withoutPrefix(cleaned, QStringLiteral("IMSI"));
    case PhoneDetail::Battery: return corvane::batteryText(cleaned);
    case PhoneDetail::Signal: return corvane::signalText(cleaned);
    case PhoneDetail::Operator: return corvane::operatorText(cleaned);
    case PhoneDetail::ServiceCentre: return corvane::serviceCentreText(cleaned);
    case PhoneDetail::Manufacturer:
    case PhoneDetail::Revision:
    case PhoneDetail::SimCard: break;
    }
    return cleaned;
}

} // namespace

void TestPhoneAnswers::displayText_data()
{
    QTest::addColumn<PhoneDetail>("field");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, PhoneDetail field, const char *answer, const char *text) {
        QTest::newRow(name) << field << QString::fromUtf8(answer) << QString::fromUtf8(text);
    };
    row("manufacturer", PhoneDetail::Manufacturer, "\r\nNokia\r\n\r\nOK", "Nokia");
    row("manufacturer echoed", PhoneDetail::Manufacturer, "AT+GMI\r\r\nNokia\r\n\r\nOK", "Nokia");
    row("manufacturer with prefix", PhoneDetail::Manufacturer, "+CGMI: \"Sony\"\r\n\r\nOK", "Sony");
    row("model after MODEL", PhoneDetail::Model, "MODEL=K800i\r\n\r\nOK", "K800i");
    row("model echoed", PhoneDetail::Model, "AT+GMM\r\r\nVP-1\r\n\r\nOK", "VP-1");
    row("imei word dropped", PhoneDetail::Imei, "+CGSN: IMEI 356938035643809\r\n\r\nOK", "356938035643809");
    // The echo of the fallback command is on no list, so it stays.
    row("fallback echo stays", PhoneDetail::Imei, "AT+GSN\r\r\n3569\r\n\r\nOK", "AT+GSN\r\r\n3569");
    row("imsi", PhoneDetail::Imsi, "AT+CIMI\r\r\n234150999999999\r\n\r\nOK", "234150999999999");

    row("battery level", PhoneDetail::Battery, "+CBC: 0,80\r\n\r\nOK", "80%");
    row("battery charging", PhoneDetail::Battery, "AT+CBC\r\r\n+CBC: 1,55\r\n\r\nOK", "55% ( Charging )");
    row("battery absent", PhoneDetail::Battery, "+CBC: 2,0\r\n\r\nOK", "Device does not have a battery connected.");
    row("power fault", PhoneDetail::Battery, "+CBC: 3,0\r\n\r\nOK", "Recognized power fault.");
    row("battery status only", PhoneDetail::Battery, "+CBC: 0\r\n\r\nOK", "%");
    row("battery other status", PhoneDetail::Battery, "+CBC: 7,40\r\n\r\nOK", "40");

    row("signal unknown", PhoneDetail::Signal, "+CSQ: 99,99\r\n\r\nOK", "Unknown");
    row("signal 8", PhoneDetail::Signal, "+CSQ: 8,99\r\n\r\nOK", "Low (8)");
    row("signal 9", PhoneDetail::Signal, "+CSQ: 9,99\r\n\r\nOK", "Medium (9)");
    row("signal 14", PhoneDetail::Signal, "+CSQ: 14,99\r\n\r\nOK", "Medium (14)");
    row("signal 15", PhoneDetail::Signal, "+CSQ: 15,99\r\n\r\nOK", "Good (15)");
    row("signal 18", PhoneDetail::Signal, "+CSQ: 18,99\r\n\r\nOK", "Good (18)");
    row("signal 19", PhoneDetail::Signal, "+CSQ: 19,99\r\n\r\nOK", "High (19)");
    row("signal 31 echoed", PhoneDetail::Signal, "AT+CSQ\r\r\n+CSQ: 31,99\r\n\r\nOK", "High (31)");
    row("signal no number", PhoneDetail::Signal, "+CSQ: x\r\n\r\nOK", "Low (0)");

    row("operator in quotes", PhoneDetail::Operator, "+COPS: 0,0,\"Operator A\"\r\n\r\nOK", "Operator A");
    row("operator echoed", PhoneDetail::Operator, "AT+COPS?\r\r\n+COPS: 0,0,\"Vodafone\"\r\n\r\nOK", "Vodafone");
    row("operator mode only", PhoneDetail::Operator, "+COPS: 0\r\n\r\nOK", "0");
    // Every OK goes, also inside a name.
    row("operator loses OK", PhoneDetail::Operator, "+COPS: 0,0,\"TOKYO\"\r\n\r\nOK", "TYO");

    row("service centre plus", PhoneDetail::ServiceCentre, "+CSCA: \"+4479\",145\r\n\r\nOK", "+4479");
    row("service centre ucs2 hex", PhoneDetail::ServiceCentre, "+CSCA: \"002B0034\",145\r\n\r\nOK", "+4");
    row("service centre national", PhoneDetail::ServiceCentre, "+CSCA: \"4479\",129\r\n\r\nOK", "4479");
    row("service centre echoed", PhoneDetail::ServiceCentre,
        "AT+CSCA?\r\r\n+CSCA: \"+447700900123\",145\r\n\r\nOK", "+447700900123");
    row("service centre not supported", PhoneDetail::ServiceCentre, "COMMAND NOT SUPPORT\r\nOK",
        "COMMAND NOT SUPPORT");
    row("revision", PhoneDetail::Revision, "AT+GMR\r\r\n+GMR: V1.0\r\n\r\nOK", "V1.0");
    row("literal backslash sequences", PhoneDetail::Revision, "R2\\r\\n\r\nOK", "R2");
}

void TestPhoneAnswers::displayText()
{
    QFETCH(PhoneDetail, field);
    QFETCH(QString, answer);
    QFETCH(QString, text);
    // The trimmed text, as the exchange stores it.
    QCOMPARE(display(field, answer.trimmed()), text);
}

QTEST_APPLESS_MAIN(TestPhoneAnswers)
#include "tst_phone_answers.moc"
