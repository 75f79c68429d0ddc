// The exclusion lists at 100,000 numbers in two applied lists: building the
// numbers in force, the send job's per-row test, and loading a number file
// into the wizard's list.

#include "Bench.h"

#include "core/DataFolder.h"
#include "recipients/NumberFileLoader.h"
#include "stores/ExclusionListModel.h"
#include "stores/ExclusionRules.h"
#include "stores/ExclusionStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kNumbers = 100000;

QByteArray numberLines(int first, int count)
{
    QByteArray content;
    for (int i = 0; i < count; ++i)
        content += "+4420" + QByteArray::number(70000000 + first + i) + "\r\n";
    return content;
}

bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

CORVANE_BENCH("exclusion: numbers in force, per-row test, wizard file load")
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return;
    corvane::setStorePaths(dir.path());
    Check_Path_And_Create_Files();
    const QByteArray half1 = numberLines(0, kNumbers / 2);
    const QByteArray half2 = numberLines(kNumbers / 2, kNumbers / 2);
    if (!write(Exclusion_Folder_Path + "/First.KOLT", half1) || !write(Exclusion_Folder_Path + "/Second.KOLT", half2)
        || !write(Applied_Exclusion_Path, "First\nSecond\n"))
        return;

    // Baseline: the two files read whole and split, nothing decoded line by line.
    QElapsedTimer timer;
    timer.start();
    qsizetype lines = 0;
    for (const char *name : {"/First.KOLT", "/Second.KOLT"}) {
        QFile file(Exclusion_Folder_Path + name);
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).size();
    }
    const qint64 baseline = timer.nsecsElapsed();
    timer.restart();
    const corvane::ExclusionNumbers inForce = corvane::readAppliedExclusionNumbers();
    const qint64 build = timer.nsecsElapsed();
    bench::print(QStringLiteral("numbers in force, %1 numbers in 2 lists: %2 ms (target under 300; plain read and "
                                "split %3 ms, ratio %4)%5")
                     .arg(inForce.size())
                     .arg(ms(build), 0, 'f', 1)
                     .arg(ms(baseline), 0, 'f', 1)
                     .arg(double(build) / double(qMax<qint64>(baseline, 1)), 0, 'f', 1)
                     .arg(lines > 0 && inForce.unusableLists().isEmpty() ? QString() : QStringLiteral(" (unexpected)")));

    // The per-row test: half the rows excluded; against a walk over the list.
    QStringList rows;
    for (int i = 0; i < kNumbers; ++i)
        rows << QStringLiteral("004420%1").arg(70000000 + i * 2);
    timer.restart();
    int excluded = 0;
    for (const QString &row : std::as_const(rows))
        excluded += inForce.Check_Exclusion_Number(row) ? 1 : 0;
    const qint64 lookups = timer.nsecsElapsed();
    constexpr int walks = 200;
    timer.restart();
    int walked = 0;
    for (int i = 0; i < walks; ++i)
        walked += inForce.numbers().contains(rows.at(rows.size() - 1 - i)) ? 1 : 0; // not listed: a whole walk
    const double walkNs = double(timer.nsecsElapsed()) / walks;
    const double lookupNs = double(lookups) / rows.size();
    bench::print(QStringLiteral("exclusion test per row: %1 us (target under 1; a walk over the list %2 us, "
                                "ratio %3; %4 of %5 rows excluded)")
                     .arg(lookupNs / 1000.0, 0, 'f', 3)
                     .arg(walkNs / 1000.0, 0, 'f', 1)
                     .arg(walkNs / qMax(lookupNs, 1.0), 0, 'f', 0)
                     .arg(excluded)
                     .arg(rows.size()));
    (void)walked;

    // The wizard's load of a 100,000-line file into an empty number list.
    const QByteArray file = half1 + half2;
    timer.restart();
    const QStringList split = corvane::numberFileLines(file, false);
    const qint64 splitOnly = timer.nsecsElapsed();
    corvane::ExclusionListModel list(QStringLiteral("Exclusion_Num_List"));
    timer.restart();
    list.appendAll(corvane::exclusionNumbersFromFile(file, false,
                                                     [&list](const QString &n) { return list.contains(n); }));
    const qint64 load = timer.nsecsElapsed();
    bench::print(QStringLiteral("wizard number file, %1 lines: %2 ms logic time (target under 500; decode and "
                                "split %3 ms, ratio %4; %5 numbers listed)")
                     .arg(split.size() - 1)
                     .arg(ms(load), 0, 'f', 1)
                     .arg(ms(splitOnly), 0, 'f', 1)
                     .arg(double(load) / double(qMax<qint64>(splitOnly, 1)), 0, 'f', 1)
                     .arg(list.count()));
}
