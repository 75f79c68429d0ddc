// The list fill and the exports at 100,000 rows: the fill in one change
// notice against a notice per row, and the export writes against the same
// bytes written piece by piece.

#include "Bench.h"

#include "export/ExportFile.h"
#include "export/ExportLayouts.h"
#include "recipients/RecipientTableModel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr int kRows = 100000;

template<class F>
double bestSeconds(int runs, F &&f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

QList<RecipientEntry> recipients(int count)
{
    QList<RecipientEntry> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("00447700%1").arg(100000 + i), QStringLiteral("Hello number %1").arg(i)});
    return rows;
}

QString ratio(double baseline, double measured)
{
    return QString::number(baseline / std::max(measured, 1e-9), 'f', 1) + QLatin1Char('x');
}

} // namespace

CORVANE_BENCH("export: fill all, recipient list and sent items at 100,000")
{
    // The table is shown over the model, as in the main window, with every row selected.
    corvane::RecipientTableModel model;
    model.append(recipients(kRows));
    QTableView view;
    view.setModel(&model);
    view.resize(600, 400);
    view.show();
    view.selectAll();

    QList<int> all(kRows);
    for (int i = 0; i < kRows; ++i)
        all[i] = i;
    int round = 0;
    const double fill = bestSeconds(3, [&] { model.fillMessages(all, QStringLiteral("Fill %1").arg(++round)); });
    const double perRow = bestSeconds(1, [&] {
        const QString message = QStringLiteral("Row by row");
        for (int i = 0; i < kRows; ++i)
            model.replace(i, RecipientEntry{model.list().at(i).Number, message});
    });
    bench::print(QStringLiteral("fill all of %1 rows: %2 s in one notice, %3 s a notice per row, ratio %4 "
                                "(target under 0.2 s); selection kept: %5 rows")
                     .arg(kRows)
                     .arg(fill, 0, 'f', 4)
                     .arg(perRow, 0, 'f', 4)
                     .arg(ratio(perRow, fill))
                     .arg(view.selectionModel()->selectedRows().size()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    const double exportList = bestSeconds(3, [&] {
        corvane::writeExportFile(path, corvane::recipientListExport(model.list().rows()));
    });
    // The same bytes with a write call per row, as a piece-by-piece writer does.
    const double pieceByPiece = bestSeconds(1, [&] {
        QFile file(dir.filePath(QStringLiteral("pieces.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        file.write(corvane::recipientListExport({}));
        for (const RecipientEntry &row : model.list().rows())
            file.write((row.Number + QLatin1Char('\n')).toUtf8());
    });
    bench::print(QStringLiteral("recipient-list export of %1 rows: %2 s, piece by piece %3 s, ratio %4 "
                                "(target under 0.3 s)")
                     .arg(kRows)
                     .arg(exportList, 0, 'f', 4)
                     .arg(pieceByPiece, 0, 'f', 4)
                     .arg(ratio(pieceByPiece, exportList)));

    QList<corvane::SentExportRecord> sent;
    sent.reserve(kRows);
    for (const RecipientEntry &row : model.list().rows())
        sent.append({row.Number, QStringLiteral("Meeting at 10 <b>sharp</b>\nBring the R&D notes"),
                     QStringLiteral("05/03/2026"), QString()});
    qsizetype bytes = 0;
    const double html = bestSeconds(3, [&] {
        const QByteArray page = corvane::sentItemsExport(sent, corvane::ExportMode::Html);
        bytes = page.size();
        corvane::writeExportFile(dir.filePath(QStringLiteral("sent.html")), page);
    });
    const double text = bestSeconds(3, [&] {
        corvane::writeExportFile(dir.filePath(QStringLiteral("sent.txt")),
                                 corvane::sentItemsExport(sent, corvane::ExportMode::Text));
    });
    bench::print(QStringLiteral("sent-items HTML export of %1 records (%2 MB): %3 s, text export of the same %4 s, "
                                "ratio %5 (target under 1 s)")
                     .arg(kRows)
                     .arg(bytes / 1e6, 0, 'f', 1)
                     .arg(html, 0, 'f', 4)
                     .arg(text, 0, 'f', 4)
                     .arg(ratio(text, html)));
}
