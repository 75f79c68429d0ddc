#include "Bench.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

void bench::print(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
    // The send benchmark drives the main window; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs every benchmark whose name contains FILTER (all of them without one) and prints its "
                       "figures.\n\nBenchmarks:\n")
        + [] {
              QStringList names;
              for (const auto &entry : bench::registry())
                  names << QStringLiteral("  ") + QString::fromUtf8(entry.name);
              return names.join(QLatin1Char('\n'));
          }());
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    parser.addPositionalArgument(QStringLiteral("FILTER"), QStringLiteral("Part of a benchmark's name."),
                                 QStringLiteral("[FILTER]"));
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "corvane-bench: %s\nTry corvane-bench --help.\n",
                     qPrintable(parser.errorText().isEmpty() ? QStringLiteral("one name filter at most")
                                                             : parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    const QString filter = parser.positionalArguments().value(0);
    for (const auto &entry : bench::registry()) {
        if (!filter.isEmpty() && !QString::fromUtf8(entry.name).contains(filter))
            continue;
        bench::print(QStringLiteral("== %1").arg(QString::fromUtf8(entry.name)));
        entry.run();
    }
    return 0;
}
