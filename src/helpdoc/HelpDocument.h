#pragma once
// Turns the Markdown user guide into a paginated PDF with a contents page and
// page numbers, using only Qt's text layout and PDF writer. Needs a
// QGuiApplication (the offscreen platform will do).

#include <QList>
#include <QString>

namespace corvane {

struct HelpHeading
{
    int level = 1;   // 1 for "#", 2 for "##", ...
    QString text;
    int page = 0;    // 1-based page of the finished PDF
};

struct HelpDocumentResult
{
    bool ok = false;
    QString error;
    int pageCount = 0;
    int contentsPages = 0;      // the title and contents pages in front of the guide
    QList<HelpHeading> headings; // in document order, as listed on the contents page
};

struct HelpDocumentSource
{
    QString markdownFile;  // pictures are found relative to its folder
    QString title;         // shown on the first page and in the PDF's properties
    QString subtitle;      // e.g. "Version 1.2.3"
    int contentsDepth = 2; // deepest heading level listed on the contents page
};

HelpDocumentResult writeHelpDocument(const HelpDocumentSource &source, const QString &pdfFile);

// One line per heading: "page<TAB>level<TAB>text", for the build log and tests.
QString headingListing(const QList<HelpHeading> &headings);

} // namespace corvane
