#pragma once
// The 27.005 commands of the message service and the phone's memories:
// AT+CSMS, AT+CPMS, AT+CNMI, AT+CMGL, AT+CMGR, AT+CMGD and AT+CNMA, over the
// messages and status reports the phone holds.

#include "virtualphone/AtRequest.h"
#include "virtualphone/MessageStorage.h"
#include "virtualphone/ReportSchedule.h"
#include "virtualphone/VirtualPhoneProfile.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace corvane {

// How the phone writes messages at the moment (AT+CMGF, AT+CSCS).
struct MessageMode
{
    bool text = false;
    QString characterSet;
};

class MessageStoreCommands
{
public:
    explicit MessageStoreCommands(const VirtualPhoneProfile &profile);

    // The answer to one of these commands; nullopt for any other command.
    std::optional<QByteArray> execute(const QByteArray &name, const AtRequest &request, const MessageMode &mode);

    // The phone's clock, in milliseconds since it started.
    void advanceTo(qint64 nowMs) { m_nowMs = nowMs; }
    // Reports wait while a "+CDS" under service 1 is not yet acknowledged:
    // until when, at most; nullopt when they can go.
    std::optional<qint64> reportsHeldUntil() const;
    // A report the network delivers now, routed as AT+CNMI's <ds> says: the
    // unsolicited line for the client, empty when none goes.
    QByteArray deliverReport(const DueReport &report, const MessageMode &mode);

private:
    QByteArray messageService(const AtRequest &request);
    QByteArray preferredStorage(const AtRequest &request);
    QByteArray newMessageIndications(const AtRequest &request);
    QByteArray listMessages(const AtRequest &request, const MessageMode &mode);
    QByteArray readMessage(const AtRequest &request, const MessageMode &mode);
    QByteArray deleteMessages(const AtRequest &request, const MessageMode &mode);
    QByteArray acknowledge(const AtRequest &request, const MessageMode &mode);

    // The answer lines of one stored entry: the +CMGL or +CMGR line, then its PDU or text.
    QList<QByteArray> entryLines(const QByteArray &prefix, const StoredMessage &message,
                                 const MessageMode &mode) const;
    QByteArray storageCounts() const;
    // An acknowledgement missed turns routing off (<mt> and <ds> 0), as 27.005 has it.
    void expireAcknowledgement();
    StoredMessage reportEntry(const QString &serviceCentre, int reference, const QString &recipient,
                              const QDateTime &submitted, const QDateTime &discharged, int status) const;

    VirtualPhoneProfile m_profile;
    QString m_serviceCentre; // the phone's own, for what the network sends it
    MessageStorage m_storage;
    int m_service = 0;
    // AT+CPMS: read and delete, write and send, receive.
    QString m_readMemory = QStringLiteral("SM");
    QString m_writeMemory = QStringLiteral("SM");
    QString m_receiveMemory = QStringLiteral("SM");
    QList<int> m_indications {0, 0, 0, 0, 0}; // AT+CNMI: mode, mt, bm, ds, bfr
    QList<QList<int>> m_offeredIndications;   // what AT+CNMI=? lists, per parameter
    bool m_acknowledgementDue = false;        // a report went straight to the client under service 1
    qint64 m_acknowledgeByMs = 0;
    qint64 m_nowMs = 0;
};

} // namespace corvane
