#pragma once
// A send report kept true on disk while the job runs: written whole at the
// start (every row as it stands), a row marked not-confirmed before each of
// its parts goes to the phone, and given its outcome after the answer. Each
// change replaces the file in one step, so at any moment (a kill, a crash)
// the file tells the whole list's state, and a resend from it never sends
// the row that was in flight. The changes during the job do not wait for the
// disk (the journal, synced before every part, is the record that survives a
// power cut); the first and the last write do.
//
// With several rows in flight (group commit), rewriting the whole file for
// each of them would cost the square of the rows. Then each rewrite shows as
// not confirmed, besides the rows in flight, the rows the job will reach
// next, as many as it reaches in an interval that grows with the cost of a
// rewrite; a commit rewrites the file only when a row in it is not shown so
// yet, and outcomes wait for the next rewrite (at most an interval; at once
// when the last row is done). After a kill the file may thus call not
// confirmed a row that was sent or never tried; it never calls a row that
// may have gone anything that a resend of not-sent rows would take, and the
// journal has every outcome.

#include "core/WholeFile.h"
#include "sending/JobRecorder.h"
#include "sending/SendReport.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace corvane {

class LiveSendReport : public JobRecorder
{
public:
    // list: every row the report tells, in order; jobRows: for each row of
    // the job, its index in list; message: what the job's rows are sent.
    LiveSendReport(const QString &path, const QList<ReportRow> &list, const QList<int> &jobRows,
                   const QString &message);

    // Writes the whole list now, on disk before it returns; false with the
    // reason in error().
    bool write();
    const QList<ReportRow> &rows() const { return m_list; }
    // The first write that failed, if any ("Cannot write the report ...").
    QString error() const { return m_error; }

    bool jobStarting(const JobStart &start, QString *error) override;
    bool partSubmitting(int row, const SubmissionPart &part, QString *error) override;
    void partAnswered(int row, const SubmissionPart &part, const PartAnswer &answer) override;
    void rowFinished(int row, const RowResult &result) override;
    void rowDelivery(int row, const RowResult &result) override { setRow(row, result); }
    void jobEnded(JobEnd end) override;
    void setGroupCommit(bool on) override { m_groupCommit = on; }
    CommitStep commitStep() override;

private:
    bool write(WholeFileSync sync);
    bool writeText(const QByteArray &text, WholeFileSync sync);
    // The file's text, with the lines given (by row of m_list, in order) in place of theirs.
    QByteArray text(const QList<QPair<int, QByteArray>> &replaced = {}) const;
    void setRow(int jobRow, const RowResult &result);
    // Group commit: the file with the rows ahead shown not confirmed.
    bool writeAhead();
    int rowsAhead() const;
    qint64 rewriteIntervalMs() const;

    QString m_path;
    QList<ReportRow> m_list;
    // The file after its header: a line for each row of m_list, kept apart so
    // that changing one costs the line alone.
    QList<QByteArray> m_lines;
    qsizetype m_bytes = 0; // of the header and every line
    QList<int> m_jobRows;
    QString m_digest;
    QString m_error;
    int m_inFlight = -1; // the job row whose parts went since its last outcome
    bool m_dirty = false;
    bool m_failed = false;
    MessageCut m_cut;
    bool m_groupCommit = false;
    std::vector<char> m_shownTried; // per job row: the file shows it not confirmed
    bool m_unshownTried = false;    // a part was told for a row the file does not show so
    int m_reached = -1;             // the furthest job row reached
    int m_reachedAtWrite = -1;
    int m_finished = 0;             // job rows with their outcome
    QElapsedTimer m_sinceWrite;
    qint64 m_writeMs = 0;           // what the last rewrite took
};

} // namespace corvane
