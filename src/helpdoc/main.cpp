// corvane-helpdoc: builds the user guide's PDF from its Markdown source.
//   corvane-helpdoc --title TITLE [--subtitle TEXT] [--contents FILE] SOURCE.md OUTPUT.pdf
// Runs at build time on the offscreen platform; --contents writes the page of
// every heading ("page<TAB>level<TAB>text").

#include "helpdoc/HelpDocument.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the user guide's PDF from its Markdown source."));
    parser.addHelpOption();
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("Title of the guide."),
                                   QStringLiteral("text"));
    const QCommandLineOption subtitle(QStringLiteral("subtitle"), QStringLiteral("Line under the title."),
                                      QStringLiteral("text"));
    const QCommandLineOption contents(QStringLiteral("contents"),
                                      QStringLiteral("Also write the page of every heading to file."),
                                      QStringLiteral("file"));
    parser.addOptions({title, subtitle, contents});
    parser.addPositionalArgument(QStringLiteral("source"), QStringLiteral("The Markdown source."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PDF to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 2) {
        std::fputs("corvane-helpdoc: a source and an output file are needed (see --help)\n", stderr);
        return 2;
    }

    corvane::HelpDocumentSource source;
    source.markdownFile = parser.positionalArguments().at(0);
    source.title = parser.value(title);
    source.subtitle = parser.value(subtitle);
    const QString output = parser.positionalArguments().at(1);
    // A build stopped halfway leaves no PDF that looks finished.
    const QString partial = output + QStringLiteral(".part");
    const corvane::HelpDocumentResult result = corvane::writeHelpDocument(source, partial);
    if (!result.ok) {
        QFile::remove(partial);
        std::fprintf(stderr, "corvane-helpdoc: %s\n", qPrintable(result.error));
        return 1;
    }
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        std::fprintf(stderr, "corvane-helpdoc: cannot write %s\n", qPrintable(output));
        return 1;
    }
    if (parser.isSet(contents)) {
        QSaveFile listing(parser.value(contents));
        if (!listing.open(QIODevice::WriteOnly) || listing.write(corvane::headingListing(result.headings).toUtf8()) < 0
            || !listing.commit()) {
            std::fprintf(stderr, "corvane-helpdoc: cannot write %s\n", qPrintable(parser.value(contents)));
            return 1;
        }
    }
    std::printf("%s: %d pages\n", qPrintable(output), result.pageCount);
    return 0;
}
