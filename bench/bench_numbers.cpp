// A million numbers through the one number rule, as the window loads them (a
// worker reads the file, the interface thread appends the rows) and as
// corvane-send plans them, against reading every line through libphonenumber.

#include "Bench.h"

#include "cli/SendPlan.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/HomeRegion.h"
#include "recipients/NumberFileLoader.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientList.h"
#include "recipients/RecipientTableModel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kLines = 1000000;

// Canonical forms, every tenth line a repeat of an earlier number.
QByteArray canonicalFile(int lines)
{
    QByteArray content;
    content.reserve(qsizetype(lines) * 16);
    for (int i = 0; i < lines; ++i) {
        const int n = (i % 10 == 9) ? i / 2 : i;
        content += "0044770" + QByteArray::number(1000000 + n) + "\n";
    }
    return content;
}

// As people write them: the national form with spaces.
QByteArray writtenFile(int lines)
{
    QByteArray content;
    for (int i = 0; i < lines; ++i)
        content += "07700 " + QByteArray::number(100000 + i % 900000) + "\n";
    return content;
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

// What the window does: the worker reads the file and builds the new list,
// the interface thread takes it over.
double windowLoad(const QByteArray &content, bool skipDuplicates, int *rows)
{
    QElapsedTimer timer;
    timer.start();
    const corvane::LoadedNumbers loaded = corvane::loadNumbers(
        content, false, skipDuplicates, false, corvane::RecipientList(), corvane::ExclusionNumbers(),
        [](const QString &) {});
    corvane::RecipientList whole;
    whole.reserve(loaded.numbers.size());
    for (qsizetype i = 0; i < loaded.numbers.size(); ++i)
        whole.append(RecipientEntry{loaded.numbers.at(i), QStringLiteral("Hello")}, loaded.identities.at(i));
    const double worker = seconds(timer);
    corvane::RecipientTableModel model;
    model.appendExtended(std::move(whole));
    *rows = model.rowCount();
    const double total = seconds(timer);
    bench::print(QStringLiteral("  (worker %1 s, interface thread %2 s)")
                     .arg(worker, 0, 'f', 3)
                     .arg(total - worker, 0, 'f', 3));
    return total;
}

} // namespace

CORVANE_BENCH("numbers: 1,000,000-number load, window and command line")
{
    const corvane::ScopedHomeRegion home(QStringLiteral("GB"));
    const QByteArray canonical = canonicalFile(kLines);

    int rows = 0;
    const double windowPlain = windowLoad(canonical, false, &rows);
    bench::print(QStringLiteral("window, %1 canonical lines, duplicates kept: %2 s (%3 rows; target under 2 s)")
                     .arg(kLines).arg(windowPlain, 0, 'f', 3).arg(rows));
    const double windowSkipping = windowLoad(canonical, true, &rows);
    bench::print(QStringLiteral("window, %1 canonical lines, duplicates skipped: %2 s (%3 rows; target under 2 s)")
                     .arg(kLines).arg(windowSkipping, 0, 'f', 3).arg(rows));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbers.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(canonical) != canonical.size()) {
        bench::print(QStringLiteral("cannot write %1").arg(path));
        return;
    }
    file.close();
    corvane::SendRequest request;
    request.device = QStringLiteral("/dev/null");
    request.numberFiles = {path};
    request.message = QStringLiteral("Hello");
    QElapsedTimer timer;
    timer.start();
    const corvane::SendPlan plan = corvane::buildSendPlan(request);
    const double cli = seconds(timer);
    bench::print(QStringLiteral("corvane-send plan, %1 canonical lines from a file: %2 s (%3 rows%4; target under 2 s)")
                     .arg(kLines).arg(cli, 0, 'f', 3).arg(plan.inputs.rows.size())
                     .arg(plan.error.isEmpty() ? QString() : QStringLiteral(", ") + plan.error));

    // The baseline: lines libphonenumber reads one by one, measured on a
    // sample and scaled to the million.
    const int sample = 20000;
    const QByteArray written = writtenFile(sample);
    const double writtenSample = windowLoad(written, true, &rows);
    const double perLine = writtenSample / sample;
    bench::print(QStringLiteral("window, written national form (\"07700 900123\"): %1 us a line, %2 s for %3 "
                                "lines; canonical lines are %4x faster")
                     .arg(perLine * 1e6, 0, 'f', 2)
                     .arg(perLine * kLines, 0, 'f', 1)
                     .arg(kLines)
                     .arg(perLine * kLines / std::max(windowSkipping, 1e-9), 0, 'f', 1));
}
