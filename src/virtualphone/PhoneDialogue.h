#pragma once
// The AT dialogue of a phone (3GPP TS 27.005 / 27.007), as a pure function of
// the bytes received and the time it is told: no descriptor, no thread, no
// clock of its own. The caller writes each output after its delay, closes the
// line when told to hang up, and writes the delivery reports that fall due.

#include "virtualphone/ExchangeInjections.h"
#include "virtualphone/AtRequest.h"
#include "virtualphone/MessageRecorder.h"
#include "virtualphone/MessageStoreCommands.h"
#include "virtualphone/PhoneStatusCommands.h"
#include "virtualphone/ReportSchedule.h"
#include "virtualphone/VirtualPhoneProfile.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace corvane {

struct PhoneOutput
{
    QByteArray bytes;
    int delayMs = 0;     // wait this long before writing the bytes
    bool hangUp = false; // close the line after the bytes (which are then empty)
};

class PhoneDialogue
{
public:
    PhoneDialogue(const VirtualPhoneProfile &profile, MessageRecorder &recorder);

    QList<PhoneOutput> receive(const QByteArray &bytes);

    // No command line or message text is half received: an unsolicited line
    // written now cannot land inside an answer.
    bool isIdle() const;
    QByteArray nextUnsolicited();

    // The phone's clock, in milliseconds since it started; the caller moves it on.
    void advanceTo(qint64 nowMs);
    // When the next delivery report falls due, if one is owed.
    std::optional<qint64> nextReportDueMs() const;
    // The unsolicited lines of the reports due by now, each stored or written
    // as the client's routing says. Called while idle.
    QByteArray deliverDueReports();

    // The client closed the line: what it had half sent is dropped; the
    // phone's settings stay as they were.
    void dropLine();

private:
    enum class State { Command, PduData, TextData };

    void receiveCommandByte(char c, QList<PhoneOutput> &out);
    void receiveDataByte(char c, QList<PhoneOutput> &out);
    // withInjections: the profile's lines go at their points of this answer.
    void answer(QList<PhoneOutput> &out, const QByteArray &bytes, int extraDelayMs = 0, bool withInjections = true);
    void flushEcho(QList<PhoneOutput> &out);

    QByteArray execute(const QByteArray &line);
    using Request = AtRequest;
    QByteArray executeExtended(const QByteArray &name, const QByteArray &suffix, const QByteArray &argument);
    QByteArray messageFormat(const Request &request);
    QByteArray moreMessages(const Request &request);
    QByteArray serviceCentreAddress(const Request &request);
    QByteArray textModeParameters(const Request &request);
    QByteArray characterSet(const Request &request);
    QByteArray startSubmission(const QByteArray &argument);
    void finishSubmission(QList<PhoneOutput> &out);
    bool decodeTextData(ReceivedMessage *message) const;
    std::optional<QString> textDestination(const QString &quoted) const;
    bool decodePduData(ReceivedMessage *message) const;

    VirtualPhoneProfile m_profile;
    MessageRecorder &m_recorder;
    ExchangeInjections m_injections;
    PhoneStatusCommands m_status;
    MessageStoreCommands m_store;
    ReportSchedule m_reports;
    qint64 m_nowMs = 0;

    State m_state = State::Command;
    bool m_echo;
    bool m_textMode = false;
    bool m_afterCr = false;
    bool m_silent = false;
    QByteArray m_line;
    QByteArray m_echoPending;
    QByteArray m_data;
    bool m_dataOverflow = false;

    int m_announcedOctets = 0;
    QString m_textDestination;
    QString m_serviceCentre;
    QString m_characterSet;
    int m_firstOctet = 17;
    int m_validity = 167;
    int m_protocolId = 0;
    int m_dcs = 0;
    int m_moreMessages = 0;
    int m_submissionOrder = 0;
    int m_messagesEnded = 0; // every message end, refused or not
    int m_promptOrder = 0;
    int m_accepted = 0;
    int m_messageReference = 0;
    int m_unsolicitedIndex = 0;
};

} // namespace corvane
