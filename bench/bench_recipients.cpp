// Loading a number file into the recipient list with the duplicate option on:
// the indexed duplicate test against the walk over every row.

#include "Bench.h"

#include "core/DeveloperLog.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/NumberFileLoader.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientList.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// n lines in the forms users have: "+44 7700-900123", CRLF ends, every tenth
// line a repeat of an earlier number.
QByteArray numberFile(int lines)
{
    QByteArray content;
    content.reserve(qsizetype(lines) * 18);
    for (int i = 0; i < lines; ++i) {
        const int n = (i % 10 == 9) ? i / 2 : i;
        content += "+447700-" + QByteArray::number(100000 + n) + "\r\n";
    }
    return content;
}

struct Result
{
    double seconds;
    int rows;
};

Result loadIndexed(const QByteArray &content, long long *loggedLines)
{
    QElapsedTimer timer;
    timer.start();
    corvane::RecipientList list;
    const QStringList numbers =
        corvane::numbersFromFile(content, false, true, false, list, corvane::ExclusionNumbers(),
                                 [&](const QString &) { ++*loggedLines; });
    for (const QString &number : numbers)
        list.append({number, QStringLiteral("Hello")});
    return {timer.nsecsElapsed() / 1e9, list.size()};
}

// The walk: every line's duplicate test compares against every row so far.
Result loadLinear(const QByteArray &content)
{
    QElapsedTimer timer;
    timer.start();
    corvane::RecipientList list;
    const corvane::ExclusionNumbers none;
    for (QString line : corvane::numberFileLines(content, false)) {
        line.remove(QLatin1Char('\\')).remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('-'));
        const QString number = corvane::numberAbleToInsert(line, false, false, list, none);
        if (number.isEmpty() || list.containsNumberLinear(number))
            continue;
        list.append({number, QStringLiteral("Hello")});
    }
    return {timer.nsecsElapsed() / 1e9, list.size()};
}

template<class F>
Result bestOf(int runs, F &&f)
{
    Result best{1e30, 0};
    for (int i = 0; i < runs; ++i) {
        const Result r = f();
        if (r.seconds < best.seconds)
            best = r;
    }
    return best;
}

} // namespace

CORVANE_BENCH("recipients: number-file load, duplicate option on")
{
    const int big = 100000;
    const int small = 10000;
    long long logged = 0;

    const QByteArray bigFile = numberFile(big);
    const Result indexedBig = bestOf(3, [&] { return loadIndexed(bigFile, &logged); });
    bench::print(QStringLiteral("indexed load of %1 lines: %2 s (%3 rows; logic only, log lines counted: %4)")
                     .arg(big).arg(indexedBig.seconds, 0, 'f', 4).arg(indexedBig.rows).arg(logged / 3));

    const QByteArray smallFile = numberFile(small);
    const Result indexedSmall = bestOf(3, [&] { return loadIndexed(smallFile, &logged); });
    const Result linearSmall = bestOf(1, [&] { return loadLinear(smallFile); });
    if (linearSmall.rows != indexedSmall.rows)
        bench::print(QStringLiteral("MISMATCH: walk gave %1 rows, index %2").arg(linearSmall.rows).arg(indexedSmall.rows));
    bench::print(QStringLiteral("at %1 lines, both measured: indexed %2 s, walk %3 s, ratio %4x")
                     .arg(small)
                     .arg(indexedSmall.seconds, 0, 'f', 4)
                     .arg(linearSmall.seconds, 0, 'f', 4)
                     .arg(linearSmall.seconds / std::max(indexedSmall.seconds, 1e-9), 0, 'f', 1));
    // The walk at full size, measured in this run (it takes about a minute).
    const Result linearBig = bestOf(1, [&] { return loadLinear(bigFile); });
    if (linearBig.rows != indexedBig.rows)
        bench::print(QStringLiteral("MISMATCH: walk gave %1 rows, index %2").arg(linearBig.rows).arg(indexedBig.rows));
    bench::print(QStringLiteral("at %1 lines, both measured: indexed %2 s, walk %3 s, ratio %4x (target: indexed under 0.3 s)")
                     .arg(big)
                     .arg(indexedBig.seconds, 0, 'f', 4)
                     .arg(linearBig.seconds, 0, 'f', 2)
                     .arg(linearBig.seconds / std::max(indexedBig.seconds, 1e-9), 0, 'f', 0));

    // What the developer log adds per loaded line, as the loader writes it
    // (line-by-line output off unless QT_LOGGING_RULES turns it on).
    const int logLines = 2000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < logLines; ++i)
        Show_NSLog_Message(corvane::logLoad(), QtDebugMsg, QStringLiteral("bench line %1").arg(i));
    const double perLine = timer.nsecsElapsed() / 1e9 / logLines;
    bench::print(QStringLiteral("developer log: %1 us per line (%2 lines); %3 lines would add %4 s")
                     .arg(perLine * 1e6, 0, 'f', 2).arg(logLines).arg(big).arg(perLine * big, 0, 'f', 2));
}
