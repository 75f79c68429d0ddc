// The user guide's PDF: the built Help.pdf lists and holds every heading of
// its source, and the builder paginates, numbers and refuses as it should.

#include "helpdoc/HelpDocument.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Headings of levels 1 and 2 in a Markdown text, outside code.
QStringList markdownHeadings(const QString &markdown)
{
    QStringList headings;
    bool fenced = false;
    static const QRegularExpression heading(QStringLiteral("^(#{1,2}) +(.*?) *#* *$"));
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("```")))
            fenced = !fenced;
        const QRegularExpressionMatch match = heading.match(line);
        if (!fenced && match.hasMatch())
            headings.append(match.captured(2));
    }
    return headings;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of a PDF by poppler's pdftotext, page by page; empty when the tool is missing.
QStringList pdfPages(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("pdftotext failed")};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Compatibility form, so the typesetter's ligatures (U+FB01 for "fi") compare as their letters.
QString simplified(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

} // namespace

class HelpDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void builtGuideListsEveryHeading();
    void builtGuideTextHasHeadingsAndPageNumbers();
    void chaptersStartPagesAndContentsFollow();
    void missingPictureIsRefused();
};

void HelpDocumentTest::builtGuideListsEveryHeading()
{
    const QStringList expected = markdownHeadings(readText(QStringLiteral(CORVANE_HELP_SOURCE)));
    QVERIFY(expected.size() >= 10);
    QStringList listed;
    int previousPage = 0;
    for (const QString &line : readText(QStringLiteral(CORVANE_HELP_CONTENTS)).split(QLatin1Char('\n'),
                                                                                       Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 3);
        const int page = fields.at(0).toInt();
        QVERIFY2(page > 1 && page >= previousPage, qPrintable(line));
        previousPage = page;
        listed.append(fields.at(2));
    }
    QCOMPARE(listed, expected);
}

void HelpDocumentTest::builtGuideTextHasHeadingsAndPageNumbers()
{
    const QStringList pages = pdfPages(QStringLiteral(CORVANE_HELP_PDF));
    if (pages.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY(pages.size() > 3);
    const QString all = simplified(pages.join(QLatin1Char(' ')));
    // The title and contents pages are the ones before the first heading's.
    const int firstHeadingPage =
        readText(QStringLiteral(CORVANE_HELP_CONTENTS)).section(QLatin1Char('\t'), 0, 0).toInt();
    QVERIFY(firstHeadingPage > 1);
    const QString contents = simplified(pages.mid(0, firstHeadingPage - 1).join(QLatin1Char(' ')));
    for (const QString &heading : markdownHeadings(readText(QStringLiteral(CORVANE_HELP_SOURCE)))) {
        QVERIFY2(all.contains(simplified(heading)), qPrintable(heading));
        QVERIFY2(contents.contains(simplified(heading)), qPrintable(QStringLiteral("not in contents: ") + heading));
    }
    // Every page ends with its own number.
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = pages.at(i).trimmed();
        QVERIFY2(page.endsWith(QString::number(i + 1)), qPrintable(QStringLiteral("page %1").arg(i + 1)));
    }
}

void HelpDocumentTest::chaptersStartPagesAndContentsFollow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(1600, 900, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(dir.filePath(QStringLiteral("wide.png"))));
    QString markdown = QStringLiteral("# First chapter\n\n");
    for (int i = 0; i < 60; ++i)
        markdown += QStringLiteral("Paragraph %1 of a long chapter that takes more than one page.\n\n").arg(i);
    markdown += QStringLiteral("## A section\n\n![A wide picture](wide.png)\n\n# Second chapter\n\nShort.\n");
    QFile source(dir.filePath(QStringLiteral("guide.md")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(markdown.toUtf8());
    source.close();

    const QString pdf = dir.filePath(QStringLiteral("guide.pdf"));
    const corvane::HelpDocumentResult result =
        corvane::writeHelpDocument({source.fileName(), QStringLiteral("Test Guide"), QStringLiteral("v1"), 2}, pdf);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.contentsPages, 1);
    QCOMPARE(result.headings.size(), 3);
    QCOMPARE(result.headings.at(0).text, QStringLiteral("First chapter"));
    QCOMPARE(result.headings.at(0).page, 2);
    QVERIFY(result.headings.at(1).page > 2);
    // The second chapter starts a page of its own, after the section's picture.
    QVERIFY(result.headings.at(2).page > result.headings.at(1).page);
    QCOMPARE(result.pageCount, result.headings.at(2).page);
    QCOMPARE(corvane::headingListing(result.headings).split(QLatin1Char('\n')).at(1),
             QStringLiteral("%1\t2\tA section").arg(result.headings.at(1).page));

    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    const QStringList pages = pdfPages(pdf);
    if (!pages.isEmpty()) {
        QCOMPARE(pages.size(), result.pageCount);
        // The contents page names each heading with its page.
        for (const corvane::HelpHeading &heading : result.headings) {
            const QRegularExpression entry(QRegularExpression::escape(heading.text) + QStringLiteral(" +")
                                           + QString::number(heading.page) + QStringLiteral("\\b"));
            QVERIFY2(pages.first().contains(entry), qPrintable(heading.text));
            QVERIFY(pages.at(heading.page - 1).contains(heading.text));
        }
    }
}

void HelpDocumentTest::missingPictureIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile source(dir.filePath(QStringLiteral("guide.md")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("# Chapter\n\n![Gone](gone.png)\n");
    source.close();
    const corvane::HelpDocumentResult result = corvane::writeHelpDocument(
        {source.fileName(), QStringLiteral("Test"), QString(), 2}, dir.filePath(QStringLiteral("out.pdf")));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("gone.png")), qPrintable(result.error));
}

QTEST_MAIN(HelpDocumentTest)
#include "tst_help_document.moc"
