#pragma once
// The job journal: an append-only file in the data folder's "Journals"
// folder (0600), one per job, that tells at any moment (a kill, a crash, a
// power cut) which rows went. The intent of each part is synced to disk
// before the phone gets it, and its answer before the next part; the format
// is in DEVELOPERS.md ("The job journal").

#include "sending/JobRecorder.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <memory>

namespace corvane {

// The origins a journal names: the window asks about its own interrupted
// jobs at its next start; command-line jobs are resumed through their report.
inline constexpr const char *kWindowJournalOrigin = "window";
inline constexpr const char *kCommandLineJournalOrigin = "command-line";

// Where journals live: "Journals" in the data folder.
QString journalFolderPath();

class JobJournal : public JobRecorder
{
public:
    // origin: one of the origins above; folder: where to make the file.
    JobJournal(const QString &origin, const QString &folder = journalFolderPath());
    ~JobJournal() override;
    JobJournal(const JobJournal &) = delete;
    JobJournal &operator=(const JobJournal &) = delete;

    // The file of the job in hand or last run; empty before a job.
    QString path() const { return m_path; }
    // The report file the job keeps, and for each row of the job its record
    // there (from 0): reports that come after the job update it too. Before
    // the job starts.
    void setReport(const QString &path, const QList<int> &reportRows);

    bool jobStarting(const JobStart &start, QString *error) override;
    bool partSubmitting(int row, const SubmissionPart &part, QString *error) override;
    void partAnswered(int row, const SubmissionPart &part, const PartAnswer &answer) override;
    void rowFinished(int row, const RowResult &result) override;
    void rowDelivery(int row, const RowResult &result) override;
    void partReported(const PartReport &report) override;
    void jobEnded(JobEnd end) override;
    void setGroupCommit(bool on) override { m_groupCommit = on; }
    // The sync of every line so far, on a descriptor of its own, so that it
    // may run while the job goes on writing lines.
    CommitStep commitStep() override;

private:
    bool append(const QByteArray &lines, bool sync, QString *error);
    void close();

    QString m_origin;
    QString m_folder;
    QString m_path;
    QString m_reportPath;
    QList<int> m_reportRows;
    int m_fd = -1;
    bool m_failed = false; // a line could not be written: no part may go after it
    // A commit's sync failed, on whatever thread it ran: no line is written after it.
    std::shared_ptr<std::atomic<bool>> m_syncFailed = std::make_shared<std::atomic<bool>>(false);
    bool m_groupCommit = false; // intents and answers synced together, in commitParts
};

// A part the phone took, as its journal tells it.
struct JournalPart
{
    int messageReference = -1; // TP-MR of its "+CMGS: n"; -1: none (not sent by this job)
    bool reported = false;     // a delivery report came for it
    int status = 0;            // the report's TP-ST
    QDateTime discharged;
};

// A journal read back.
struct JournalState
{
    QString path;
    QString origin;
    QDateTime started;
    QDateTime lastWritten;  // when its last line was written
    bool finished = false;  // it has an end line
    QList<RecipientEntry> rows;
    // Each row as the journal tells it: a row whose last line is
    // "submitting" is NotConfirmed; a row the journal never reached keeps
    // the status it had from an earlier job, or NotAttempted.
    QList<RecipientStatus> statuses;
    int lastRowReached = 0; // 1-based; 0 when no row was reached
    bool deliveryReports = false; // the job asked for them
    // For each row, its parts in order (part k at k - 1), once one was sent.
    QList<QList<JournalPart>> parts;
    QString reportPath;     // the report the job kept, if any
    QList<int> reportRows;  // for each row, its record in that report (from 0)
};

// False when the file cannot be read or is no journal.
bool readJournal(const QString &path, JournalState *state);

// The newest journal of origin that has no end line, if any; journals of
// finished jobs older than keepDays are removed on the way.
bool findInterruptedJournal(const QString &origin, JournalState *state, const QString &folder = journalFolderPath(),
                            int keepDays = 30);

// "The last send stopped at row 2,345 of 5,000 (18/12/2026 14:32). Restore
// the list with each row's outcome?"
QString restoreQuestion(const JournalState &state);

// Appends to a finished job's journal what reports that came later say: a
// "reported" line for each part and a "delivery" line for each row (from 0).
bool appendLateDeliveries(const QString &path, const QList<PartReport> &parts,
                          const QList<QPair<int, RowDelivery>> &rows);

// Appends an end line ("interrupted"), so the journal is asked about once.
bool closeInterruptedJournal(const QString &path);

} // namespace corvane
