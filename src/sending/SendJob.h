#pragma once
// The send job: walks the recipient rows and submits each row's message
// through a submitter (the phone, by the modem command object), with every
// precondition, question and progress report going through a SendJobHost. It
// runs unchanged under the window application and the command-line sender.

#include "core/StopFlags.h"
#include "recipients/ExclusionNumbers.h"
#include "sending/DelayedDelivery.h"
#include "sending/DeliveryTracker.h"
#include "sending/GatewayDeliveryTracker.h"
#include "sending/JobRecorder.h"
#include "sending/LateDeliveryReports.h"
#include "sending/RowResult.h"
#include "sending/PhoneSubmitter.h"
#include "sending/SendJobHost.h"
#include "sending/Submitter.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>

class MFCSMS;

// 1 while a send job runs, else 0; tested and set in one step.
extern std::atomic<int32_t> sms_thread_var;

namespace corvane {

// The job's fixed waits; tests shorten them.
struct SendJobSettings
{
    // A submission (a message or a part) starts no sooner than this after the
    // previous one began; excluded, skipped and refused rows cost no wait.
    int paceMs = 2000;
    int pauseSecondMs = 1000;          // one second of a delayed-delivery pause (the job counts it; tests shorten it)
    double probeReadTimeoutSeconds = 1.0;
    double sendReadTimeoutSeconds = 5.0;
    // How long a phone that is not registered on a network is waited for
    // before the first message, and how often it is asked meanwhile.
    int registrationWaitMs = 30000;
    int registrationPollMs = 1000;
    int registrationSecondMs = 1000; // one second of the countdown shown meanwhile (tests shorten it)
    // The waits before the second and the third try of a part refused with a
    // temporary cause (the last one repeats for further tries).
    QList<int> retryWaitsMs = {10000, 30000};
    int reportListenMs = 1000; // while waiting for delivery reports, the phone is heard this often
};

// A row the phone or the network refused, with the phone's answer.
struct RefusedRow
{
    QString number;
    QString answer;
};

struct SendSummary
{
    enum class End {
        NotRun,     // another job was running
        Refused,    // a precondition failed, or the device could not be opened
        Cancelled,  // No to the blank-message question, or Cancel in the fill question
        Completed,  // every row reached
        Stopped,    // Stop was pressed
        Failed,     // the modem could not be initialised, or the line failed
    };
    End end = End::NotRun;
    QString message;        // the message that ended a Refused or Failed job
    int rowCount = 0;
    int processed = 0;      // rows reached, excluded and skipped ones included
    int sent = 0;           // confirmed by the phone for every part
    int excluded = 0;
    int skipped = 0;
    QList<RefusedRow> notSent;
    QList<RowResult> rows;  // one per row of the list, in order
    // One line per store that could not be written: which, how often, why.
    QStringList storeFailures;
};

class SendJob : private SubmissionObserver, private RowPartObserver, private PhonePreparationHost
{
public:
    SendJob(MFCSMS &modem, SendJobHost &host, const SendJobSettings &settings = {});
    ~SendJob() override;

    // Told of every row and part from the start of the rows on (not owned).
    void addRecorder(JobRecorder *recorder);
    // The run's stop and hold (not owned; the job's own, which nothing sets,
    // without). Stop ends the job before its next row, or its wait for
    // delivery reports once every row was reached; hold keeps it before its
    // next message until released. The modem object reads the same stop.
    void setStopFlags(const StopFlags *flags);

    // The worker thread's body: claims sms_thread_var (false at once, with
    // summary().end NotRun, when another job holds it), runs Send_SMS_Func and
    // releases the flag however it returns.
    bool Send_SMS_Thread();
    // The whole job; call it through Send_SMS_Thread.
    SendSummary Send_SMS_Func();

    SendSummary summary() const { return m_summary; }

    // True when every row's message is empty and the composer is empty too.
    static bool Blank_Msg_Chk(const QList<RecipientEntry> &rows, const QString &composerText);

    // The text of the completion message: "Message Sending Process Completed.",
    // how many rows went which way, and "number: answer" for the first 20
    // rows that were not sent.
    static QString completionText(const SendSummary &summary);

    // "Device Connection Error!", and when the row in hand had been handed to
    // the phone, that it was not confirmed and may have been sent (with how
    // many parts went out, for a long message).
    static QString lineFailureText(const RowResult &row);

private:
    enum class RowEnd { Sent, Passed, Refused, LineFailed, Stopped, Started };

    // Each returns false when the job ends there (summary already set).
    bool checkPreconditions();
    // A job above the window's size asks first; false on No.
    bool confirmLargeSend();
    // The job's submitter (the phone's or the gateway's), prepared, and the
    // job's delivery reports set up for it; false with the job failed when not.
    bool prepareSubmitter();
    std::unique_ptr<Submitter> gatewaySubmitter();
    PhoneSubmitterSettings phoneSubmitterSettings();
    bool preparePhoneReports();
    bool prepareGatewayReports();
    std::optional<QString> askSimPin(int triesLeft) override;
    void waitingForNetwork(int secondsLeft) override;
    // Says before the rows what text mode will do to their messages.
    void tellTextModeChanges();
    void sendRows();
    void sendEachRow();
    RowEnd sendRow(int index, bool seenBefore);
    RowEnd submitRow(int index, const QString &message);
    // A row the submitter has answered: its outcome, its records, its end.
    void finishRow(const FinishedRow &finished);
    RowEnd applyAnswer(int index, const SubmitAnswer &answer);
    void concludeRow(int index, RowEnd end);
    // Takes the next answer (waiting for it with wait); false when none was in.
    bool takeAnswer(bool wait);
    RecipientStatus priorStatus(int index) const;
    // Appends the sent record and the template the options ask for; the
    // reason when a store could not be written, else empty.
    QString recordSentMessage(const QString &number, const QString &message);
    // Hears delivery reports until every row has a final one, the wait is
    // over or stopped, then puts each sent row's delivery in its result.
    void waitForDeliveryReports();
    bool stopRequested() const override;
    // Matches what the tracker heard; the reports of no part of this job go
    // to the earlier jobs.
    void collectReports();
    // Earlier jobs' reports the phone stored while nobody held it.
    void readStoredReports();
    void applyLateReports(const QList<gsm::StatusReport> &reports);
    // Waits while the run is held; false when it was stopped meanwhile.
    bool holdWhileStopIsAsked();
    void pauseIfDue();
    void pause(int32_t lengthMs);
    bool waitUnlessStopped(int ms); // false when stopped meanwhile
    void setActivity(bool on);
    void fail(const QString &message);
    bool startRecorders();
    void endRecorders();
    bool partSubmitting(const SubmissionPart &part) override;
    void partAnswered(const SubmissionPart &part, const PartAnswer &answer) override;
    bool rowPartSubmitting(int row, const SubmissionPart &part) override;
    void rowPartAnswered(int row, const SubmissionPart &part, const PartAnswer &answer) override;
    CommitStep rowPartsCommit() override;
    void rowPartsNotCommitted(const QString &error) override;

    MFCSMS &m_modem;
    SendJobHost &m_host;
    SendJobSettings m_settings;
    SendSummary m_summary;

    // State of the job in hand.
    SendInputs m_in;
    QList<RecipientEntry> m_rows;
    QString m_countText;
    QString m_timeText;
    PauseSettings m_pause;
    ExclusionNumbers m_excluded;
    int32_t m_descriptor = -1;
    int32_t m_mode = 0;
    QString m_date;
    int m_sentInBatch = 0;
    QString m_currentNumber; // of the row being submitted, for the retry notice
    int m_sentRecordFailures = 0;
    int m_templateFailures = 0;
    QString m_sentRecordError;
    QString m_templateError;
    bool m_activityOn = false;
    bool m_error = false;
    bool m_stopped = false; // stopped before every row was reached
    StopFlags m_ownFlags;
    const StopFlags *m_flags = &m_ownFlags;
    std::unique_ptr<Submitter> m_submitter; // while the rows are sent
    std::unique_ptr<DeliveryTracker> m_delivery; // while a job that asked for reports, or that may hear an earlier one's, runs
    std::unique_ptr<GatewayDeliveryTracker> m_gatewayReports; // while a gateway job that asked for reports runs
    // Where this job hears its reports: the phone's tracker or the gateway's; null: nowhere.
    DeliveryReports *deliveryReports() const
    {
        return m_gatewayReports ? static_cast<DeliveryReports *>(m_gatewayReports.get()) : m_delivery.get();
    }
    std::unique_ptr<LateDeliveryReports> m_late; // while earlier jobs wait for reports
    QList<JobRecorder *> m_recorders;
    int m_currentRow = -1;
    // Rows started and not yet answered: what each was given, and their
    // numbers (identities), which a duplicate waits for.
    QHash<int, RowSubmission> m_started;
    QHash<QString, int> m_numbersInFlight;
    QHash<int, QString> m_identities; // of the rows reached and not yet concluded
    QSet<QString> m_earlierNumbers;
    bool m_ending = false; // an answer ended the job: no further row starts
    QString m_recordError; // why a recorder withheld a part
};

// True while a send job runs (a press of Send is then ignored).
bool sendJobRunning();

} // namespace corvane
