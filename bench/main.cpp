#include "Bench.h"

#include <QCoreApplication>
#include <QTextStream>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

#include <cstdio>

void bench::print(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
#ifdef QT_WIDGETS_LIB
    // Window benchmarks need a windows application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const auto &entry : bench::registry()) {
        if (!filter.isEmpty() && !QString::fromUtf8(entry.name).contains(filter))
            continue;
        bench::print(QStringLiteral("== %1").arg(QString::fromUtf8(entry.name)));
        entry.run();
    }
    return 0;
}
