#include "helpdoc/HelpDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <memory>

namespace {

constexpr int kResolution = 300;     // dots per inch of the PDF's coordinate space
constexpr qreal kScreenDpi = 96.0;   // pictures and image formats count in 96-dpi pixels
constexpr qreal kFooterMillimetres = 9.0;
constexpr qreal kBoundarySlack = 1.0; // device pixels at a page boundary that count for the next page
const QString kFontFamily = QStringLiteral("DejaVu Sans");

struct PageGeometry
{
    qreal width = 0;       // body width in device pixels
    qreal bodyHeight = 0;  // page height without the footer
    qreal footerHeight = 0;
};

void prepare(QTextDocument &doc, QPdfWriter &writer, const PageGeometry &page)
{
    doc.setDefaultFont(QFont(kFontFamily, 10));
    doc.setDocumentMargin(0);
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setPageSize(QSizeF(page.width, page.bodyHeight));
}

// Pictures keep their proportions but never run past the text width or fill
// more than about half a page; a picture that cannot be read is an error, so
// a guide with a missing screenshot never builds.
bool fitPictures(QTextDocument &doc, const PageGeometry &page, QString *error)
{
    const qreal maxWidth = page.width * kScreenDpi / kResolution;
    const qreal maxHeight = page.bodyHeight * 0.55 * kScreenDpi / kResolution;
    struct Change
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Change> changes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QUrl url = doc.baseUrl().resolved(QUrl(format.name()));
            const QSize size = QImageReader(url.toLocalFile()).size();
            if (!size.isValid()) {
                *error = QStringLiteral("Picture not found or unreadable: ") + url.toLocalFile();
                return false;
            }
            const qreal scale = std::min({1.0, maxWidth / size.width(), maxHeight / size.height()});
            format.setWidth(size.width() * scale);
            format.setHeight(size.height() * scale);
            changes.append({fragment.position(), fragment.length(), format});
        }
    }
    QTextCursor cursor(&doc);
    for (const Change &change : changes) {
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
    return true;
}

// Markdown tables come without rules; the guide's tables get thin ones, and
// pictures standing alone in a paragraph are centred.
void styleBlocks(QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorder(3);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(Qt::gray);
            format.setBorderCollapse(true);
            format.setCellPadding(12);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(format);
        }
    }
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        bool onlyPictures = !block.text().trimmed().isEmpty();
        for (auto it = block.begin(); onlyPictures && !it.atEnd(); ++it)
            onlyPictures = it.fragment().charFormat().isImageFormat();
        if (onlyPictures) {
            QTextBlockFormat format = block.blockFormat();
            format.setAlignment(Qt::AlignHCenter);
            QTextCursor(block).setBlockFormat(format);
        }
    }
}

// The page of a block's first line: a block moved to the next page keeps its
// top margin at the foot of the page before.
int pageOf(const QTextDocument &doc, const QTextBlock &block, const PageGeometry &page)
{
    qreal top = doc.documentLayout()->blockBoundingRect(block).top();
    if (block.layout() && block.layout()->lineCount() > 0)
        top += block.layout()->lineAt(0).y();
    // The layout rounds to 1/64 pixel, so a page's first line may sit a hair
    // above the page's top; the painting clip below allows for the same pixel.
    return int((top + kBoundarySlack) / page.bodyHeight);
}

// Every top-level chapter starts a page, and a heading that would be left at
// the foot of a page with no room for text below it moves to the next one.
void keepHeadingsWithText(QTextDocument &doc, const PageGeometry &page)
{
    const qreal room = QFontMetricsF(doc.defaultFont(), doc.documentLayout()->paintDevice()).lineSpacing() * 3;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level <= 0)
            continue;
        QTextBlockFormat format = block.blockFormat();
        bool breakBefore = level == 1 && block != doc.begin();
        if (!breakBefore) {
            const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
            const qreal pageBottom = (std::floor(rect.top() / page.bodyHeight) + 1) * page.bodyHeight;
            breakBefore = pageBottom - rect.bottom() < room;
        }
        if (breakBefore && !(format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
        }
    }
}

QList<corvane::HelpHeading> collectHeadings(const QTextDocument &doc, const PageGeometry &page, int depth,
                                            int firstPage)
{
    QList<corvane::HelpHeading> headings;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0 && level <= depth)
            headings.append({level, block.text().trimmed(), firstPage + pageOf(doc, block, page)});
    }
    return headings;
}

void buildContents(QTextDocument &doc, const corvane::HelpDocumentSource &source,
                   const QList<corvane::HelpHeading> &headings)
{
    doc.clear();
    QTextCursor cursor(&doc);
    QTextCharFormat titleFormat;
    titleFormat.setFont(QFont(kFontFamily, 24, QFont::Bold));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(source.title, titleFormat);
    if (!source.subtitle.isEmpty()) {
        QTextCharFormat subtitleFormat;
        subtitleFormat.setFont(QFont(kFontFamily, 12));
        cursor.insertBlock(centred);
        cursor.insertText(source.subtitle, subtitleFormat);
    }
    QTextBlockFormat contentsHeading;
    contentsHeading.setTopMargin(60);
    contentsHeading.setBottomMargin(20);
    QTextCharFormat headingFormat;
    headingFormat.setFont(QFont(kFontFamily, 16, QFont::Bold));
    cursor.insertBlock(contentsHeading);
    cursor.insertText(QStringLiteral("Contents"), headingFormat);
    if (headings.isEmpty())
        return;

    QTextTableFormat tableFormat;
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    tableFormat.setCellPadding(6);
    tableFormat.setCellSpacing(0);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tableFormat.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 88), QTextLength(QTextLength::PercentageLength, 12)});
    QTextTable *table = cursor.insertTable(int(headings.size()), 2, tableFormat);
    for (int row = 0; row < headings.size(); ++row) {
        const corvane::HelpHeading &heading = headings.at(row);
        QTextCharFormat entryFormat;
        entryFormat.setFont(QFont(kFontFamily, heading.level == 1 ? 11 : 10,
                                  heading.level == 1 ? QFont::Bold : QFont::Normal));
        QTextCursor title = table->cellAt(row, 0).firstCursorPosition();
        QTextBlockFormat indent;
        indent.setLeftMargin(60 * (heading.level - 1));
        title.setBlockFormat(indent);
        title.insertText(heading.text, entryFormat);
        QTextCursor number = table->cellAt(row, 1).firstCursorPosition();
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        number.setBlockFormat(right);
        number.insertText(QString::number(heading.page), entryFormat);
    }
}

void paintPages(QPainter &painter, QPdfWriter &writer, QTextDocument &doc, const PageGeometry &page,
                const QString &footerTitle, int *pageNumber)
{
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (*pageNumber > 1)
            writer.newPage();
        const QRectF view(0, i * page.bodyHeight, page.width, page.bodyHeight);
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        // A line that starts exactly where the next page begins belongs there
        // only; drawn here as well it would be hidden but still in the text.
        context.clip = view.adjusted(0, -kBoundarySlack, 0, -kBoundarySlack);
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.save();
        painter.setFont(QFont(kFontFamily, 8));
        painter.setPen(Qt::darkGray);
        const QRectF footer(0, page.bodyHeight, page.width, page.footerHeight);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, footerTitle);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, QString::number(*pageNumber));
        painter.restore();
        ++*pageNumber;
    }
}

} // namespace

corvane::HelpDocumentResult corvane::writeHelpDocument(const HelpDocumentSource &source, const QString &pdfFile)
{
    HelpDocumentResult result;
    QFile input(source.markdownFile);
    if (!input.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read ") + source.markdownFile;
        return result;
    }
    const QString markdown = QString::fromUtf8(input.readAll());

    QPdfWriter writer(pdfFile);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 12), QPageLayout::Millimeter));
    writer.setTitle(source.title);
    writer.setCreator(QStringLiteral("Corvane"));

    PageGeometry page;
    page.footerHeight = kFooterMillimetres / 25.4 * kResolution;
    page.width = writer.width();
    page.bodyHeight = writer.height() - page.footerHeight;

    QTextDocument body;
    prepare(body, writer, page);
    body.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source.markdownFile).absolutePath() + QLatin1Char('/')));
    body.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    if (!fitPictures(body, page, &result.error))
        return result;
    styleBlocks(body);
    keepHeadingsWithText(body, page);

    // The contents pages come first, so the guide's page numbers depend on
    // how many there are; a second pass settles it if the count moved.
    QTextDocument contents;
    prepare(contents, writer, page);
    int contentsPages = 1;
    for (int pass = 0; pass < 3; ++pass) {
        result.headings = collectHeadings(body, page, source.contentsDepth, contentsPages + 1);
        buildContents(contents, source, result.headings);
        if (contents.pageCount() == contentsPages)
            break;
        contentsPages = contents.pageCount();
    }

    QPainter painter;
    if (!painter.begin(&writer)) {
        result.error = QStringLiteral("Cannot write ") + pdfFile;
        return result;
    }
    int pageNumber = 1;
    paintPages(painter, writer, contents, page, source.title, &pageNumber);
    paintPages(painter, writer, body, page, source.title, &pageNumber);
    if (!painter.end()) {
        result.error = QStringLiteral("Cannot write ") + pdfFile;
        return result;
    }
    result.ok = true;
    result.contentsPages = contents.pageCount();
    result.pageCount = pageNumber - 1;
    return result;
}

QString corvane::headingListing(const QList<HelpHeading> &headings)
{
    QString text;
    for (const HelpHeading &heading : headings)
        text += QStringLiteral("%1\t%2\t%3\n").arg(heading.page).arg(heading.level).arg(heading.text);
    return text;
}
