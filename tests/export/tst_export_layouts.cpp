#include "export/ExportFile.h"
#include "export/ExportLayouts.h"
#include "recipients/RecipientEntry.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using corvane::ExportMode;
using corvane::SentExportRecord;
using corvane::TemplateExportRecord;

namespace {

const QString kSeparator =
    QStringLiteral("============================================================================");

// The header pieces as a user's file holds them, written out in full.
const QString kSentHtmlHeader = QStringLiteral(
    "<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><head><title>[ Corvane - Sent Items "
    "]</title><style type=text/css>Body,Td,Th{font-family:Verdana, Arial, Helvetica, sans-serif; font-size:11px}.style1 "
    "{font-size: 16px;font-weight: bold; color: #000000;}.style2 {font-size: 11px;font-weight: normal; color: "
    "#000000;}.style3 {font-size: 16px;font-weight: bold;\tcolor: #ffffff;\t}style4 {font-size: 12px;font-weight: "
    "bold;\tcolor: #000000;\t}.</style></head><body bgcolor =#f1f4fa><table width=1000 border=0 align=center "
    "cellpadding=0 cellspacing=0 bordercolor=#000000><tr><td align = center class= style1>[ Corvane - Sent Items "
    "]</td></tr></table><br><table width=1000 border=0 align=center cellpadding=0 cellspacing=0 "
    "bordercolor=#000000><tr></tr></table><br><br><table width=1000 border=1 align=center cellpadding=0 cellspacing=0 "
    "bordercolor=#000000><tr><th height = 30 bgcolor = #647dbe align = Left class =style3>Sent Items:</th></tr>");
const QString kTemplatesHtmlHeader = QStringLiteral(
    "<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><head><title>[ Corvane - Templates "
    "]</title><style type=text/css>Body,Td,Th{font-family:Verdana, Arial, Helvetica, sans-serif; font-size:11px}.style1 "
    "{font-size: 16px;font-weight: bold; color: #000000;}.style2 {font-size: 11px;font-weight: normal; color: "
    "#000000;}.style3 {font-size: 16px;font-weight: bold;\tcolor: #ffffff;\t}style4 {font-size: 12px;font-weight: "
    "bold;\tcolor: #000000;\t}.</style></head><body bgcolor =#f1f4fa><table width=1000 border=0 align=center "
    "cellpadding=0 cellspacing=0 bordercolor=#000000><tr><td align = center class= style1>[ Corvane - Templates "
    "]</td></tr></table><br><table width=1000 border=0 align=center cellpadding=0 cellspacing=0 "
    "bordercolor=#000000><tr></tr></table><br><br><table width=1000 border=1 align=center cellpadding=0 cellspacing=0 "
    "bordercolor=#000000><tr><th height = 30 bgcolor = #647dbe align = Left class =style3>Templates:</th></tr>");

const QString kHtmlFooter = QStringLiteral("</table></body></html>");

// Each piece behind its own FF FE, in UTF-16 little-endian.
QByteArray utf16Pieces(const QStringList &pieces)
{
    QByteArray out;
    for (const QString &piece : pieces) {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        out += QByteArray("\xFF\xFE", 2) + QByteArray(encoder(piece));
    }
    return out;
}

int markCount(const QByteArray &bytes)
{
    int count = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        if (uchar(bytes[i]) == 0xFF && uchar(bytes[i + 1]) == 0xFE)
            ++count;
    }
    return count;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class ExportLayoutsTest : public QObject
{
    Q_OBJECT

private slots:
    void recipientListIsNumbersOnly();
    void sentItemsLayouts_data();
    void sentItemsLayouts();
    void templatesLayouts_data();
    void templatesLayouts();
    void emptyListGivesTheFrameOnly();
    void htmlFieldsAreEscaped_data();
    void htmlFieldsAreEscaped();
    void htmlPageIsWellFormed_data();
    void htmlPageIsWellFormed();
    void extensionRule_data();
    void extensionRule();
    void writeReplacesTheFileInOneStep();
    void failedWriteKeepsThePreviousFile_data();
    void failedWriteKeepsThePreviousFile();
    void folderWithoutRoomForTemporaryFileIsWrittenDirectly();
};

void ExportLayoutsTest::recipientListIsNumbersOnly()
{
    const QList<RecipientEntry> rows = {
        {"0044123", "Hello"}, {"0033999", "Two\nlines"}, {"123", QString::fromUtf8("Grüße %1")}};
    const QByteArray expected = kSeparator.toUtf8() + "\n\n\t\t\t[ Corvane - Contact List ]\t\t\t\n\n"
        + kSeparator.toUtf8() + "\n0044123\n0033999\n123\n";
    QCOMPARE(corvane::recipientListExport(rows), expected);
}

void ExportLayoutsTest::sentItemsLayouts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("pieces");
    const QString textHeader = kSeparator + "\n\n\t\t\t[ Corvane - Sent Items]\t\t\t\n\n" + kSeparator + "\n";
    QTest::newRow("text") << int(ExportMode::Text)
                          << QStringList{textHeader,
                                         "Date\t: 05/03/2026\nNumber\t: 0044123\nMessage\t: Hi there\nsecond "
                                         "line\n" + kSeparator + "\n",
                                         // A "%1" in a field is text, not a place for the next field.
                                         "Date\t: 06/03/2026\nNumber\t: 0033%1\nMessage\t: 100% sure\n" + kSeparator
                                             + "\n"};
    QTest::newRow("html") << int(ExportMode::Html)
                          << QStringList{kSentHtmlHeader,
                                         "<tr><td  height = 50 class = style2><table><tr><td width=60>Date</td><td>:"
                                         "&nbsp;&nbsp;</td><td>05/03/2026</td></tr><tr><td width=60>Number</td><td>:"
                                         "&nbsp;&nbsp;</td><td>0044123</td></tr><tr><td width=60>Message</td><td>:"
                                         "&nbsp;&nbsp;</td><td>Hi&nbsp;there<br>second&nbsp;line</td></tr></table></"
                                         "td></tr>",
                                         "<tr><td  height = 50 class = style2><table><tr><td width=60>Date</td><td>:"
                                         "&nbsp;&nbsp;</td><td>06/03/2026</td></tr><tr><td width=60>Number</td><td>:"
                                         "&nbsp;&nbsp;</td><td>0033%1</td></tr><tr><td width=60>Message</td><td>:"
                                         "&nbsp;&nbsp;</td><td>100%&nbsp;sure</td></tr></table></td></tr>",
                                         kHtmlFooter};
}

void ExportLayoutsTest::sentItemsLayouts()
{
    QFETCH(int, mode);
    QFETCH(QStringList, pieces);
    const QList<SentExportRecord> records = {{"0044123", "Hi there\nsecond line", "05/03/2026", ""},
                                             {"0033%1", "100% sure", "06/03/2026", ""}};
    const QByteArray bytes = corvane::sentItemsExport(records, ExportMode(mode));
    QCOMPARE(bytes, utf16Pieces(pieces));
    // The header, one piece per record and the HTML footer, each behind its own mark.
    QCOMPARE(markCount(bytes), pieces.size());
    QVERIFY(bytes.startsWith("\xFF\xFE"));
}

void ExportLayoutsTest::templatesLayouts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("pieces");
    const QString textHeader = kSeparator + "\n\n\t\t\t[ Corvane - Templates]\t\t\t\n\n" + kSeparator + "\n";
    QTest::newRow("text") << int(ExportMode::Text)
                          << QStringList{textHeader, "See  you\nsoon\n" + kSeparator + "\n",
                                         QString::fromUtf8("Grüße \U0001F600\n") + kSeparator + "\n"};
    QTest::newRow("html") << int(ExportMode::Html)
                          << QStringList{kTemplatesHtmlHeader,
                                         "<tr><td  height = 50 class = style2><table><tr><td width=1></td><td></"
                                         "td><td>See&nbsp;&nbsp;you<br>soon</td></tr></table></td></tr>",
                                         QString::fromUtf8("<tr><td  height = 50 class = style2><table><tr><td "
                                                           "width=1></td><td></td><td>Grüße&nbsp;\U0001F600</td></"
                                                           "tr></table></td></tr>"),
                                         kHtmlFooter};
}

void ExportLayoutsTest::templatesLayouts()
{
    QFETCH(int, mode);
    QFETCH(QStringList, pieces);
    const QList<TemplateExportRecord> records = {{"See  you\nsoon"}, {QString::fromUtf8("Grüße \U0001F600")}};
    const QByteArray bytes = corvane::templatesExport(records, ExportMode(mode));
    QCOMPARE(bytes, utf16Pieces(pieces));
    QCOMPARE(markCount(bytes), pieces.size());
}

void ExportLayoutsTest::emptyListGivesTheFrameOnly()
{
    QCOMPARE(corvane::templatesExport({}, ExportMode::Html), utf16Pieces({kTemplatesHtmlHeader, kHtmlFooter}));
    QCOMPARE(markCount(corvane::sentItemsExport({}, ExportMode::Text)), 1);
}

void ExportLayoutsTest::htmlFieldsAreEscaped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("cell");
    QTest::newRow("less than") << "a<b" << "a&lt;b";
    QTest::newRow("ampersand") << "Tom & Jerry" << "Tom&nbsp;&amp;&nbsp;Jerry";
    QTest::newRow("markup") << "<script>alert(1)</script>" << "&lt;script&gt;alert(1)&lt;/script&gt;";
    QTest::newRow("entity stays text") << "&nbsp;" << "&amp;nbsp;";
    QTest::newRow("line break after escaping") << "x>\ny" << "x&gt;<br>y";
}

void ExportLayoutsTest::htmlFieldsAreEscaped()
{
    QFETCH(QString, field);
    QFETCH(QString, cell);
    const QByteArray templates = corvane::templatesExport({{field}}, ExportMode::Html);
    QVERIFY2(templates.contains(utf16Pieces({"<td>" + cell + "</td></tr></table>"}).mid(2)), qPrintable(cell));
    // Number and date are escaped too (their spaces stay spaces).
    const QByteArray sent = corvane::sentItemsExport({{"1<2", field, "d&m", ""}}, ExportMode::Html);
    QVERIFY(sent.contains(utf16Pieces({"<td>1&lt;2</td>"}).mid(2)));
    QVERIFY(sent.contains(utf16Pieces({"<td>d&amp;m</td>"}).mid(2)));
    QVERIFY(sent.contains(utf16Pieces({"<td>" + cell + "</td></tr></table>"}).mid(2)));
}

void ExportLayoutsTest::htmlPageIsWellFormed_data()
{
    QTest::addColumn<QByteArray>("page");
    const QString awkward = QStringLiteral("<b>bold</b> <table>\nline & </td> end");
    QTest::newRow("sent items") << corvane::sentItemsExport(
        {{"0044123", awkward, "05/03/2026", ""}, {"<tr>", "Hi", "06/03/2026", ""}}, ExportMode::Html);
    QTest::newRow("templates") << corvane::templatesExport({{awkward}, {"Hi"}}, ExportMode::Html);
    QTest::newRow("no records") << corvane::templatesExport({}, ExportMode::Html);
}

// Checked by Python's html.parser, a parser that is not ours.
void ExportLayoutsTest::htmlPageIsWellFormed()
{
    QFETCH(QByteArray, page);
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(), "python3 is needed to check the page");
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    const QString text = decoder.decode(page);
    QVERIFY(!decoder.hasError());

    QProcess check;
    check.start(python, {QStringLiteral(CORVANE_HTML_CHECK)});
    QVERIFY(check.waitForStarted());
    check.write(text.toUtf8());
    check.closeWriteChannel();
    QVERIFY(check.waitForFinished(30000));
    const QByteArray faults = check.readAllStandardOutput() + check.readAllStandardError();
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, faults.constData());
}

void ExportLayoutsTest::extensionRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "/home/u/list" << "txt" << "/home/u/list.txt";
    QTest::newRow("upper case kept") << "/home/u/list.TXT" << "txt" << "/home/u/list.TXT";
    QTest::newRow("other extension") << "/home/u/list.csv" << "txt" << "/home/u/list.csv.txt";
    QTest::newRow("dot in folder only") << "/home/u.txt/list" << "txt" << "/home/u.txt/list.txt";
    QTest::newRow("html") << "/home/u/page" << "html" << "/home/u/page.html";
    QTest::newRow("htm is not html") << "/home/u/page.htm" << "html" << "/home/u/page.htm.html";
    QTest::newRow("HTML kept") << "/home/u/page.HTML" << "html" << "/home/u/page.HTML";
    QTest::newRow("txt for html") << "/home/u/page.txt" << "html" << "/home/u/page.txt.html";
}

void ExportLayoutsTest::extensionRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, extension);
    QFETCH(QString, written);
    QCOMPARE(corvane::withExportExtension(chosen, extension), written);
}

void ExportLayoutsTest::writeReplacesTheFileInOneStep()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeFile(path, QByteArray(5000, 'x'));
    // A second name for the old file: a write in place would change it too.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("old")).constData()), 0);
    QVERIFY(corvane::writeExportFile(path, "short\n"));
    QCOMPARE(readAll(path), QByteArray("short\n"));
    QCOMPARE(readAll(dir.filePath("old")), QByteArray(5000, 'x'));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"list.txt", "old"}));
}

// A full disk fails the export and keeps the previous file, also for an
// export that fits a write buffer (it failed only at the end, and unseen).
void ExportLayoutsTest::failedWriteKeepsThePreviousFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("large") << 100000;
    QTest::newRow("under one write buffer") << 8000;
}

void ExportLayoutsTest::failedWriteKeepsThePreviousFile()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeFile(path, "previous export\n");
    bool written = true;
    {
        const FileSizeLimit full(4096);
        written = corvane::writeExportFile(path, QByteArray(size, 'y'));
    }
    QVERIFY(!written);
    QCOMPARE(readAll(path), QByteArray("previous export\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"list.txt"});

    QVERIFY(!corvane::writeExportFile(dir.filePath("missing/list.txt"), "x"));
}

void ExportLayoutsTest::folderWithoutRoomForTemporaryFileIsWrittenDirectly()
{
    if (::geteuid() == 0)
        QSKIP("a folder's permissions do not bind the superuser");
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeFile(path, "old\n");
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool written = corvane::writeExportFile(path, "new\n");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(written);
    QCOMPARE(readAll(path), QByteArray("new\n"));
}

QTEST_GUILESS_MAIN(ExportLayoutsTest)
#include "tst_export_layouts.moc"
