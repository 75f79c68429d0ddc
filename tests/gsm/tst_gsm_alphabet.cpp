// Character level of the encoder: alphabet mapping, septet packing, UCS2 and
// the number conversions, checked against the table and published examples.

#include "gsm/GsmAlphabet.h"
#include "gsm/PDU.h"
#include "gsm/SevenBitText.h"
#include "gsm/Transliteration.h"

#include <QtTest>

using corvane::gsm::CharacterChange;
Q_DECLARE_METATYPE(CharacterChange)

namespace {

// The default alphabet as the standard prints it, septet 0x00 to 0x7F; the
// escape position holds ESC.
const QString kStandardAlphabet = QStringLiteral(
    "@\u00A3$\u00A5\u00E8\u00E9\u00F9\u00EC\u00F2\u00C7\n\u00D8\u00F8\r\u00C5\u00E5"
    "\u0394_\u03A6\u0393\u039B\u03A9\u03A0\u03A8\u03A3\u0398\u039E\x1B\u00C6\u00E6\u00DF\u00C9"
    " !\"#\u00A4%&'()*+,-./0123456789:;<=>?"
    "\u00A1ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C4\u00D6\u00D1\u00DC\u00A7"
    "\u00BFabcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00F1\u00FC\u00E0");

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
    void everyDefaultAlphabetCharacter();
    void everyExtensionCharacter_data();
    void everyExtensionCharacter();
    void everyTransliteration_data();
    void everyTransliteration();
    void describesChanges();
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
    // It landed on the inverted question mark, a tab on C cedilla.
    QTest::newRow("back quote has no septet") << QStringLiteral("`") << QStringLiteral("3F");
    QTest::newRow("tab becomes a space") << QStringLiteral("\t") << QStringLiteral("20");
    QTest::newRow("other control characters have none") << QStringLiteral("\x01\x1B\x1A\x7F") << QStringLiteral("3F3F3F3F");
    // u acute went out at 0x06, the place of u grave, which itself was lost.
    QTest::newRow("u acute becomes u") << QStringLiteral("\u00FA") << QStringLiteral("75");
    QTest::newRow("u grave at 0x06") << QStringLiteral("\u00F9") << QStringLiteral("06");
    QTest::newRow("e grave") << QStringLiteral("\u00E8") << QStringLiteral("04");
    QTest::newRow("line ends") << QStringLiteral("\n\r") << QStringLiteral("0A0D");
    QTest::newRow("dollar and underscore") << QStringLiteral("$_") << QStringLiteral("0211");
    QTest::newRow("curly quotes become straight") << QStringLiteral("\u201C\u2018") << QStringLiteral("2227");
    QTest::newRow("Greek capitals") << QStringLiteral("\u0394\u03A9\u039E") << QStringLiteral("10151A");
    QTest::newRow("form feed through the escape") << QStringLiteral("\f") << QStringLiteral("1B0A");
    // No septet: low eight bits 0x10 would have sent Cyrillic A as Delta.
    QTest::newRow("Cyrillic A has no septet") << QStringLiteral("\u0410") << QStringLiteral("3F");
    // Low eight bits 0x42 would have sent Polish l-stroke as B.
    QTest::newRow("Polish l-stroke has no septet") << QStringLiteral("\u0142") << QStringLiteral("3F");
    // Prices arrived as "?5": the euro goes as the extension table's escape pair.
    QTest::newRow("euro sign through the escape") << QStringLiteral("5\u20AC") << QStringLiteral("351B65");
    QTest::newRow("Lambda at 0x14") << QStringLiteral("\u039B") << QStringLiteral("14");
    QTest::newRow("emoji: one question mark") << QStringLiteral("\U0001F600") << QStringLiteral("3F");
    QTest::newRow("ellipsis: three full stops") << QStringLiteral("\u2026") << QStringLiteral("2E2E2E");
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
    QCOMPARE(pdu.escap_char(), uint8_t(1));
    // The argument is not what carries the flag.
    QCOMPARE(pdu.MapChar(QStringLiteral("a"), true), 0x61);
    QCOMPARE(pdu.escap_char(), uint8_t(0));
    QCOMPARE(pdu.MapChar(QStringLiteral("|"), false), 0x40);
    QCOMPARE(pdu.MapChar(QString(), false), 0);
    QCOMPARE(pdu.escap_char(), uint8_t(1)); // an empty text leaves the flag alone
    QCOMPARE(pdu.MapChar(QStringLiteral("@x"), false), 0x00); // only the first character counts
    QCOMPARE(pdu.escap_char(), uint8_t(0));
}

void TestGsmAlphabet::everyDefaultAlphabetCharacter()
{
    QCOMPARE(kStandardAlphabet.size(), 128);
    PDU pdu;
    QString text;
    for (int septet = 0; septet < 128; ++septet) {
        const QChar ch = kStandardAlphabet.at(septet);
        if (septet != corvane::gsm::EscapeSeptet) {
            QCOMPARE(corvane::gsm::alphabetSeptet(ch.unicode()), std::optional<int>(septet));
            QCOMPARE(corvane::gsm::defaultAlphabetChar(septet), ch.unicode());
            text.append(ch);
        }
    }
    QCOMPARE(corvane::gsm::delivered7BitText(text), text);
    // The 127 characters in table order, packed (checked against an independent packer).
    QCOMPARE(pdu.EncodeUserData(pdu.MapTo7BitAlphabet(text)),
             QStringLiteral("8080604028180E888462C168381E90886442A9582E988C86D3F17C4021D18854329D5029D58AD572BD"
                            "6031D98C56B3DD7039DD8ED7F3FD8041E19058341E9149E592D9743EA151E9945AB55EB159ED96DBF5"
                            "7EC161F1985C369FD169F59ADD76BFE171F99C5EB7DFF179FD9EDFF7FF01"));
}

void TestGsmAlphabet::everyExtensionCharacter_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("septet");
    QTest::newRow("form feed") << QStringLiteral("\f") << 0x0A;
    QTest::newRow("circumflex") << QStringLiteral("^") << 0x14;
    QTest::newRow("left brace") << QStringLiteral("{") << 0x28;
    QTest::newRow("right brace") << QStringLiteral("}") << 0x29;
    QTest::newRow("backslash") << QStringLiteral("\\") << 0x2F;
    QTest::newRow("left bracket") << QStringLiteral("[") << 0x3C;
    QTest::newRow("tilde") << QStringLiteral("~") << 0x3D;
    QTest::newRow("right bracket") << QStringLiteral("]") << 0x3E;
    QTest::newRow("vertical bar") << QStringLiteral("|") << 0x40;
    QTest::newRow("euro") << QStringLiteral("\u20AC") << 0x65;
}

void TestGsmAlphabet::everyExtensionCharacter()
{
    QFETCH(QString, character);
    QFETCH(int, septet);
    PDU pdu;
    QCOMPARE(pdu.MapTo7BitAlphabet(character), (QList<int>{corvane::gsm::EscapeSeptet, septet}));
    QCOMPARE(corvane::gsm::extensionChar(septet), std::optional<char16_t>(character.at(0).unicode()));
    QVERIFY(!corvane::gsm::alphabetSeptet(character.at(0).unicode()));
    QVERIFY(corvane::gsm::changesIn7Bit(character).isEmpty());
}

void TestGsmAlphabet::everyTransliteration_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("packed");
    // Packed septets of "x" + replacement, so each row pins the septets too.
    QTest::newRow("a acute") << QStringLiteral("\u00E1") << QStringLiteral("a") << QStringLiteral("F830");
    QTest::newRow("i acute") << QStringLiteral("\u00ED") << QStringLiteral("i") << QStringLiteral("F834");
    QTest::newRow("o acute") << QStringLiteral("\u00F3") << QStringLiteral("o") << QStringLiteral("F837");
    QTest::newRow("u acute") << QStringLiteral("\u00FA") << QStringLiteral("u") << QStringLiteral("F83A");
    QTest::newRow("left double quote") << QStringLiteral("\u201C") << QStringLiteral("\"") << QStringLiteral("7811");
    QTest::newRow("right double quote") << QStringLiteral("\u201D") << QStringLiteral("\"") << QStringLiteral("7811");
    QTest::newRow("left single quote") << QStringLiteral("\u2018") << QStringLiteral("'") << QStringLiteral("F813");
    QTest::newRow("right single quote") << QStringLiteral("\u2019") << QStringLiteral("'") << QStringLiteral("F813");
    QTest::newRow("tab") << QStringLiteral("\t") << QStringLiteral(" ") << QStringLiteral("7810");
    QTest::newRow("en dash") << QStringLiteral("\u2013") << QStringLiteral("-") << QStringLiteral("F816");
    QTest::newRow("em dash") << QStringLiteral("\u2014") << QStringLiteral("-") << QStringLiteral("F816");
    QTest::newRow("ellipsis") << QStringLiteral("\u2026") << QStringLiteral("...") << QStringLiteral("7897CB05");
}

void TestGsmAlphabet::everyTransliteration()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, packed);
    PDU pdu;
    QCOMPARE(corvane::gsm::delivered7BitText(typed), sent);
    QCOMPARE(pdu.EncodeUserData(pdu.MapTo7BitAlphabet(QLatin1Char('x') + typed)), packed);
    QCOMPARE(corvane::gsm::changesIn7Bit(typed), (QList<CharacterChange>{{typed, sent, 1}}));
    // The table has exactly these rows, each a character outside the GSM tables.
    QCOMPARE(corvane::gsm::transliterations().size(), 12);
    QVERIFY(!corvane::gsm::alphabetSeptet(typed.at(0).unicode()) && !corvane::gsm::extensionSeptet(typed.at(0).unicode()));
}

void TestGsmAlphabet::describesChanges()
{
    QCOMPARE(corvane::gsm::describeChanges(corvane::gsm::changesIn7Bit(QStringLiteral("\u00E1\t\u0416\u00E1"))),
             QStringLiteral("\"\u00E1\" as \"a\", U+0009 as \" \", \"\u0416\" as \"?\""));
}

void TestGsmAlphabet::sevenBitChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delivered"); // what a handset shows
    QTest::addColumn<QList<CharacterChange>>("changed");
    QTest::addColumn<int>("count");
    QTest::newRow("alphabet and extension") << QStringLiteral("a@b $5 [x] \u20AC\u00E9\n")
                                            << QStringLiteral("a@b $5 [x] \u20AC\u00E9\n") << QList<CharacterChange>() << 0;
    QTest::newRow("transliterations and a question mark")
        << QStringLiteral("\u00FA`\u201C") << QStringLiteral("u?\"")
        << QList<CharacterChange>{{"\u00FA", "u", 1}, {"`", "?", 1}, {"\u201C", "\"", 1}} << 3;
    QTest::newRow("counted per occurrence") << QStringLiteral("\u0416\u0416 \u00F9\t")
                                            << QStringLiteral("?? \u00F9 ")
                                            << QList<CharacterChange>{{"\u0416", "?", 2}, {"\t", " ", 1}} << 3;
    QTest::newRow("a pair is one character") << QStringLiteral("ok \U0001F600") << QStringLiteral("ok ?")
                                             << QList<CharacterChange>{{"\U0001F600", "?", 1}} << 1;
    QTest::newRow("ellipsis grows the text") << QStringLiteral("Wait\u2026") << QStringLiteral("Wait...")
                                             << QList<CharacterChange>{{"\u2026", "...", 1}} << 1;
}

void TestGsmAlphabet::sevenBitChanges()
{
    QFETCH(QString, text);
    QFETCH(QString, delivered);
    QFETCH(QList<CharacterChange>, changed);
    QFETCH(int, count);
    QCOMPARE(corvane::gsm::delivered7BitText(text), delivered);
    QCOMPARE(corvane::gsm::changesIn7Bit(text), changed);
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

QTEST_GUILESS_MAIN(TestGsmAlphabet)
#include "tst_gsm_alphabet.moc"
