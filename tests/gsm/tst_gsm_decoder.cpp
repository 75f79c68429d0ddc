// Reading SMS-SUBMIT PDUs back as a network and a handset would, and the round
// trip of whole messages through the encoder, the decoder and reassembly.

#include "gsm/MessageParts.h"
#include "gsm/PDU.h"
#include "gsm/SubmitDecoder.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace corvane::gsm;

namespace {

struct Piece {
    QString sent;
    QString received; // what a handset shows for it after 7-bit sending
};

// Pieces of 7-bit test text: plain, extension and unmappable characters, and
// transliterated ones.
const QList<Piece> &sevenBitPieces()
{
    static const QList<Piece> pieces = {
        {QStringLiteral("a"), QStringLiteral("a")},           {QStringLiteral("Z"), QStringLiteral("Z")},
        {QStringLiteral(" "), QStringLiteral(" ")},           {QStringLiteral("7"), QStringLiteral("7")},
        {QStringLiteral("@"), QStringLiteral("@")},           {QStringLiteral("\n"), QStringLiteral("\n")},
        {QStringLiteral("["), QStringLiteral("[")},           {QStringLiteral("|"), QStringLiteral("|")},
        {QStringLiteral("{"), QStringLiteral("{")},           {QStringLiteral("~"), QStringLiteral("~")},
        {QStringLiteral("\\"), QStringLiteral("\\")},         {QStringLiteral("^"), QStringLiteral("^")},
        {QStringLiteral("\u00E9"), QStringLiteral("\u00E9")}, {QStringLiteral("\u00DF"), QStringLiteral("\u00DF")},
        {QStringLiteral("\u0394"), QStringLiteral("\u0394")}, {QStringLiteral("\u00A4"), QStringLiteral("\u00A4")},
        {QStringLiteral("\u20AC"), QStringLiteral("\u20AC")}, {QStringLiteral("\u0410"), QStringLiteral("?")},
        {QStringLiteral("\U0001F600"), QStringLiteral("?")},  {QStringLiteral("\u00FA"), QStringLiteral("u")},
        {QStringLiteral("\u201C"), QStringLiteral("\"")},     {QStringLiteral("`"), QStringLiteral("?")},
        {QStringLiteral("\u00F9"), QStringLiteral("\u00F9")}, {QStringLiteral("\u039B"), QStringLiteral("\u039B")},
        {QStringLiteral("\u2026"), QStringLiteral("...")},   {QStringLiteral("\f"), QStringLiteral("\f")},
    };
    return pieces;
}

const QList<QString> &ucs2Pieces()
{
    static const QList<QString> pieces = {
        QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("\u0416"), QStringLiteral("\u4E2D"),
        QStringLiteral("\u20AC"), QStringLiteral("\U0001F600"), QStringLiteral("\U0001F44D"), QStringLiteral("["),
    };
    return pieces;
}

// A message of exactly `length` UTF-16 units and what a handset shows for it.
std::pair<QString, QString> sampleMessage(int length, bool unicode, QRandomGenerator &random)
{
    QString sent;
    QString received;
    while (sent.size() < length) {
        const qsizetype room = length - sent.size();
        if (unicode) {
            const QString piece = ucs2Pieces().at(random.bounded(int(ucs2Pieces().size())));
            if (piece.size() > room)
                continue;
            sent += piece;
        } else {
            const Piece &piece = sevenBitPieces().at(random.bounded(int(sevenBitPieces().size())));
            if (piece.sent.size() > room)
                continue;
            sent += piece.sent;
            received += piece.received;
        }
    }
    return {sent, unicode ? sent : received};
}

} // namespace

class TestGsmDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decodesSubmissions_data();
    void decodesSubmissions();
    void decodesConcatenationHeaders_data();
    void decodesConcatenationHeaders();
    void readsSeptetsAsAHandset_data();
    void readsSeptetsAsAHandset();
    void rejectsMalformedPdus_data();
    void rejectsMalformedPdus();
    void reassemblesInAnyOrder();
    void keepsMessagesApartByDestinationAndReference();
    void roundTripsEveryLength_data();
    void roundTripsEveryLength();
};

void TestGsmDecoder::decodesSubmissions_data()
{
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<QString>("smsc");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("firstOctet");
    QTest::addColumn<int>("dcs");
    QTest::addColumn<bool>("ucs2");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<int>("userDataLength");
    QTest::addColumn<QString>("text");

    // Published submissions.
    QTest::newRow("hellohello") << QStringLiteral("0011000B916407281553F80000AA0AE8329BFD4697D9EC37") << QString()
                                << QStringLiteral("+46708251358") << 0x11 << 0x00 << false << false << 10
                                << QStringLiteral("hellohello");
    QTest::newRow("with a service centre")
        << QStringLiteral("0891683108200805F01151048181160000FF16C8329BFD66B5F320B8BC4CA7E741F7B79C4D0E01")
        << QStringLiteral("+8613800280500") << QStringLiteral("1861") << 0x11 << 0x00 << false << false << 22
        << QStringLiteral("Hello,my pretty world!");
    QTest::newRow("national number, no validity period")
        << QStringLiteral("0001000781214365F7000005C8329BFD06") << QString() << QStringLiteral("1234567") << 0x01 << 0x00 << false << false << 5 << QStringLiteral("Hello");
    // This encoder's own output.
    QTest::newRow("abc flash") << QStringLiteral("00110005912143F50010FF0361F118") << QString()
                               << QStringLiteral("+12345") << 0x11 << 0x10 << false << true << 3
                               << QStringLiteral("abc");
    QTest::newRow("abc UCS2 flash") << QStringLiteral("00110005912143F50018FF06006100620063") << QString()
                                    << QStringLiteral("+12345") << 0x11 << 0x18 << true << true << 6
                                    << QStringLiteral("abc");
    QTest::newRow("class 1 is not flash") << QStringLiteral("00110005912143F50011FF0361F118") << QString()
                                          << QStringLiteral("+12345") << 0x11 << 0x11 << false << false << 3
                                          << QStringLiteral("abc");
    QTest::newRow("8-bit data") << QStringLiteral("00110005912143F50004FF03616263") << QString()
                                << QStringLiteral("+12345") << 0x11 << 0x04 << false << false << 3
                                << QStringLiteral("abc");
}

void TestGsmDecoder::decodesSubmissions()
{
    QFETCH(QString, pdu);
    QString error;
    const auto decoded = decodeSubmitPdu(pdu, &error);
    QVERIFY2(decoded, qPrintable(error));
    QTEST(decoded->smsc, "smsc");
    QTEST(decoded->destination, "destination");
    QTEST(decoded->firstOctet, "firstOctet");
    QTEST(decoded->dcs, "dcs");
    QTEST(decoded->ucs2, "ucs2");
    QTEST(decoded->flash, "flash");
    QTEST(decoded->userDataLength, "userDataLength");
    QTEST(decoded->text, "text");
    QVERIFY(!decoded->concatenated);
}

void TestGsmDecoder::decodesConcatenationHeaders_data()
{
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QString>("text");

    // 8-bit reference: a 6-octet header, then one fill bit before "hi".
    QTest::newRow("8-bit reference, fill bit") << QStringLiteral("004100048121430000090500032A0201D069")
                                               << 0x2A << 2 << 1 << QStringLiteral("hi");
    // 16-bit reference: the 7-octet header is exactly 8 septets.
    QTest::newRow("16-bit reference, no fill")
        << QStringLiteral("0041000481214300000A06080412340302E834") << 0x1234 << 3 << 2 << QStringLiteral("hi");
    // Another element first, a 9-octet header and so five fill bits.
    QTest::newRow("element before the concatenation")
        << QStringLiteral("0041000481214300000D080101FF0003070101009D06") << 7 << 1 << 1 << QStringLiteral("hi");
    QTest::newRow("UCS2 part") << QStringLiteral("0041000481214300080A05000309020200680069")
                               << 9 << 2 << 2 << QStringLiteral("hi");
}

void TestGsmDecoder::decodesConcatenationHeaders()
{
    QFETCH(QString, pdu);
    QString error;
    const auto decoded = decodeSubmitPdu(pdu, &error);
    QVERIFY2(decoded, qPrintable(error));
    QVERIFY(decoded->concatenated);
    QTEST(decoded->concatReference, "reference");
    QTEST(decoded->concatTotal, "total");
    QTEST(decoded->concatSequence, "sequence");
    QTEST(decoded->text, "text");
}

void TestGsmDecoder::readsSeptetsAsAHandset_data()
{
    QTest::addColumn<QString>("septetsHex");
    QTest::addColumn<QString>("text");

    QTest::newRow("euro through the escape") << QStringLiteral("1B65") << QStringLiteral("\u20AC");
    QTest::newRow("form feed through the escape") << QStringLiteral("1B0A") << QStringLiteral("\f");
    QTest::newRow("unknown extension shows the main character") << QStringLiteral("1B41") << QStringLiteral("A");
    QTest::newRow("escape with nothing after it") << QStringLiteral("611B") << QStringLiteral("a");
    QTest::newRow("position 6 is u grave") << QStringLiteral("06") << QStringLiteral("\u00F9");
    QTest::newRow("position 0x14 is Lambda") << QStringLiteral("14") << QStringLiteral("\u039B");
    QTest::newRow("positions 0x22 and 0x27") << QStringLiteral("2227") << QStringLiteral("\"'");
}

void TestGsmDecoder::readsSeptetsAsAHandset()
{
    QFETCH(QString, septetsHex);
    QList<int> septets;
    for (qsizetype i = 0; i < septetsHex.size(); i += 2)
        septets.append(septetsHex.mid(i, 2).toInt(nullptr, 16));
    PDU pdu;
    const QString userData = pdu.EncodeUserData(septets);
    const QString submit = QStringLiteral("0001000381214300") + QStringLiteral("00")
        + pdu.BCDEncode(int(septets.size())) + userData;
    QString error;
    const auto decoded = decodeSubmitPdu(submit, &error);
    QVERIFY2(decoded, qPrintable(error));
    QTEST(decoded->text, "text");
}

void TestGsmDecoder::rejectsMalformedPdus_data()
{
    QTest::addColumn<QString>("pdu");

    QTest::newRow("empty") << QString();
    QTest::newRow("odd digit count") << QStringLiteral("001");
    QTest::newRow("not hexadecimal") << QStringLiteral("0G");
    QTest::newRow("sign inside an octet") << QStringLiteral("00+1");
    QTest::newRow("service centre past the end") << QStringLiteral("0791");
    QTest::newRow("no TPDU") << QStringLiteral("00");
    QTest::newRow("an SMS-DELIVER") << QStringLiteral("0004000381214300000361F118");
    QTest::newRow("destination past the end") << QStringLiteral("00110009912143");
    QTest::newRow("user data shorter than its length") << QStringLiteral("00110005912143F50000FF0461F118");
    QTest::newRow("user data longer than its length") << QStringLiteral("00110005912143F50000FF0261F118");
    QTest::newRow("header past the user data") << QStringLiteral("00510005912143F50000FF020500");
    QTest::newRow("element past the header") << QStringLiteral("00510005912143F50008FF04030008FF");
    QTest::newRow("compressed text") << QStringLiteral("00110005912143F50020FF0361F118");
    QTest::newRow("reserved coding group") << QStringLiteral("00110005912143F50080FF0361F118");
    QTest::newRow("UCS2 of an odd octet count") << QStringLiteral("00110005912143F50008FF03006100");
}

void TestGsmDecoder::rejectsMalformedPdus()
{
    QFETCH(QString, pdu);
    QString error;
    QVERIFY(!decodeSubmitPdu(pdu, &error));
    QVERIFY(!error.isEmpty());
}

void TestGsmDecoder::reassemblesInAnyOrder()
{
    setNextConcatReference(0x4242);
    const QString message = QString(300, u'q');
    PDU pdu;
    QList<DecodedSubmit> parts;
    for (int part = 1; part <= 2; ++part) {
        const auto decoded = decodeSubmitPdu(
            pdu.Encode_UDH_PDU(message, QStringLiteral("+12345"), QString(), 0, true, false, 2, part, false));
        QVERIFY(decoded);
        parts.append(*decoded);
    }
    Reassembler phone;
    QVERIFY(!phone.add(parts.at(1)));
    QVERIFY(!phone.add(parts.at(1))); // sent again: still waiting for part 1
    QCOMPARE(phone.pendingCount(), 1);
    const auto whole = phone.add(parts.at(0));
    QVERIFY(whole);
    QCOMPARE(whole->text, message);
    QCOMPARE(whole->reference, 0x4242);
    QCOMPARE(whole->parts.size(), 2);
    QCOMPARE(whole->parts.first().concatSequence, 1);
    QCOMPARE(phone.pendingCount(), 0);

    DecodedSubmit stray = parts.at(0);
    stray.concatSequence = 3; // beyond its total
    QVERIFY(!phone.add(stray));
    QCOMPARE(phone.pendingCount(), 0);

    DecodedSubmit single;
    single.destination = QStringLiteral("+1");
    single.text = QStringLiteral("short");
    const auto alone = phone.add(single);
    QVERIFY(alone && !alone->concatenated);
    QCOMPARE(alone->text, QStringLiteral("short"));
}

void TestGsmDecoder::keepsMessagesApartByDestinationAndReference()
{
    const auto part = [](const QString &destination, int reference, int sequence, const QString &text) {
        DecodedSubmit submit;
        submit.destination = destination;
        submit.concatenated = true;
        submit.concatReference = reference;
        submit.concatTotal = 2;
        submit.concatSequence = sequence;
        submit.text = text;
        return submit;
    };
    Reassembler phone;
    QVERIFY(!phone.add(part(QStringLiteral("+1"), 5, 1, QStringLiteral("A1"))));
    QVERIFY(!phone.add(part(QStringLiteral("+2"), 5, 1, QStringLiteral("B1"))));
    QVERIFY(!phone.add(part(QStringLiteral("+1"), 6, 1, QStringLiteral("C1"))));
    QCOMPARE(phone.pendingCount(), 3);
    QCOMPARE(phone.add(part(QStringLiteral("+1"), 6, 2, QStringLiteral("C2")))->text, QStringLiteral("C1C2"));
    QCOMPARE(phone.add(part(QStringLiteral("+2"), 5, 2, QStringLiteral("B2")))->text, QStringLiteral("B1B2"));
    QCOMPARE(phone.add(part(QStringLiteral("+1"), 5, 2, QStringLiteral("A2")))->text, QStringLiteral("A1A2"));
    QCOMPARE(phone.pendingCount(), 0);
}

void TestGsmDecoder::roundTripsEveryLength_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("smsc");

    QTest::newRow("7-bit") << false << QString();
    QTest::newRow("UCS2") << true << QString();
    QTest::newRow("7-bit with a service centre") << false << QStringLiteral("+4479");
}

void TestGsmDecoder::roundTripsEveryLength()
{
    QFETCH(bool, unicode);
    QFETCH(QString, smsc);
    const QString number = QStringLiteral("+447700900123");
    QRandomGenerator random(1600);
    Reassembler phone;
    PDU pdu;
    for (int length = 1; length <= 1600; ++length) {
        const auto [message, shown] = sampleMessage(length, unicode, random);
        QStringList pdus;
        if (fitsInOneMessage(message, number, smsc, false, unicode)) {
            pdus.append(pdu.EncodePDU(message, number, smsc, 0, true, false, unicode));
        } else {
            const int total = int(splitIntoParts(message, unicode).size());
            for (int part = 1; part <= total; ++part)
                pdus.append(pdu.Encode_UDH_PDU(message, number, smsc, 0, true, false, total, part, unicode));
        }
        std::optional<Reassembler::Message> whole;
        // Deliver the parts last first, as a network may.
        for (qsizetype i = pdus.size(); i > 0; --i) {
            const QString &hex = pdus.at(i - 1);
            QString error;
            const auto decoded = decodeSubmitPdu(hex, &error);
            QVERIFY2(decoded, qPrintable(QStringLiteral("length %1: %2").arg(length).arg(error)));
            QCOMPARE(decoded->smsc, smsc);
            QCOMPARE(decoded->destination, number);
            QCOMPARE(decoded->ucs2, unicode);
            QVERIFY(decoded->userDataLength <= (unicode ? 140 : 160));
            QVERIFY(!whole);
            whole = phone.add(*decoded);
        }
        QVERIFY2(whole, qPrintable(QStringLiteral("length %1 never completed").arg(length)));
        QVERIFY2(whole->text == shown, qPrintable(QStringLiteral("length %1 differs").arg(length)));
        QCOMPARE(whole->parts.size(), pdus.size());
    }
    QCOMPARE(phone.pendingCount(), 0);
}

QTEST_GUILESS_MAIN(TestGsmDecoder)
#include "tst_gsm_decoder.moc"
