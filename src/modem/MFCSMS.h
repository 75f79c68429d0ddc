#pragma once
// The modem command object: device discovery, the probe descriptor, the
// exchange line and every AT dialogue of the application. It knows nothing of
// windows: what it hands to a window goes through the small sink interfaces
// below, which the caller implements.

#include "modem/AtResponseParser.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>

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

enum class PhoneDetail { Manufacturer, Model, Imei, Imsi, Battery, Signal, Operator, Revision, ServiceCentre };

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

// Extra device paths (colon-separated) that discovery lists beside the serial ports.
inline constexpr const char *kExtraDevicesVariable = "CORVANE_EXTRA_DEVICES";

// Adds a device path that discovery lists (the demo phone); empty removes it.
void setDemoDevicePath(const QString &path);
QString demoDevicePath();

} // namespace corvane

// Set by Stop, read afresh before every row. A long message already begun is
// sent to its end: a phone cannot show a concatenation with parts missing.
extern std::atomic<bool> Stop_SMS_Sending_Now;

namespace corvane {
// Set while the user is asked whether to stop: the job holds before its next
// message until the answer comes (the message in hand finishes).
extern std::atomic<bool> stopQuestionOpen;
} // namespace corvane

// Terminal settings saved when the probe descriptor opens, written back when it closes.
extern struct termios gOriginalTTYAttrs;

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

    bool Check_Msg_Sending_Supported(int32_t fileDescriptor);
    bool More_SMS_Comnd(int32_t fileDescriptor);

    // Phone identity and status queries; each display text goes to sink.
    bool Read_Ph_Values(int32_t fileDescriptor, corvane::PhoneDetailSink *sink);

private:
    enum class AnswerKind {
        Command,    // ends on a final result code
        Prompt,     // ends on a final result code or the AT+CMGS prompt
        Submission, // the answer to the end of a message: +CMGS and OK, or an error
    };
    struct Answer
    {
        corvane::AtReply reply;
        bool complete = false;
        bool arrived = false;
    };

    bool writeBytes(const QByteArray &bytes);
    // echo: the data just written, whose echo a Submission answer passes over.
    Answer readAnswer(AnswerKind kind, const QByteArray &echo = QByteArray());
    void resynchroniseIfNeeded();
    bool readOk();

    corvane::SubmitOutcome submit(const QByteArray &announcement, const QByteArray &data);
    corvane::SubmitOutcome submitPdu(const QString &pdu);
    corvane::SubmitOutcome submitText(const QString &number, const QByteArray &data, const QString &characterSet);
    corvane::SubmitOutcome finishSubmission(const QByteArray &data);
    void beginSubmission();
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
    std::unique_ptr<ExchangeLine> m_port;
    mutable QMutex m_responseMutex;
    QString m_lastResponse;
    int m_submissionAnswerTimeoutMs = 60000;
    int m_sendPaceMs = 2000;
    QElapsedTimer m_lastSubmissionStart;
    bool m_needsResync = false;
    int m_failedResyncs = 0;
    bool m_resynchronising = false;
    corvane::SubmitOutcome m_lastOutcome = corvane::SubmitOutcome::Sent;
    QString m_lastAnswer;
    int m_lastParts = 0;
    int m_lastPartsConfirmed = 0;
};
