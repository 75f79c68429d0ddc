#pragma once
// What hands one row's message on for delivery: the phone, or a gateway. The
// send job above it is one code path for all of them (rules, exclusion,
// journal, outcomes, report); a submitter knows only its own way of sending.
// A submitter may hold several rows at once (window()): the job starts rows
// and takes their answers as they come, in any order.

#include "gsm/NationalLanguage.h"
#include "modem/MFCSMS.h"
#include "recipients/RecipientStatus.h"
#include "sending/CommitStep.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

struct RowSubmission
{
    QString number;
    QString message;
    bool unicode = false; // the coding the job chose for this row
    bool flash = false;
    // The national tables 7-bit text is cut in (a phone in PDU mode).
    gsm::NationalLanguage languageTables = gsm::NationalLanguage::None;
    // For a row partly sent before: the parts still missing, with the first
    // time's reference and count; empty parts: the whole message.
    PartSelection missing;
};

struct SubmitAnswer
{
    SubmitOutcome outcome = SubmitOutcome::Rejected;
    int parts = 0;
    int partsConfirmed = 0;   // of the parts this submission sent
    int reference = -1;       // the concatenation reference the parts carried
    QString answer;           // why not, when not sent
    QList<int> messageReferences; // what delivery reports will name, one per part
    gsm::NationalLanguage languageTables = gsm::NationalLanguage::None; // the tables the parts were cut in
    bool queued = false;    // Sent, but held by the gateway until its link is back
    // Unconfirmed, with the submitter still in step: the rest of the list goes on.
    bool ambiguous = false;
    // Set when no further row can go (bad credentials, no gateway): the job
    // ends with this text, after the rows already started have their answers.
    QString jobEnd;
};

// Told of every part of every row a submitter sends, on the job's thread.
class RowPartObserver
{
public:
    virtual ~RowPartObserver() = default;
    // Before anything of the part leaves; false withholds it.
    virtual bool rowPartSubmitting(int row, const SubmissionPart &part) = 0;
    virtual void rowPartAnswered(int row, const SubmissionPart &part, const PartAnswer &answer) = 0;
    // What makes the parts told so far durable before they leave: the
    // submitter runs the step on another thread and sends them once it
    // succeeded; when it fails, it tells rowPartsNotCommitted and withholds them.
    virtual CommitStep rowPartsCommit() = 0;
    virtual void rowPartsNotCommitted(const QString &error) = 0;
};

struct FinishedRow
{
    int row = -1;
    SubmitAnswer answer;
};

class Submitter
{
public:
    virtual ~Submitter() = default;
    // Makes the device ready, before the job's own set-up for the rows:
    // false when nothing can be sent there, with *failure saying why.
    virtual bool prepare(QString *failure) = 0;
    // Waits, once the rows are about to go, until the device can take
    // them: false when none can, with *failure saying why (empty when
    // stopped meanwhile).
    virtual bool ready(QString *failure)
    {
        (void)failure;
        return true;
    }
    // How messages are cut (MessageCut::mode): a row partly sent under another
    // cut cannot be completed here.
    virtual int cutMode() const = 0;
    // Rows that may be outstanding at once.
    virtual int window() const { return 1; }
    // Waits until the next submission may start; with stoppable, a stop
    // request ends the wait early and it returns false.
    virtual bool waitForPace(bool stoppable) = 0;
    // Starts the row's submission (fewer than window() outstanding).
    virtual void start(int row, const RowSubmission &submission) = 0;
    // The answer of a row started earlier: waits for one with wait, else
    // nullopt when none is in yet. Never waits with no row outstanding.
    virtual std::optional<FinishedRow> takeFinished(bool wait) = 0;
};

} // namespace corvane
