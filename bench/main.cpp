#include "Bench.h"

#include <QApplication>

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
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const auto &entry : bench::registry()) {
        if (!filter.isEmpty() && !QString::fromUtf8(entry.name).contains(filter))
            continue;
        bench::print(QStringLiteral("== %1").arg(QString::fromUtf8(entry.name)));
        entry.run();
    }
    return 0;
}
