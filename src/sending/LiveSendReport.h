#pragma once
// A send report kept true on disk while the job runs: written whole at the
// start (every row as it stands), a row marked not-confirmed before each of
// its parts goes to the phone, and given its outcome after the answer. Each
// change replaces the file in one step, so at any moment (a kill, a crash)
// the file tells the whole list's state, and a resend from it never sends
// the row that was in flight. The changes during the job do not wait for the
// disk (the journal, synced before every part, is the record that survives a
// power cut); the first and the last write do.

#include "core/WholeFile.h"
#include "sending/JobRecorder.h"
#include "sending/SendReport.h"

#include <QList>
#include <QString>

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

private:
    bool write(WholeFileSync sync);
    void setRow(int jobRow, const RowResult &result);

    QString m_path;
    QList<ReportRow> m_list;
    QByteArray m_text;        // the file: the header, then a line for each row of m_list
    QList<qsizetype> m_starts; // where each row's line starts in m_text, and its end
    QList<int> m_jobRows;
    QString m_digest;
    QString m_error;
    int m_inFlight = -1; // the job row whose parts went since its last outcome
    bool m_dirty = false;
    bool m_failed = false;
    MessageCut m_cut;
};

} // namespace corvane
