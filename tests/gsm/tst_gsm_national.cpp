// National language tables: the choice of tables, the user-data header that
// names them, and whole PDUs byte for byte. The expected PDUs were built by
// an independent encoder from a separate transcription of the standard's
// tables.

#include "gsm/GsmAlphabet.h"
#include "gsm/MessageParts.h"
#include "gsm/PDU.h"
#include "gsm/PartCount.h"
#include "gsm/SevenBitText.h"
#include "gsm/SubmitDecoder.h"

#include <QtTest>

using namespace corvane::gsm;
Q_DECLARE_METATYPE(ShiftTables)
Q_DECLARE_METATYPE(NationalLanguage)

namespace {

constexpr NationalLanguage None = NationalLanguage::None;
constexpr NationalLanguage Turkish = NationalLanguage::Turkish;
constexpr NationalLanguage Spanish = NationalLanguage::Spanish;
constexpr NationalLanguage Portuguese = NationalLanguage::Portuguese;

const QString kTurkish = QStringLiteral("G\u00FCnayd\u0131n \u0130stanbul, \u00E7ok g\u00FCzel: \u015F \u011F \u0131");
const QString kSpanish = QStringLiteral("\u00BFQu\u00E9 tal? Canci\u00F3n para Jos\u00E9: \u00A1a\u00F1o \u00C1 \u00ED \u00F3 \u00FA \u00E7!");
const QString kPortuguese = QStringLiteral("N\u00E3o h\u00E1 \u00F4nibus \u00E0s tr\u00EAs; voc\u00EA est\u00E1 l\u00E1? A\u00E7\u00E3o");

} // namespace

class TestGsmNational : public QObject
{
    Q_OBJECT

private slots:
    void namesLanguages();
    void headerLeavesRoom();
    void choosesTables_data();
    void choosesTables();
    void encodesSinglePdu_data();
    void encodesSinglePdu();
    void encodesConcatenatedParts();
};

void TestGsmNational::namesLanguages()
{
    QCOMPARE(languageNamed(QStringLiteral("turkish")), std::optional<NationalLanguage>(Turkish));
    QCOMPARE(languageNamed(QStringLiteral(" Portuguese ")), std::optional<NationalLanguage>(Portuguese));
    QCOMPARE(languageNamed(QStringLiteral("none")), std::optional<NationalLanguage>(None));
    QVERIFY(!languageNamed(QStringLiteral("Klingon")));
    // Spanish has a single shift table only.
    QVERIFY(!hasLockingShiftTable(Spanish) && hasSingleShiftTable(Spanish));
    QCOMPARE(shiftTableChoices(Spanish).size(), 2);
    QCOMPARE(shiftTableChoices(Turkish).size(), 4);
    QCOMPARE(shiftTableElements({Portuguese, Portuguese}), QStringLiteral("240103250103"));
}

void TestGsmNational::headerLeavesRoom()
{
    const auto sizes = [](ShiftTables tables, bool unicode = false) {
        const PartSizes got = partSizes({unicode, PartRoute::Phone, tables});
        return QList<int>{got.single, got.perPart};
    };
    QCOMPARE(sizes({}), (QList<int>{160, 152}));
    QCOMPARE(sizes({None, Spanish}), (QList<int>{155, 148}));
    QCOMPARE(sizes({Turkish, None}), (QList<int>{155, 148}));
    QCOMPARE(sizes({Turkish, Turkish}), (QList<int>{152, 145}));
    QCOMPARE(sizes({Turkish, Turkish}, true), (QList<int>{70, 66})); // UCS2 names no tables
    QCOMPARE(concatenatedHeaderOctets({false, PartRoute::Gateway, {Portuguese, None}}), 9);
}

void TestGsmNational::choosesTables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<NationalLanguage>("language");
    QTest::addColumn<ShiftTables>("tables");
    QTest::addColumn<int>("changed"); // characters that still arrive otherwise

    QTest::newRow("plain text keeps the default tables") << QStringLiteral("plain [text]") << Turkish << ShiftTables{} << 0;
    // One septet a letter beats the escape pair of the single shift table.
    QTest::newRow("Turkish locking shift") << kTurkish << Turkish << ShiftTables{Turkish, None} << 0;
    QTest::newRow("Spanish single shift") << kSpanish << Spanish << ShiftTables{None, Spanish} << 0;
    QTest::newRow("Portuguese locking shift") << kPortuguese << Portuguese << ShiftTables{Portuguese, None} << 0;
    // n tilde is only in the default alphabet: the single shift table keeps it.
    QTest::newRow("Portuguese single shift for a default letter")
        << QStringLiteral("A\u00E7\u00E3o \u00F1") << Portuguese << ShiftTables{None, Portuguese} << 0;
    QTest::newRow("a character no table has") << QStringLiteral("\u00E1 \u0416") << Spanish << ShiftTables{None, Spanish} << 1;
    QTest::newRow("no language") << kTurkish << None << ShiftTables{} << 6;
}

void TestGsmNational::choosesTables()
{
    QFETCH(QString, text);
    QFETCH(NationalLanguage, language);
    QFETCH(ShiftTables, tables);
    QFETCH(int, changed);
    const ShiftTables chosen = bestShiftTables(text, language);
    QCOMPARE(chosen.locking, tables.locking);
    QCOMPARE(chosen.single, tables.single);
    QCOMPARE(changedCharacterCount(text, chosen), changed);
}

void TestGsmNational::encodesSinglePdu_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ShiftTables>("tables");
    QTest::addColumn<QString>("pdu");

    // Header 03 25 01 01: Turkish locking shift; 5 septets of header, fill bits, then the text.
    QTest::newRow("Turkish locking") << kTurkish << ShiftTables{Turkish, None}
        << QStringLiteral("00510005912143F50000FF280325010138FADDE13CF9E00601E7F4B05B5C67B340E0F71A74F6EBCB6C1DA80362800E");
    QTest::newRow("Turkish both tables") << QStringLiteral("\u011E \u015F \u00E7 \u20AC [x]") << ShiftTables{Turkish, Turkish}
        << QStringLiteral("00510005912143F50000FF15062401012501010B5007040611401B1E7EE303");
    // Header 03 24 01 02: Spanish single shift.
    QTest::newRow("Spanish single") << kSpanish << ShiftTables{None, Spanish}
        << QStringLiteral("00510005912143F50000FF37032401020047EB05103DCCFE818661F738BD79BB41F0B03C0C52BEE7051D0818EEBF4"
                          "19B206893066DDEA04D1DB4498400");
    QTest::newRow("Portuguese locking") << kPortuguese << ShiftTables{Portuguese, None}
        << QStringLiteral("00510005912143F50000FF2E0325010370EEDF20F403C470A7C5F539E83F07D1E584F90E647F8F09A0F29CFE00B1"
                          "1F3F5030B17F03");
    QTest::newRow("Portuguese both tables") << QStringLiteral("\u00CA \u00E3 \u00F5 \u00F4 \u00C7 \u00C0 \u00E2 {x}")
        << ShiftTables{Portuguese, Portuguese}
        << QStringLiteral("00510005912143F50000FF1B062401032501031ED01EC4073140131005D4016D50F84D0A");
}

void TestGsmNational::encodesSinglePdu()
{
    QFETCH(QString, text);
    QFETCH(ShiftTables, tables);
    QFETCH(QString, pdu);
    PDU encoder;
    encoder.setShiftTables(tables);
    QVERIFY(fitsInOneMessage(text, QStringLiteral("+12345"), QString(), false, false, tables));
    QCOMPARE(encoder.EncodePDU(text, QStringLiteral("+12345"), QString(), 0, true, false, false), pdu);
    // A handset that knows the tables shows the text as typed.
    const std::optional<DecodedSubmit> decoded = decodeSubmitPdu(pdu);
    QVERIFY(decoded);
    QCOMPARE(decoded->text, text);
    QCOMPARE(decoded->tables, tables);
    QVERIFY(!decoded->concatenated);
}

// 160 Turkish letters fit one SMS of the default alphabet, but the header
// leaves 155 septets: two parts of 148 and 12, each header naming the table.
void TestGsmNational::encodesConcatenatedParts()
{
    const QString text = QStringLiteral("\u015Ei\u015Fli'de \u0131l\u0131k bir g\u00FCn; ").repeated(7).left(160);
    const ShiftTables tables{Turkish, None};
    QVERIFY(!fitsInOneMessage(text, QStringLiteral("+12345"), QString(), false, false, tables));
    QCOMPARE(partCount(text, {false, PartRoute::Phone, tables}), 2);
    QCOMPARE(partCount(text, {}), 1);
    setNextConcatReference(0x1234);
    PDU encoder;
    encoder.setShiftTables(tables);
    const QStringList expected = {
        QStringLiteral("00510005912143F50000FFA009080412340201250101C04977D8E913B90C3AB00F6B90382D079DFDEE1D8893EEB0D3"
                       "27721974601FD620715A0E3AFBDD3B1027DD61A74FE432E8C03EAC41E2B41C74F6BB77204EBAC34E9FC865D0817D"
                       "5883C46939E8EC77EF409C74879D3E91CBA003FBB00689D372D0D9EFDE8138E90E3B7D22974107F6610D12A7E5A0"
                       "B3DFBD0371D21D76FA442E830E"),
        QStringLiteral("00510005912143F50000FF1809080412340202250101C03EAC41E2B41C74F6BB77"),
    };
    Reassembler phone;
    std::optional<Reassembler::Message> whole;
    for (int part = 1; part <= 2; ++part) {
        const QString pdu = encoder.Encode_UDH_PDU(text, QStringLiteral("+12345"), QString(), 0, true, false, 2, part, false);
        QCOMPARE(pdu, expected.at(part - 1));
        const std::optional<DecodedSubmit> decoded = decodeSubmitPdu(pdu);
        QVERIFY(decoded);
        QCOMPARE(decoded->tables, tables);
        whole = phone.add(*decoded);
    }
    QVERIFY(whole);
    QCOMPARE(whole->text, text);
}

QTEST_GUILESS_MAIN(TestGsmNational)
#include "tst_gsm_national.moc"
