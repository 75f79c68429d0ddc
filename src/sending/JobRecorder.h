#pragma once
// Whatever keeps a durable account of a send job as it runs (the job
// journal, a report on disk). The job calls every recorder it was given, on
// its own thread, in the order of events.

#include "modem/MFCSMS.h"
#include "sending/CommitStep.h"
#include "sending/DeliveryMatcher.h"
#include "sending/RowResult.h"
#include "sending/SendJobHost.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace corvane {

// The job as it starts its rows: they are final by now.
struct JobStart
{
    QDateTime time;
    QList<RecipientEntry> rows;     // each with the message it gets (cut to the limit)
    QList<RecipientStatus> prior;   // one per row: the status it had from an earlier job (None: none)
    SendOptions options;
    int mode = 0;                   // 1 PDU, 2 text
};

enum class JobEnd { Completed, Stopped, Failed };

class JobRecorder
{
public:
    virtual ~JobRecorder() = default;
    // False: the job must not start (*error says why).
    virtual bool jobStarting(const JobStart &start, QString *error) = 0;
    // Before any byte of the part reaches the phone; row counts from 0.
    // False withholds the part and ends the job (*error says why).
    virtual bool partSubmitting(int row, const SubmissionPart &part, QString *error) = 0;
    virtual void partAnswered(int row, const SubmissionPart &part, const PartAnswer &answer) = 0;
    // Several parts in flight at once (a gateway): with group commit on,
    // partSubmitting and partAnswered may leave what they write unsynced
    // until the commit the job makes before any of those parts leaves.
    // commitStep is called on the job's thread and hands out the wait for
    // the disk, which the job runs on another thread while it goes on
    // telling answers; a step that fails withholds the parts and ends the job.
    virtual void setGroupCommit(bool on) { (void)on; }
    virtual CommitStep commitStep() { return {}; }
    // The row's outcome, as soon as it is final.
    virtual void rowFinished(int row, const RowResult &result) = 0;
    // What the delivery reports say of a sent row (result.delivery), once
    // the job's wait for them is over; before jobEnded.
    virtual void rowDelivery(int row, const RowResult &result)
    {
        (void)row;
        (void)result;
    }
    // A report the job heard, put with the part of the row it is for.
    virtual void partReported(const PartReport &report) { (void)report; }
    virtual void jobEnded(JobEnd end) = 0;
};

} // namespace corvane
