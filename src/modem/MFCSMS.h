#pragma once
// The modem command object: device discovery, the probe descriptor, the
// exchange line and every AT dialogue of the application. It knows nothing of
// windows: what it hands to a window goes through the small sink interfaces
// below, which the caller implements.

#include "gsm/NationalLanguage.h"
#include "gsm/StatusReport.h"
#include "modem/AtResponseParser.h"
#include "modem/SimAndNetwork.h"

#include <QByteArray>
#include <QHash>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <termios.h>

class ExchangeLine;

namespace corvane {

// Receives every openable device the search finds, in search order.
class ModemSearchSink
{
public:
    virtual ~ModemSearchSink() = default;
    virtual void Insert_port_in_List(const QString &path) = 0;
};

enum class PhoneDetail { Manufacturer, Model, Imei, Imsi, Battery, Signal, Operator, Revision, ServiceCentre, SimCard };

// Receives each display text of the phone queries; called on the querying thread.
class PhoneDetailSink
{
public:
    virtual ~PhoneDetailSink() = default;
    virtual void showPhoneDetail(PhoneDetail field, const QString &text) = 0;
};

// How the last submission ended (the senders keep their boolean beside it).
enum class SubmitOutcome {
    Sent,        // every part: prompt before the data, +CMGS and OK after it
    Rejected,    // the phone answered, but with ERROR / +CMS ERROR / no prompt; or
                 // the text cannot go as it is (nothing was written for it)
    LineFailure, // a write failed or nothing came back before the message was handed over
    Unconfirmed, // handed to the phone (Ctrl-Z written), but no answer came: it may have been sent
};

// One part of a submission: part of parts (1 of 1 for a message that fits one SMS).
struct SubmissionPart
{
    int part = 1;
    int parts = 1;
    int reference = -1; // the concatenation reference the parts carry (PDU mode); -1 for separate SMS
    bool unicode = false; // the coding the parts go in: UCS2, else 7-bit (with language tables, not
                          // always the one asked for)
};

// How one try of a part ended.
struct PartAnswer
{
    SubmitOutcome outcome = SubmitOutcome::Sent;
    QString answer;         // the phone's final line, or why nothing came; empty when sent
    int messageReference = -1; // the TP-MR of "+CMGS: n"; -1 when none came
};

// Told of every part of every submission, on the submitting thread. A sender
// that must not lose track of what went (a job journal) records the intent
// durably inside partSubmitting, before any byte of the part reaches the phone.
class SubmissionObserver
{
public:
    virtual ~SubmissionObserver() = default;
    // False withholds the part: nothing of it is written, and the submission
    // ends Rejected with the answer "withheld".
    virtual bool partSubmitting(const SubmissionPart &part) = 0;
    virtual void partAnswered(const SubmissionPart &part, const PartAnswer &answer) = 0;
};

// Which parts the next submission sends, to complete a message of which
// some parts went before. The text and its coding must be those of the
// first time: the parts are cut from it the same way.
struct PartSelection
{
    QList<int> parts;   // 1-based, ascending; empty: every part
    int reference = -1; // the concatenation reference to carry (PDU mode); -1: a new one
    int partCount = 0;  // the count the message was cut into; a text cut otherwise is refused. 0: any
};

// A part refused with a temporary cause (ErrorCauses.h) is tried again, up to
// retries more times, after waitsMs (the last wait repeats).
struct RetryPolicy
{
    int retries = 0;
    QList<int> waitsMs = {10000, 30000};
};

// Told before the wait for another try of a refused part: try nextTry of tries, waitMs from now.
using RetryNotice =
    std::function<void(const SubmissionPart &part, int nextTry, int tries, int waitMs, const QString &refusal)>;

// Extra device paths (colon-separated) that discovery lists beside the serial ports.
inline constexpr const char *kExtraDevicesVariable = "CORVANE_EXTRA_DEVICES";

// Adds a device path that discovery lists (the demo phone); empty removes it.
void setDemoDevicePath(const QString &path);
QString demoDevicePath();

} // namespace corvane

// The int32_t fileDescriptor argument of the AT exchange, submission and
// query operations is not used: they all talk over the exchange line (port()),
// and callers pass any value. Only the probe descriptor operations
// (OpenSerialPort, CloseSerialPort) work on a real descriptor.
class MFCSMS
{
public:
    MFCSMS();
    ~MFCSMS();
    MFCSMS(const MFCSMS &) = delete;
    MFCSMS &operator=(const MFCSMS &) = delete;

    // Discovery. The "iterator" is the sorted list of candidate device paths.
    int FindModems(QStringList *matchingServices);
    int GetModemPath(QStringList &matchingServices, QByteArray &bsdPath, int maxPathSize,
                     corvane::ModemSearchSink *sink);

    // Probe descriptor.
    int OpenSerialPort(const QByteArray &bsdPath);
    void CloseSerialPort(int32_t fileDescriptor);

    // Exchange line. port() is null when there is none; setPort takes ownership
    // (null closes and forgets the current line).
    void initPort(const QString &path);
    ExchangeLine *port() const;
    void setPort(ExchangeLine *line);
    bool isPortOpen() const;
    void setReadTimeout(double seconds); // applies to the current line
    void closePort();                    // close the line (when open) and forget it

    static QByteArray NString_To_Command_Char(const QString &text);

    QString m_sLastResponse() const;
    void setM_sLastResponse(const QString &text);

    // The answer after the end of a message is awaited this long for its final
    // result code (milliseconds; 60 s by default, tests shorten it).
    void setSubmissionAnswerTimeout(int milliseconds);
    int submissionAnswerTimeout() const;

    // A phone that keeps sending unsolicited lines is never quiet: pending
    // input is dropped for at most this long before a resynchronising probe
    // (milliseconds; 2 s by default, tests shorten it).
    void setLongestDrain(int milliseconds) { m_longestDrainMs = qMax(0, milliseconds); }
    // ... and the drop ends once the line has been quiet this long, or the
    // read timeout when that is shorter (milliseconds; 0.5 s by default,
    // tests shorten it).
    void setDrainQuiet(int milliseconds) { m_drainQuietMs = qMax(0, milliseconds); }

    // The first answer of a line just opened is awaited this long: many USB
    // modems take 2-3 s then (milliseconds; 4 s by default).
    void setStartupTimeout(int milliseconds);
    int startupTimeout() const;

    // Lines the phone sends on its own go to these (and to the debug log),
    // never into an answer. The listener must outlive its registration.
    void addUnsolicitedListener(corvane::UnsolicitedListener *listener);
    void removeUnsolicitedListener(corvane::UnsolicitedListener *listener);

    // The stop request of the run that uses this object (not owned; null: the
    // waits below run to their end). Read afresh before every wait step; a
    // long message already begun is sent to its end, as a phone cannot show a
    // concatenation with parts missing.
    void setStopFlag(const std::atomic<bool> *stop);
    bool stopRequested() const { return m_stop && m_stop->load(); }

    // The pace of submissions: a part or a message starts no sooner than
    // this long after the previous one began (milliseconds; 2 s by default).
    void setSendPace(int milliseconds);
    int sendPace() const;
    // Waits until the pace allows the next submission; with stoppable, a stop
    // request ends the wait early and it returns false.
    bool waitForSendPace(bool stoppable);

    // AT exchange and initialisation.
    bool Write_Command(int32_t fileDescriptor, const QByteArray &command_str);
    bool Read_Command(int32_t fileDescriptor, const QByteArray &response_str);
    bool Check_Connection(int32_t fileDescriptor);
    int32_t PDU_or_Text_SMS(int32_t fileDescriptor);
    bool Prepare_Modem_For_PDU_SMS(int32_t fileDescriptor);
    bool Prepare_Modem_For_Text_SMS(int32_t fileDescriptor);

    // Submission. True only when the phone confirmed every part; a stop request
    // never cuts a long message. lastSubmitOutcome() tells the kind of failure.
    bool Send_PDU_SMS(int32_t fileDescriptor, const QString &number, const QString &message,
                      const QString &smsc_num, bool flash_sms, bool unicode_sms);
    bool Send_Text_SMS(int32_t fileDescriptor, const QString &number, const QString &message,
                       const QString &smsc_num, bool flash_sms, bool unicode_sms);
    corvane::SubmitOutcome lastSubmitOutcome() const;
    // The phone's final line for a refused submission ("+CMS ERROR: 500"),
    // "no prompt" when AT+CMGS got neither prompt nor answer, "no answer"
    // when nothing came, or why the text could not go.
    QString lastSubmitAnswer() const;
    // The parts of the last message, and how many of them the phone confirmed.
    int lastSubmitParts() const;
    int lastSubmitPartsConfirmed() const;

    // The national language whose tables 7-bit PDUs may use (None at first):
    // each message goes in the tables that carry it best (the default ones
    // where they do). Text mode has no header to name them and never uses them.
    void setLanguageTables(corvane::gsm::NationalLanguage language);
    corvane::gsm::NationalLanguage languageTables() const;

    // What text mode will do to these messages on this phone, told before a
    // send: a long message goes as separate SMS that the recipient's phone
    // does not join, and on a phone that reads 7-bit text line by line (no
    // UCS2 or HEX set to carry it) a CR LF arrives as one CR. Asks the phone
    // for its character sets only when a message has a CR LF.
    struct TextModeForecast
    {
        int longMessages = 0;  // messages of more than one SMS
        int fewestPieces = 0;  // the SMS of the shortest and the longest of them
        int mostPieces = 0;
        bool lineEndsChange = false;
        bool tablesUnused = false; // a message needs the language tables, which text mode cannot name
    };
    TextModeForecast forecastTextMode(const QList<QPair<QString, QString>> &numbersAndMessages,
                                      const QString &smsc_num, bool flash_sms, bool unicode_sms);
    // The pieces text mode sends a message in, each a separate SMS; 7-bit
    // pieces are the text as it is sent (delivered7BitText).
    static QStringList textModePieces(const QString &number, const QString &message, const QString &smsc_num,
                                      bool flash_sms, bool unicode_sms);
    // Every message from now on asks the service centre for a delivery
    // report (TP-SRR: in the PDU's first octet, or AT+CSMP's in text mode).
    void setStatusReportRequest(bool on) { m_statusReportRequest = on; }
    bool statusReportRequest() const { return m_statusReportRequest; }

    // The observer of every part from now on (not owned; null: none).
    void setSubmissionObserver(corvane::SubmissionObserver *observer);
    // The parts the next Send_PDU_SMS or Send_Text_SMS sends; it applies to
    // that one submission only.
    void selectParts(const corvane::PartSelection &selection);

    // Tries again after a temporary refusal; the wait ends early on a stop
    // request. Each try goes past the observer, with the part's reference.
    void setRetryPolicy(const corvane::RetryPolicy &policy);
    void setRetryNotice(corvane::RetryNotice notice);
    // The refusal of the last submission left it unknown whether the
    // network took the message (+CMS ERROR 332): lastSubmitOutcome() is
    // Unconfirmed, though the phone is still in step.
    bool lastSubmitAmbiguous() const;
    // The concatenation reference of the last message's parts; -1 for one
    // SMS or separate SMS.
    int lastSubmitReference() const;

    // The SIM before the first message: its state, with the PIN tries left
    // where the phone tells them (AT+CMEE=1, AT+CPIN?, AT+CPINR).
    corvane::SimStatus simStatus();
    // Gives the PIN (4 to 8 digits; nothing else is ever written). The PIN
    // is masked in the log and forgotten afterwards; false with the phone's
    // answer in lastSubmitAnswer() when it was refused.
    bool enterPin(const QString &pin);
    // AT+CREG? and, unless that says registered, AT+CEREG?.
    corvane::Registration networkRegistration();

    // TP-MR of each part of the last submission the phone confirmed, in the
    // order they went (-1 for a part it gave none for).
    QList<int> lastSubmitMessageReferences() const;

    // Delivery reports. Routes the reports the phone receives to the line
    // for a job that waits for them (AT+CNMI=? and AT+CNMI?): 1 "+CDS", 2
    // "+CDSI", 0 when the phone offers neither or refuses.
    int routeDeliveryReports();
    // Leaves the routing so that reports coming later are stored by the
    // phone, not routed to a line nobody reads; once per routeDeliveryReports.
    void leaveDeliveryReportRouting();
    // One AT, to hear what the phone sent meanwhile (the listeners get it).
    bool listenForReports();
    // The report stored at memory:index (what "+CDSI" named), read with that
    // storage selected and the previous one put back, then deleted; a report
    // announced in "SM" and missing there is looked for in "SR".
    std::optional<corvane::gsm::StatusReport> takeStoredReport(const QByteArray &memory, int index);
    // Every report stored in "SR", each deleted once read.
    QList<corvane::gsm::StatusReport> takeAllStoredReports();

    bool Check_Msg_Sending_Supported(int32_t fileDescriptor);
    bool More_SMS_Comnd(int32_t fileDescriptor);

    // Phone identity and status queries; each display text goes to sink.
    bool Read_Ph_Values(int32_t fileDescriptor, corvane::PhoneDetailSink *sink);

private:
    enum class AnswerKind {
        Command,    // ends on a final result code
        Prompt,     // ends on a final result code or the AT+CMGS prompt
        Submission, // the answer to the end of a message: +CMGS and OK, or an error
        Probe,      // the resynchronising probe: its own information line, then OK
    };
    struct Answer
    {
        corvane::AtReply reply;
        bool complete = false;
        bool arrived = false;
    };

    bool writeBytes(const QByteArray &bytes);
    // echo: the data just written, whose echo a Submission answer passes over;
    // limitMs: the deadline, when not the line's read timeout.
    Answer readAnswer(AnswerKind kind, const QByteArray &echo = QByteArray(), int limitMs = -1);
    void resynchroniseIfNeeded();
    // ESC, drain, and the probe: true when the phone answered the probe.
    bool resynchronise();
    void hearUnsolicited(const QList<corvane::UnsolicitedLine> &lines);
    void logLateLines(const QList<QByteArray> &lines);
    void dropPending(const QByteArray &bytes);
    // text with the PIN in hand replaced, for the log and the last answer.
    QString masked(const QString &text) const;
    bool readOk();
    // The command's information lines; *ok when it ended in OK.
    QList<QByteArray> ask(const QByteArray &command, bool *ok);
    bool selectReadingStorage(const QByteArray &memory, QByteArray *previous);
    void restoreReadingStorage(const QByteArray &memory, const QByteArray &previous);

    corvane::SubmitOutcome submit(const QByteArray &announcement, const QByteArray &data);
    corvane::SubmitOutcome submitPdu(const QString &pdu);
    corvane::SubmitOutcome submitText(const QString &number, const QByteArray &data, const QString &characterSet);
    corvane::SubmitOutcome finishSubmission(const QByteArray &data);
    // "AT+CSMP=17,255,0,<dcs>", 49 in place of 17 when reports are asked for.
    QByteArray textParameters(int codingScheme) const;
    // One part through the observer: told before, send() does the dialogue, told after.
    corvane::SubmitOutcome submitPart(const corvane::SubmissionPart &part,
                                      const std::function<corvane::SubmitOutcome()> &send);
    bool partWanted(int part) const;
    void beginSubmission();
    bool waitForRetry(int milliseconds); // false when Stop ended the wait
    bool finish(corvane::SubmitOutcome outcome, const QString &reason = QString());
    corvane::SubmitOutcome sendSevenBitText(const QString &number, const QString &message, const QString &smsc_num,
                                            bool flash_sms);
    corvane::SubmitOutcome sendUcs2Text(const QString &number, const QString &message, const QString &smsc_num,
                                        bool flash_sms);
    QStringList offeredCharacterSets();
    bool useCharacterSet(const QString &wanted, QString *previousSet);
    void restoreCharacterSet(const QString &previousSet);

    // writeLock and readLock are never taken: one object serves one dialogue
    // at a time, and its callers keep to that. closeLock guards CloseSerialPort.
    QMutex writeLock;
    QMutex readLock;
    QMutex closeLock;
    // Terminal settings saved when a probe descriptor opens, written back when
    // it closes: one record per descriptor, so lines opened together, by this
    // object or by another, each get their own back. Guarded by closeLock.
    QHash<int, termios> gOriginalTTYAttrs;
    std::unique_ptr<ExchangeLine> m_port;
    mutable QMutex m_responseMutex;
    QString m_lastResponse;
    int m_submissionAnswerTimeoutMs = 60000;
    int m_longestDrainMs = 2000;
    int m_drainQuietMs = 500;
    int m_startupTimeoutMs = 4000;
    corvane::AtCommandContext m_context; // the command whose answer the next read awaits
    QByteArray m_carry;                  // read after the last answer: the start of what follows
    QByteArray m_secret;                 // the PIN while it is on the line: never logged
    corvane::RetryPolicy m_retryPolicy;
    corvane::RetryNotice m_retryNotice;
    corvane::AtErrorKind m_lastErrorKind = corvane::AtErrorKind::None; // of the last refusal's final line
    int m_lastErrorCode = -1;
    bool m_lastAmbiguous = false;
    QList<corvane::UnsolicitedListener *> m_listeners;
    int m_sendPaceMs = 2000;
    const std::atomic<bool> *m_stop = nullptr;
    QElapsedTimer m_lastSubmissionStart;
    bool m_needsResync = false;
    int m_failedResyncs = 0;
    bool m_resynchronising = false;
    corvane::SubmitOutcome m_lastOutcome = corvane::SubmitOutcome::Sent;
    QString m_lastAnswer;
    int m_lastParts = 0;
    int m_lastPartsConfirmed = 0;
    bool m_statusReportRequest = false;
    bool m_refusesUnicodeText = false; // this phone refused UCS2 in text mode since the line opened
    corvane::gsm::NationalLanguage m_languageTables = corvane::gsm::NationalLanguage::None;
    int m_lastReference = -1;
    int m_lastMessageReference = -1; // TP-MR of the part just answered
    QList<int> m_lastMessageReferences; // of each part of the last submission the phone confirmed
    QByteArray m_reportRoutingOnLeaving; // the AT+CNMI that stores reports once the job is over
    corvane::SubmissionObserver *m_observer = nullptr;
    corvane::PartSelection m_selection; // of the submission in hand
    corvane::PartSelection m_nextSelection;
};
