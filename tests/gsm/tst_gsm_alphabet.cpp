// Character level of the encoder: alphabet mapping, septet packing, UCS2 and
// the number conversions, checked against the table and published examples.

#include "gsm/PDU.h"
#include "gsm/SevenBitText.h"

#include <QtTest>

namespace {

QString septetText(const QList<int> &septets)
{
    QString out;
    for (const int septet : septets)
        out += QStringLiteral("%1").arg(septet, 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

} // namespace

class TestGsmAlphabet : public QObject
{
    Q_OBJECT

private slots:
    void mapsToSeptets_data();
    void mapsToSeptets();
    void escapeFlagFollowsEveryCall();
    void sevenBitChanges_data();
    void sevenBitChanges();
    void packsSeptets_data();
    void packsSeptets();
    void encodesUcs2_data();
    void encodesUcs2();
    void decodesUcs2_data();
    void decodesUcs2();
    void formatsHex_data();
    void formatsHex();
    void numberConversions();
    void midString_data();
    void midString();
    void readsHexDigits_data();
    void readsHexDigits();
    void defaultInstanceIsTheLatestEncoder();
};

void TestGsmAlphabet::mapsToSeptets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("septets");

    QTest::newRow("hellohello") << QStringLiteral("hellohello") << QStringLiteral("68656C6C6F68656C6C6F");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("616263");
    QTest::newRow("at sign") << QStringLiteral("@") << QStringLiteral("00");
    QTest::newRow("opening bracket is an extension") << QStringLiteral("[") << QStringLiteral("1B3C");
    QTest::newRow("a then bracket") << QStringLiteral("a[") << QStringLiteral("611B3C");
    QTest::newRow("inverted exclamation") << QStringLiteral("\u00A1") << QStringLiteral("40");
    QTest::newRow("vertical bar") << QStringLiteral("|") << QStringLiteral("1B40");
    QTest::newRow("inverted question") << QStringLiteral("\u00BF") << QStringLiteral("60");
    QTest::newRow("back quote under its own code") << QStringLiteral("`") << QStringLiteral("60");
    QTest::newRow("u acute takes 0x06") << QStringLiteral("\u00FA") << QStringLiteral("06");
    QTest::newRow("e grave") << QStringLiteral("\u00E8") << QStringLiteral("04");
    QTest::newRow("tab under its own code") << QStringLiteral("\t") << QStringLiteral("09");
    QTest::newRow("line ends") << QStringLiteral("\n\r") << QStringLiteral("0A0D");
    QTest::newRow("dollar and underscore") << QStringLiteral("$_") << QStringLiteral("0211");
    QTest::newRow("curly quotes added") << QStringLiteral("\u201C\u2018") << QStringLiteral("2227");
    QTest::newRow("Greek capitals") << QStringLiteral("\u0394\u03A9\u039E") << QStringLiteral("10151A");
    QTest::newRow("every extension character")
        << QStringLiteral("^{}\\[~]|") << QStringLiteral("1B141B281B291B2F1B3C1B3D1B3E1B40");
    // No septet: low eight bits 0x10 would have sent Cyrillic A as Delta.
    QTest::newRow("Cyrillic A has no septet") << QStringLiteral("\u0410") << QStringLiteral("3F");
    // Low eight bits 0x42 would have sent Polish l-stroke as B.
    QTest::newRow("Polish l-stroke has no septet") << QStringLiteral("\u0142") << QStringLiteral("3F");
    QTest::newRow("u grave has no septet") << QStringLiteral("\u00F9") << QStringLiteral("3F");
    // Prices arrived as "?5": the euro goes as the extension table's escape pair.
    QTest::newRow("euro sign through the escape") << QStringLiteral("5\u20AC") << QStringLiteral("351B65");
    QTest::newRow("Lambda is not produced") << QStringLiteral("\u039B") << QStringLiteral("3F");
    QTest::newRow("emoji: one per UTF-16 unit") << QStringLiteral("\U0001F600") << QStringLiteral("3F3F");
    QTest::newRow("empty") << QString() << QString();
}

void TestGsmAlphabet::mapsToSeptets()
{
    QFETCH(QString, text);
    QFETCH(QString, septets);
    PDU pdu;
    QCOMPARE(septetText(pdu.MapTo7BitAlphabet(text)), septets);
}

void TestGsmAlphabet::escapeFlagFollowsEveryCall()
{
    PDU pdu;
    QCOMPARE(pdu.MapChar(QStringLiteral("["), false), 0x3C);
    QCOMPARE(escap_char, uint8_t(1));
    // The argument is not what carries the flag.
    QCOMPARE(pdu.MapChar(QStringLiteral("a"), true), 0x61);
    QCOMPARE(escap_char, uint8_t(0));
    QCOMPARE(pdu.MapChar(QStringLiteral("|"), false), 0x40);
    QCOMPARE(pdu.MapChar(QString(), false), 0);
    QCOMPARE(escap_char, uint8_t(1)); // an empty text leaves the flag alone
    QCOMPARE(pdu.MapChar(QStringLiteral("@x"), false), 0x00); // only the first character counts
    QCOMPARE(escap_char, uint8_t(0));
}

void TestGsmAlphabet::sevenBitChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delivered"); // what a handset shows
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<int>("count");
    QTest::newRow("alphabet and extension") << QStringLiteral("a@b $5 [x] \u20AC\u00E9\n")
                                            << QStringLiteral("a@b $5 [x] \u20AC\u00E9\n") << QStringList() << 0;
    // The table's own choices: u acute goes as u grave, the back quote as an inverted question mark.
    QTest::newRow("table substitutions") << QStringLiteral("\u00FA`\u201C") << QStringLiteral("\u00F9\u00BF\"")
                                         << QStringList{"\u00FA", "`", "\u201C"} << 3;
    QTest::newRow("no septet, counted per occurrence") << QStringLiteral("\u0416\u0416 \u00F9\t")
                                                       << QStringLiteral("?? ?\u00C7")
                                                       << QStringList{"\u0416", "\u00F9", "\t"} << 4;
    QTest::newRow("a pair is one character") << QStringLiteral("ok \U0001F600") << QStringLiteral("ok ??")
                                             << QStringList{"\U0001F600"} << 1;
}

void TestGsmAlphabet::sevenBitChanges()
{
    QFETCH(QString, text);
    QFETCH(QString, delivered);
    QFETCH(QStringList, changed);
    QFETCH(int, count);
    QCOMPARE(corvane::gsm::delivered7BitText(text), delivered);
    QCOMPARE(corvane::gsm::changedIn7Bit(text), changed);
    QCOMPARE(corvane::gsm::changedCharacterCount(text), count);
}

void TestGsmAlphabet::packsSeptets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("packed");

    QTest::newRow("hellohello") << QStringLiteral("hellohello") << QStringLiteral("E8329BFD4697D9EC37");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("61F118");
    QTest::newRow("at sign") << QStringLiteral("@") << QStringLiteral("00");
    QTest::newRow("inverted exclamation") << QStringLiteral("\u00A1") << QStringLiteral("40");
    QTest::newRow("vertical bar, 0x40 second") << QStringLiteral("|") << QStringLiteral("1B20");
    QTest::newRow("a then bracket") << QStringLiteral("a[") << QStringLiteral("E10D0F");
    // Published examples of the default-alphabet packing.
    QTest::newRow("Hello") << QStringLiteral("Hello") << QStringLiteral("C8329BFD06");
    QTest::newRow("Hi") << QStringLiteral("Hi") << QStringLiteral("C834");
    QTest::newRow("How are you?") << QStringLiteral("How are you?") << QStringLiteral("C8F71D14969741F977FD07");
    QTest::newRow("Hello,my pretty world!")
        << QStringLiteral("Hello,my pretty world!") << QStringLiteral("C8329BFD66B5F320B8BC4CA7E741F7B79C4D0E01");
    QTest::newRow("eight septets fill seven octets") << QStringLiteral("aaaaaaaa") << QStringLiteral("E170381C0E87C3");
    QTest::newRow("seven septets leave one spare bit") << QStringLiteral("aaaaaaa") << QStringLiteral("E170381C0E8701");
    QTest::newRow("empty") << QString() << QString();
}

void TestGsmAlphabet::packsSeptets()
{
    QFETCH(QString, text);
    QFETCH(QString, packed);
    PDU pdu;
    QCOMPARE(pdu.EncodeUserData(pdu.MapTo7BitAlphabet(text)), packed);
}

void TestGsmAlphabet::encodesUcs2_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");

    QTest::newRow("H i euro") << QStringLiteral("Hi\u20AC") << QStringLiteral("0048006920AC");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("006100620063");
    QTest::newRow("emoji as its surrogate pair") << QStringLiteral("\U0001F600") << QStringLiteral("D83DDE00");
    QTest::newRow("Cyrillic") << QStringLiteral("\u041F\u0440\u0438") << QStringLiteral("041F04400438");
    QTest::newRow("empty") << QString() << QString();
}

void TestGsmAlphabet::encodesUcs2()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    PDU pdu;
    QCOMPARE(pdu.EncodeUserData_16_bit(text), hex);
    QCOMPARE(pdu.DecodeUserData_16_bit(hex), text);
}

void TestGsmAlphabet::decodesUcs2_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("text");

    QTest::newRow("plus one") << QStringLiteral("002B0031") << QStringLiteral("+1");
    QTest::newRow("short remainder ignored") << QStringLiteral("002B003") << QStringLiteral("+");
    QTest::newRow("lower-case digits") << QStringLiteral("002b00340034") << QStringLiteral("+44");
    QTest::newRow("fewer than four digits") << QStringLiteral("002") << QString();
}

void TestGsmAlphabet::decodesUcs2()
{
    QFETCH(QString, hex);
    QFETCH(QString, text);
    PDU pdu;
    QCOMPARE(pdu.DecodeUserData_16_bit(hex), text);
}

void TestGsmAlphabet::formatsHex_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("hex");

    QTest::newRow("zero") << 0 << QStringLiteral("0");
    QTest::newRow("five") << 5 << QStringLiteral("5");
    QTest::newRow("26") << 26 << QStringLiteral("1A");
    QTest::newRow("255") << 255 << QStringLiteral("FF");
    QTest::newRow("291") << 291 << QStringLiteral("123");
    QTest::newRow("minus one as 32 bits") << -1 << QStringLiteral("FFFFFFFF");
}

void TestGsmAlphabet::formatsHex()
{
    QFETCH(int, value);
    QFETCH(QString, hex);
    QCOMPARE(Hex(value), hex);
}

void TestGsmAlphabet::numberConversions()
{
    PDU pdu;
    QCOMPARE(pdu.PadZero(QStringLiteral("5"), 2), QStringLiteral("05"));
    QCOMPARE(pdu.PadZero(QStringLiteral("123"), 2), QStringLiteral("123"));
    QCOMPARE(pdu.PadZero(QString(), 3), QStringLiteral("000"));

    QCOMPARE(pdu.ConvertToBinary(5), QStringLiteral("00000101"));
    QCOMPARE(pdu.ConvertToBinary(0x1FF), QStringLiteral("11111111")); // low eight bits only
    QCOMPARE(pdu.BinToDec(QStringLiteral("101")), 5);
    QCOMPARE(pdu.BinToDec(QStringLiteral("1x1")), 5);
    QCOMPARE(pdu.BinToDec(pdu.ConvertToBinary(0xA7)), 0xA7);

    QCOMPARE(pdu.Power2(0), 1u);
    QCOMPARE(pdu.Power2(10), 1024u);
    QCOMPARE(pdu.Power2(31), 0x80000000u);
    QCOMPARE(pdu.Power2(32), 0u);
    QCOMPARE(pdu.Power2(-1), 0u);

    QCOMPARE(pdu.reverseString(QStringLiteral("abc")), QStringLiteral("cba"));
    QCOMPARE(pdu.reverseString(QString()), QString());

    QCOMPARE(Asc(QStringLiteral("A")), 0x41);
    QCOMPARE(Asc(QStringLiteral("\u20AC")), 0xAC);
    QCOMPARE(AscW(QStringLiteral("\u20AC")), 0x20AC);
    QCOMPARE(Asc(QString()), 0);
    QCOMPARE(AscW(QString()), 0);
}

void TestGsmAlphabet::midString_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");

    QTest::newRow("middle") << 1 << 3 << QStringLiteral("bcd");
    QTest::newRow("cut at the end") << 4 << 10 << QStringLiteral("ef");
    QTest::newRow("negative start counts as 0") << -3 << 2 << QStringLiteral("ab");
    QTest::newRow("negative count counts as 0") << 1 << -2 << QString();
    QTest::newRow("start at the end") << 6 << 1 << QString();
    QTest::newRow("start beyond the end") << 9 << 1 << QString();
}

void TestGsmAlphabet::midString()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QString, result);
    PDU pdu;
    QCOMPARE(pdu.Mid_String(QStringLiteral("abcdef"), first, count), result);
}

void TestGsmAlphabet::readsHexDigits_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("value");

    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("9") << QStringLiteral("9") << 9;
    QTest::newRow("A") << QStringLiteral("A") << 10;
    QTest::newRow("f") << QStringLiteral("f") << 15;
    QTest::newRow("not a digit") << QStringLiteral("g") << 0;
    QTest::newRow("1A") << QStringLiteral("1A") << 26;
    QTest::newRow("20AC") << QStringLiteral("20AC") << 0x20AC;
    QTest::newRow("a stray character counts as 0") << QStringLiteral("1z") << 16;
}

void TestGsmAlphabet::readsHexDigits()
{
    QFETCH(QString, hex);
    QFETCH(int, value);
    PDU pdu;
    if (hex.size() == 1)
        QCOMPARE(pdu.hex2dec(hex), value);
    QCOMPARE(pdu.hex2int(hex), value);
}

void TestGsmAlphabet::defaultInstanceIsTheLatestEncoder()
{
    {
        PDU first;
        QCOMPARE(PDU::defaultInstance(), &first);
        PDU second;
        QCOMPARE(PDU::defaultInstance(), &second);
    }
    QCOMPARE(PDU::defaultInstance(), nullptr); // never left pointing at a destroyed encoder
}

QTEST_GUILESS_MAIN(TestGsmAlphabet)
#include "tst_gsm_alphabet.moc"
