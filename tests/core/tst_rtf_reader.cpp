#include "core/RtfReader.h"

#include <QFile>
#include <QtTest>

class RtfReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data();
    void plainText();
    void producersGiveTheTextFileLines_data();
    void producersGiveTheTextFileLines();
};

void RtfReaderTest::plainText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("par ends a line") << QByteArray("{\\rtf1 one\\par two}") << "one\ntwo";
    QTest::newRow("line ends a line") << QByteArray("{\\rtf1 one\\line two}") << "one\ntwo";
    // Cocoa ends each paragraph with a backslash before the line end.
    QTest::newRow("backslash newline") << QByteArray("{\\rtf1 one\\\ntwo\\\r\nthree}") << "one\ntwo\nthree";
    QTest::newRow("raw line ends are not text") << QByteArray("{\\rtf1 on\ne\r\n\\par two}") << "one\ntwo";
    QTest::newRow("delimiting space is eaten") << QByteArray("{\\rtf1\\fs24 0044\\b  1}") << "0044 1";
    QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 \\{a\\}\\\\b}") << "{a}\\b";
    QTest::newRow("groups keep their text") << QByteArray("{\\rtf1 a{\\b b{\\i c}}d}") << "abcd";
    QTest::newRow("hex in default 1252") << QByteArray("{\\rtf1 Caf\\'e9 \\'80 \\'93q\\'94}")
                                         << QString::fromUtf8("Café € “q”");
    QTest::newRow("hex in 1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}")
                                 << QString::fromUtf8("Аб");
    QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e}") << QString::fromUtf8("é");
    // Shift_JIS: one character from two bytes, the second in the ASCII range.
    QTest::newRow("two-byte code page") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa}")
                                        << QString::fromUtf8("日");
    QTest::newRow("unicode skips one fallback") << QByteArray("{\\rtf1 \\u8364?5}") << QString::fromUtf8("€5");
    QTest::newRow("fallback as hex is skipped") << QByteArray("{\\rtf1 \\u233\\'e9!}") << QString::fromUtf8("é!");
    QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 \\u8364 5}") << QString::fromUtf8("€5");
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2 \\u8364??5}") << QString::fromUtf8("€5");
    QTest::newRow("uc is scoped to its group") << QByteArray("{\\rtf1 {\\uc0 \\u8364 }\\u8364?x}")
                                               << QString::fromUtf8("€€x");
    QTest::newRow("negative unicode, surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}")
                                                      << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("fallback never crosses a group end") << QByteArray("{\\rtf1 {\\u8364}x}")
                                                        << QString::fromUtf8("€x");
    QTest::newRow("tables and info are skipped")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}body}")
        << "body";
    QTest::newRow("starred destination is skipped") << QByteArray("{\\rtf1{\\*\\generator Riched20;}a{\\*\\x b}c}")
                                                    << "ac";
    QTest::newRow("picture data is skipped") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << "ab";
    QTest::newRow("binary data is skipped") << QByteArray("{\\rtf1 a{\\*\\blob\\bin3 }{x}b}") << "ab";
    QTest::newRow("tab and dashes") << QByteArray("{\\rtf1 a\\tab b\\emdash c\\_d\\-e}")
                                    << QString::fromUtf8("a\tb—c-de");
    QTest::newRow("not rtf gives nothing") << QByteArray("0044123\n") << "";
    QTest::newRow("empty gives nothing") << QByteArray() << "";
    QTest::newRow("unclosed document keeps its text") << QByteArray("{\\rtf1 abc\\par de") << "abc\nde";
    QTest::newRow("extra closing braces end it") << QByteArray("{\\rtf1 a}}}b") << "a";
    QTest::newRow("cut inside a hex escape") << QByteArray("{\\rtf1 a\\'e") << "a";
    QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("huge parameter") << QByteArray("{\\rtf1\\uc99999999999 \\u99999999999 a}") << "";
}

void RtfReaderTest::plainText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(corvane::rtfToPlainText(rtf), expected);
}

static QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(CORVANE_CORE_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

static QStringList nonEmptyTrimmedLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

void RtfReaderTest::producersGiveTheTextFileLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("TextEdit") << "numbers-textedit.rtf";
    QTest::newRow("WordPad") << "numbers-wordpad.rtf";
    QTest::newRow("LibreOffice") << "numbers-libreoffice.rtf";
}

void RtfReaderTest::producersGiveTheTextFileLines()
{
    QFETCH(QString, file);
    const QStringList expected = nonEmptyTrimmedLines(QString::fromUtf8(fixture("numbers.txt")));
    QCOMPARE(expected.size(), 8);
    QCOMPARE(nonEmptyTrimmedLines(corvane::rtfToPlainText(fixture(file))), expected);
}

QTEST_APPLESS_MAIN(RtfReaderTest)
#include "tst_rtf_reader.moc"
