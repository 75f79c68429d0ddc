// Address fields, whole SMS-SUBMIT PDUs, the single-message rule and the
// concatenated parts, byte for byte.

#include "gsm/MessageParts.h"
#include "gsm/PDU.h"
#include "gsm/SubmitDecoder.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace corvane::gsm;

namespace {

QList<int> partSizes(const QList<QString> &parts)
{
    QList<int> sizes;
    for (const QString &part : parts)
        sizes.append(int(part.size()));
    return sizes;
}

QStringList encodeAllParts(const QString &message, const QString &number, bool unicode)
{
    const int total = int(splitIntoParts(message, unicode).size());
    QStringList pdus;
    PDU pdu;
    for (int part = 1; part <= total; ++part)
        pdus.append(pdu.Encode_UDH_PDU(message, number, QString(), 0, true, false, total, part, unicode));
    return pdus;
}

// Octet k of the TPDU, counted from 0 after the service-centre field "00".
QString tpduOctet(const QString &pdu, int k)
{
    return pdu.mid(2 + 2 * k, 2);
}

} // namespace

class TestGsmPdu : public QObject
{
    Q_OBJECT

private slots:
    void encodesAddresses_data();
    void encodesAddresses();
    void encodesSinglePdu_data();
    void encodesSinglePdu();
    void measuresTpduLength_data();
    void measuresTpduLength();
    void decidesOneMessage_data();
    void decidesOneMessage();
    void splitsIntoParts_data();
    void splitsIntoParts();
    void encodesConcatenatedParts_data();
    void encodesConcatenatedParts();
    void eachLongMessageHasItsOwnReference();
    void partNeverEndsWithEscape();
    void partNeverSplitsSurrogatePair();
    void refusesPartsThatDisagreeWithTheText_data();
    void refusesPartsThatDisagreeWithTheText();
    void laterPartOfAnotherTextStartsAfresh();
    void interleavedEncodersKeepTheirOwnState_data();
    void interleavedEncodersKeepTheirOwnState();
    void encodersOnTwoThreadsKeepTheirOwnState();
};

void TestGsmPdu::encodesAddresses_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("serviceCentre");
    QTest::addColumn<QString>("field");

    QTest::newRow("international destination, odd") << QStringLiteral("+12345") << false << QStringLiteral("05912143F5");
    QTest::newRow("national destination, even") << QStringLiteral("0123") << false << QStringLiteral("04811032");
    QTest::newRow("service centre counts octets") << QStringLiteral("+4479") << true << QStringLiteral("03914497");
    QTest::newRow("empty service centre") << QString() << true << QStringLiteral("00");
    QTest::newRow("empty destination") << QString() << false << QStringLiteral("00");
    // Published examples.
    QTest::newRow("+46708251358") << QStringLiteral("+46708251358") << false << QStringLiteral("0B916407281553F8");
    QTest::newRow("service centre +8613800280500")
        << QStringLiteral("+8613800280500") << true << QStringLiteral("0891683108200805F0");
    QTest::newRow("service centre +27381000015")
        << QStringLiteral("+27381000015") << true << QStringLiteral("07917283010010F5");
}

void TestGsmPdu::encodesAddresses()
{
    QFETCH(QString, number);
    QFETCH(bool, serviceCentre);
    QFETCH(QString, field);
    PDU pdu;
    QCOMPARE(serviceCentre ? pdu.EncodeSMSCAddress(number) : pdu.EncodeDestinationAddress(number), field);
}

void TestGsmPdu::encodesSinglePdu_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("smsc");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("expected");

    const QString abcHead = QStringLiteral("00110005912143F500");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("+12345") << QString() << false << false
                         << abcHead + QStringLiteral("00FF0361F118");
    QTest::newRow("abc flash") << QStringLiteral("abc") << QStringLiteral("+12345") << QString() << true << false
                               << abcHead + QStringLiteral("10FF0361F118");
    QTest::newRow("abc UCS2") << QStringLiteral("abc") << QStringLiteral("+12345") << QString() << false << true
                              << abcHead + QStringLiteral("08FF06006100620063");
    QTest::newRow("abc UCS2 flash") << QStringLiteral("abc") << QStringLiteral("+12345") << QString() << true << true
                                    << abcHead + QStringLiteral("18FF06006100620063");
    QTest::newRow("extension counts two septets") << QStringLiteral("a[") << QStringLiteral("+12345") << QString()
                                                  << false << false << abcHead + QStringLiteral("00FF03E10D0F");
    QTest::newRow("with service centre") << QStringLiteral("abc") << QStringLiteral("+12345") << QStringLiteral("+4479")
                                         << false << false
                                         << QStringLiteral("03914497") + abcHead.mid(2) + QStringLiteral("00FF0361F118");
    // The published hellohello submission, with the longest validity in place of AA.
    QTest::newRow("hellohello") << QStringLiteral("hellohello") << QStringLiteral("+46708251358") << QString()
                                << false << false
                                << QStringLiteral("0011000B916407281553F80000FF0AE8329BFD4697D9EC37");
}

void TestGsmPdu::encodesSinglePdu()
{
    QFETCH(QString, message);
    QFETCH(QString, number);
    QFETCH(QString, smsc);
    QFETCH(bool, flash);
    QFETCH(bool, unicode);
    QFETCH(QString, expected);
    PDU pdu;
    QCOMPARE(pdu.EncodePDU(message, number, smsc, 0, true, flash, unicode), expected);
}

void TestGsmPdu::measuresTpduLength_data()
{
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<int>("octets");

    QTest::newRow("no service centre") << QStringLiteral("00110005912143F50000FF0361F118") << 14;
    QTest::newRow("service centre of four octets")
        << QStringLiteral("03914497110005912143F50000FF0361F118") << 14;
    // Published submissions with their AT+CMGS lengths.
    QTest::newRow("hellohello") << QStringLiteral("0011000B916407281553F80000AA0AE8329BFD4697D9EC37") << 23;
    QTest::newRow("published, with a service centre")
        << QStringLiteral("0891683108200805F01151048181160000FF16C8329BFD66B5F320B8BC4CA7E741F7B79C4D0E01") << 30;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("odd digit count") << QStringLiteral("001") << -1;
    QTest::newRow("not hexadecimal after the first octet") << QStringLiteral("00x1") << -1;
    QTest::newRow("service centre longer than the text") << QStringLiteral("0791") << -1;
    QTest::newRow("not hexadecimal") << QStringLiteral("ZZ11") << -1;
    QTest::newRow("sign in the first octet") << QStringLiteral("+0110005") << -1;
}

void TestGsmPdu::measuresTpduLength()
{
    QFETCH(QString, pdu);
    QFETCH(int, octets);
    QCOMPARE(tpduLength(pdu), octets);
}

void TestGsmPdu::decidesOneMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<bool>("one");

    const QString shortNumber = QStringLiteral("+12345");
    const QString longNumber = QStringLiteral("+447700900123");
    QTest::newRow("160 septets, short number") << QString(160, u'a') << shortNumber << false << true;
    QTest::newRow("161 characters") << QString(161, u'a') << shortNumber << false << false;
    // The destination field pushes the TPDU to 154 octets.
    QTest::newRow("160 septets, long number") << QString(160, u'a') << longNumber << false << false;
    QTest::newRow("152 septets, long number") << QString(152, u'a') << longNumber << false << true;
    // 160 characters but 161 septets: more user data than one message holds,
    // even though the TPDU of 151 octets passes the octet test.
    QTest::newRow("160 characters, 161 septets") << QString(159, u'a') + u'[' << shortNumber << false << false;
    QTest::newRow("70 units, short number") << QString(70, u'\u0416') << shortNumber << true << true;
    QTest::newRow("70 units, long number") << QString(70, u'\u0416') << longNumber << true << false;
    QTest::newRow("71 units") << QString(71, u'\u0416') << shortNumber << true << false;
    QTest::newRow("empty") << QString() << longNumber << false << true;
}

void TestGsmPdu::decidesOneMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, number);
    QFETCH(bool, unicode);
    QFETCH(bool, one);
    QCOMPARE(fitsInOneMessage(message, number, QString(), false, unicode), one);
}

void TestGsmPdu::splitsIntoParts_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QList<int>>("sizes");

    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("160 septets") << QString(160, u'a') << false << QList<int>{152, 8};
    QTest::newRow("152 septets") << QString(152, u'a') << false << QList<int>{152};
    QTest::newRow("153 septets") << QString(153, u'a') << false << QList<int>{152, 1};
    QTest::newRow("1600 septets") << QString(1600, u'a') << false
                                  << QList<int>{152, 152, 152, 152, 152, 152, 152, 152, 152, 152, 80};
    QTest::newRow("extension pair fits as septets 151-152") << QString(150, u'a') + u'[' + u'b' << false
                                                           << QList<int>{151, 1};
    QTest::newRow("extension pair would straddle") << QString(151, u'a') + u'[' << false << QList<int>{151, 1};
    QTest::newRow("76 extensions are 152 septets") << QString(77, u'{') << false << QList<int>{76, 1};
    QTest::newRow("UCS2 100 units") << QString(100, u'x') << true << QList<int>{66, 34};
    QTest::newRow("UCS2 pair would straddle") << QString(65, u'x') + emoji + u'y' << true << QList<int>{65, 3};
    QTest::newRow("UCS2 pair ends a part") << QString(64, u'x') + emoji + u'y' << true << QList<int>{66, 1};
    QTest::newRow("empty") << QString() << false << QList<int>{0};
}

void TestGsmPdu::splitsIntoParts()
{
    QFETCH(QString, message);
    QFETCH(bool, unicode);
    QFETCH(QList<int>, sizes);
    const QList<QString> parts = splitIntoParts(message, unicode);
    QCOMPARE(partSizes(parts), sizes);
    QCOMPARE(parts.join(QString()), message);
}

void TestGsmPdu::encodesConcatenatedParts_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("expected");

    const QString head7 = QStringLiteral("00510005912143F50000FF");
    const QString head16 = QStringLiteral("00510005912143F50008FF");
    QString full7;
    for (int i = 0; i < 19; ++i)
        full7 += QStringLiteral("E170381C0E87C3"); // 152 septets of 'a', 133 octets
    QTest::newRow("160 septets, part 1") << QString(160, u'a') << false << 1
                                         << head7 + QStringLiteral("A006080412340201") + full7;
    QTest::newRow("160 septets, part 2") << QString(160, u'a') << false << 2
                                         << head7 + QStringLiteral("1006080412340202E170381C0E87C3");
    QTest::newRow("part of 7 septets") << QString(159, u'a') << false << 2
                                       << head7 + QStringLiteral("0F06080412340202E170381C0E8701");
    QTest::newRow("UCS2 100 units, part 1") << QString(100, u'a') << true << 1
                                            << head16 + QStringLiteral("8B06080412340201")
                                                   + QStringLiteral("0061").repeated(66);
    QTest::newRow("UCS2 100 units, part 2") << QString(100, u'a') << true << 2
                                            << head16 + QStringLiteral("4B06080412340202")
                                                   + QStringLiteral("0061").repeated(34);
}

void TestGsmPdu::encodesConcatenatedParts()
{
    QFETCH(QString, message);
    QFETCH(bool, unicode);
    QFETCH(int, part);
    QFETCH(QString, expected);
    setNextConcatReference(0x1234);
    const QStringList pdus = encodeAllParts(message, QStringLiteral("+12345"), unicode);
    QCOMPARE(pdus.size(), 2);
    QCOMPARE(pdus.at(part - 1), expected);
    QCOMPARE(tpduLength(pdus.at(part - 1)), expected.size() / 2 - 1);
}

void TestGsmPdu::eachLongMessageHasItsOwnReference()
{
    // Header 06 08 04 RR RR TT CC starts at TPDU octet 11 for a 5-digit number.
    const auto reference = [](const QString &pdu) { return tpduOctet(pdu, 14) + tpduOctet(pdu, 15); };
    setNextConcatReference(0xFFFF);
    const QStringList first = encodeAllParts(QString(400, u'a'), QStringLiteral("+12345"), false);
    const QStringList second = encodeAllParts(QString(350, u'b'), QStringLiteral("+12345"), false);
    QCOMPARE(first.size(), 3);
    QCOMPARE(second.size(), 3);
    for (const QString &pdu : first)
        QCOMPARE(reference(pdu), QStringLiteral("FFFF"));
    // The counter wraps to 0000 for the next message; the parts of one message share it.
    for (const QString &pdu : second)
        QCOMPARE(reference(pdu), QStringLiteral("0000"));
    const QStringList third = encodeAllParts(QString(200, u'c'), QStringLiteral("+12345"), false);
    QCOMPARE(reference(third.first()), QStringLiteral("0001"));

    // A receiving phone keeps two long messages to one number apart.
    Reassembler phone;
    QStringList texts;
    for (int i = 0; i < 3; ++i) {
        for (const QStringList *message : {&second, &first}) {
            const auto decoded = decodeSubmitPdu(message->at(i));
            QVERIFY(decoded);
            if (const auto whole = phone.add(*decoded))
                texts.append(whole->text);
        }
    }
    QCOMPARE(texts, (QStringList{QString(350, u'b'), QString(400, u'a')}));
}

void TestGsmPdu::partNeverEndsWithEscape()
{
    setNextConcatReference(7);
    const QString message = QString(151, u'a') + QStringLiteral("[b");
    const QStringList pdus = encodeAllParts(message, QStringLiteral("+12345"), false);
    QCOMPARE(pdus.size(), 2);
    QCOMPARE(tpduOctet(pdus.at(0), 10), QStringLiteral("9F")); // 8 + 151 septets
    QCOMPARE(tpduOctet(pdus.at(1), 10), QStringLiteral("0B")); // 8 + escape, 0x3C and b

    const auto first = decodeSubmitPdu(pdus.at(0));
    const auto second = decodeSubmitPdu(pdus.at(1));
    QVERIFY(first && second);
    QCOMPARE(first->text, QString(151, u'a'));
    QCOMPARE(second->text, QStringLiteral("[b"));
    // The packing of each part is its own: tp_ud() holds both, one after the other.
    PDU pdu;
    pdu.Encode_UDH_PDU(message, QStringLiteral("+12345"), QString(), 0, true, false, 2, 1, false);
    QCOMPARE(pdu.tp_ud(), pdu.EncodeUserData(pdu.MapTo7BitAlphabet(QString(151, u'a')))
                        + pdu.EncodeUserData(pdu.MapTo7BitAlphabet(QStringLiteral("[b"))));
}

void TestGsmPdu::partNeverSplitsSurrogatePair()
{
    setNextConcatReference(7);
    const QString message = QString(65, u'x') + QStringLiteral("\U0001F600y");
    const QStringList pdus = encodeAllParts(message, QStringLiteral("+12345"), true);
    QCOMPARE(pdus.size(), 2);
    QCOMPARE(tpduOctet(pdus.at(0), 10), QStringLiteral("89")); // 7 + 130 octets
    const auto first = decodeSubmitPdu(pdus.at(0));
    const auto second = decodeSubmitPdu(pdus.at(1));
    QVERIFY(first && second);
    QCOMPARE(first->text, QString(65, u'x'));
    QCOMPARE(second->text, QStringLiteral("\U0001F600y"));
}

void TestGsmPdu::refusesPartsThatDisagreeWithTheText_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("part");

    QTest::newRow("total too small") << 1 << 1;
    QTest::newRow("total too large") << 3 << 1;
    QTest::newRow("part 0") << 2 << 0;
    QTest::newRow("part beyond the total") << 2 << 3;
}

void TestGsmPdu::refusesPartsThatDisagreeWithTheText()
{
    QFETCH(int, total);
    QFETCH(int, part);
    PDU pdu;
    QCOMPARE(pdu.Encode_UDH_PDU(QString(200, u'a'), QStringLiteral("+12345"), QString(), 0, true, false,
                                total, part, false),
             QString());
}

void TestGsmPdu::laterPartOfAnotherTextStartsAfresh()
{
    setNextConcatReference(0x0100);
    PDU pdu;
    pdu.Encode_UDH_PDU(QString(200, u'a'), QStringLiteral("+12345"), QString(), 0, true, false, 2, 1, false);
    // The second part of a text whose first was never encoded: cut from that
    // text, not from tp_ud of the previous one.
    const QString part = pdu.Encode_UDH_PDU(QString(200, u'b'), QStringLiteral("+12345"), QString(), 0, true,
                                            false, 2, 2, false);
    const auto decoded = decodeSubmitPdu(part);
    QVERIFY(decoded);
    QCOMPARE(decoded->text, QString(48, u'b'));
    QCOMPARE(decoded->concatReference, 0x0101);
}

void TestGsmPdu::interleavedEncodersKeepTheirOwnState_data()
{
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<bool>("firstUnicode");
    QTest::addColumn<QString>("secondText");
    QTest::addColumn<bool>("secondUnicode");

    QTest::newRow("7-bit beside 7-bit") << QString(200, u'a') + u'[' << false << QString(300, u'b') << false;
    QTest::newRow("7-bit beside UCS2") << QString(200, u'a') + u'[' << false << QString(100, u'\u0416') << true;
    QTest::newRow("one text, two codings") << QString(170, u'c') << false << QString(170, u'c') << true;
}

// Two messages encoded part by part in turns, as two senders of one process
// would: each encoder's parts stay one message with one reference.
void TestGsmPdu::interleavedEncodersKeepTheirOwnState()
{
    QFETCH(QString, firstText);
    QFETCH(bool, firstUnicode);
    QFETCH(QString, secondText);
    QFETCH(bool, secondUnicode);
    const int firstTotal = int(splitIntoParts(firstText, firstUnicode).size());
    const int secondTotal = int(splitIntoParts(secondText, secondUnicode).size());
    QVERIFY(firstTotal >= 2 && secondTotal >= 2);

    setNextConcatReference(0x0200);
    PDU first;
    PDU second;
    QList<DecodedSubmit> firstParts;
    QList<DecodedSubmit> secondParts;
    for (int part = 1; part <= qMax(firstTotal, secondTotal); ++part) {
        if (part <= firstTotal) {
            const auto decoded = decodeSubmitPdu(first.Encode_UDH_PDU(firstText, QStringLiteral("+12345"), QString(),
                                                                      0, true, false, firstTotal, part, firstUnicode));
            QVERIFY(decoded);
            firstParts.append(*decoded);
        }
        if (part <= secondTotal) {
            const auto decoded = decodeSubmitPdu(second.Encode_UDH_PDU(
                secondText, QStringLiteral("+12345"), QString(), 0, true, false, secondTotal, part, secondUnicode));
            QVERIFY(decoded);
            secondParts.append(*decoded);
        }
    }
    const auto joined = [](const QList<DecodedSubmit> &parts, int reference) {
        QString text;
        for (const DecodedSubmit &part : parts) {
            if (part.concatReference != reference)
                return QStringLiteral("part %1 carries reference %2").arg(part.concatSequence).arg(part.concatReference);
            text += part.text;
        }
        return text;
    };
    QCOMPARE(joined(firstParts, 0x0200), firstText);
    QCOMPARE(joined(secondParts, 0x0201), secondText);

    // What each encoder keeps is the packing of its own text.
    PDU alone;
    alone.setConcatReference(0x0200);
    alone.Encode_UDH_PDU(firstText, QStringLiteral("+12345"), QString(), 0, true, false, firstTotal, 1, firstUnicode);
    QCOMPARE(first.tp_ud(), alone.tp_ud());

    // The escape flag of one encoder is not moved by another's character.
    first.MapChar(QStringLiteral("["), false);
    second.MapChar(QStringLiteral("a"), false);
    QCOMPARE(first.escap_char(), uint8_t(1));
    QCOMPARE(second.escap_char(), uint8_t(0));
}

// Senders on two threads (the send job beside a phone query, or the virtual
// phone beside the sender): no part of one is cut from the other's text.
void TestGsmPdu::encodersOnTwoThreadsKeepTheirOwnState()
{
    const QString texts[2] = {QString(400, u'x') + QStringLiteral("{}"), QString(200, u'\u0416')};
    const bool unicode[2] = {false, true};
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    const auto sender = [&](int which) {
        const QString &text = texts[which];
        const int total = int(splitIntoParts(text, unicode[which]).size());
        PDU encoder;
        while (!go.load()) {
        }
        for (int round = 0; round < 200; ++round) {
            QString joined;
            int reference = -1;
            for (int part = 1; part <= total; ++part) {
                const auto decoded = decodeSubmitPdu(encoder.Encode_UDH_PDU(text, QStringLiteral("+12345"), QString(),
                                                                            0, true, false, total, part, unicode[which]));
                if (!decoded || (reference >= 0 && decoded->concatReference != reference)) {
                    ++wrong;
                    break;
                }
                reference = decoded->concatReference;
                joined += decoded->text;
            }
            if (joined != text)
                ++wrong;
            // The flag read right after a character is that character's.
            if (encoder.MapChar(QStringLiteral("{"), false) != 0x28 || encoder.escap_char() != 1)
                ++wrong;
            if (encoder.MapChar(QStringLiteral("q"), false) != 0x71 || encoder.escap_char() != 0)
                ++wrong;
        }
    };
    std::thread one(sender, 0);
    std::thread two(sender, 1);
    go = true;
    one.join();
    two.join();
    QCOMPARE(wrong.load(), 0);
}

QTEST_GUILESS_MAIN(TestGsmPdu)
#include "tst_gsm_pdu.moc"
