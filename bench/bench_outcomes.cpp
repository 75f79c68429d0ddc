// What keeping the outcomes true on disk costs: the report rewritten before
// and after every submission at 100,000 rows, and the journal's synced
// lines, each against the default 2-second pace; and the selections of
// scattered rows at 50,000 of 100,000 rows against Qt's own selectedRows().

#include "Bench.h"

#include "ui/core/TableSelection.h"
#include "recipients/RecipientTableModel.h"
#include "sending/JobJournal.h"
#include "sending/LiveSendReport.h"

#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>

namespace {

constexpr double kPaceMs = 2000.0;
constexpr int kReportRows = 100000;
constexpr int kSubmissions = 100;

QString costLine(const char *what, double msPerSubmission)
{
    return QStringLiteral("%1: %2 ms per submission, %3% of the pace (target under 1%)")
        .arg(QString::fromUtf8(what))
        .arg(msPerSubmission, 0, 'f', 2)
        .arg(100.0 * msPerSubmission / kPaceMs, 0, 'f', 3);
}

} // namespace

CORVANE_BENCH("outcomes: report and journal at 100,000 rows")
{
    QTemporaryDir dir;
    QList<corvane::ReportRow> list;
    QList<int> jobRows;
    corvane::JobStart start;
    start.mode = 1;
    for (int i = 0; i < kReportRows; ++i) {
        corvane::ReportRow row;
        row.number = QStringLiteral("0044770090%1").arg(i, 6, 10, QLatin1Char('0'));
        list << row;
        jobRows << i;
        start.rows << RecipientEntry{row.number, QStringLiteral("Meeting moved to Thursday at 7 pm.")};
    }
    corvane::LiveSendReport report(dir.filePath(QStringLiteral("report.csv")), list, jobRows,
                                   QStringLiteral("Meeting moved to Thursday at 7 pm."));
    corvane::JobJournal journal(QString::fromLatin1(corvane::kCommandLineJournalOrigin), dir.filePath("Journals"));
    QString error;
    if (!report.jobStarting(start, &error) || !journal.jobStarting(start, &error)) {
        bench::print(QStringLiteral("skipped: ") + error);
        return;
    }
    const auto submitAll = [&](corvane::JobRecorder &recorder) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kSubmissions; ++i) {
            const int row = i * (kReportRows / kSubmissions);
            const corvane::SubmissionPart part{1, 1, -1};
            recorder.partSubmitting(row, part, &error);
            recorder.partAnswered(row, part, {corvane::SubmitOutcome::Sent, {}, i % 256});
            corvane::RowResult result;
            result.number = list.at(row).number;
            result.outcome = corvane::Outcome::Sent;
            result.partsSent = 1;
            result.time = QDateTime::currentDateTime();
            recorder.rowFinished(row, result);
        }
        return double(clock.nsecsElapsed()) / 1e6 / kSubmissions;
    };
    bench::print(costLine("report rewritten twice (100,000 rows)", submitAll(report)));
    bench::print(costLine("journal, two synced lines", submitAll(journal)));
}

CORVANE_BENCH("outcomes: selections of 50,000 scattered rows")
{
    constexpr int rows = 100000;
    corvane::RecipientTableModel model;
    QList<RecipientEntry> entries;
    QList<int> all;
    QList<corvane::RecipientStatus> statuses;
    for (int i = 0; i < rows; ++i) {
        entries << RecipientEntry{QStringLiteral("0044770090%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Hi")};
        all << i;
        corvane::RecipientStatus status{i % 2 ? corvane::Outcome::Sent : corvane::Outcome::NotSent, {}, {}};
        status.duplicatesSkipped = true; // the rule that reads every number
        statuses << status;
    }
    model.append(entries);
    model.setStatuses(all, statuses);
    QTableView table;
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    table.setModel(&model);

    QElapsedTimer clock;
    clock.start();
    const QList<int> notSent = model.rowsToSendAgain({corvane::Outcome::NotSent});
    const double findMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    corvane::selectRows(&table, notSent);
    const double selectMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    const QList<int> read = corvane::selectedRows(&table);
    const double readMs = double(clock.nsecsElapsed()) / 1e6;
    bench::print(QStringLiteral("Select Not Sent over %1 rows: finding %2 ms, selecting %3 ms; Send Selected reads "
                                "them in %4 ms (target under 100 ms each)%5")
                     .arg(notSent.size())
                     .arg(findMs, 0, 'f', 1)
                     .arg(selectMs, 0, 'f', 1)
                     .arg(readMs, 0, 'f', 1)
                     .arg(read == notSent ? QString() : QStringLiteral(" WRONG ROWS")));

    // Qt's own reading, at a tenth of the rows (it grows with the square of them).
    corvane::selectRows(&table, notSent.mid(0, notSent.size() / 10));
    clock.restart();
    const qsizetype qtRows = table.selectionModel()->selectedRows().size();
    const double qtMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    const qsizetype ownRows = corvane::selectedRows(&table).size();
    const double ownMs = double(clock.nsecsElapsed()) / 1e6;
    bench::print(QStringLiteral("baseline at %1 scattered rows: QItemSelectionModel::selectedRows %2 ms, "
                                "corvane::selectedRows %3 ms (%4 rows each)")
                     .arg(qtRows)
                     .arg(qtMs, 0, 'f', 1)
                     .arg(ownMs, 0, 'f', 2)
                     .arg(ownRows == qtRows ? QString::number(ownRows) : QStringLiteral("DIFFERENT")));
}
