#pragma once
// The 27.005 commands of the message service and the phone's memories:
// AT+CSMS, AT+CPMS, AT+CNMI, AT+CMGL, AT+CMGR, AT+CMGD and AT+CNMA, over the
// messages and status reports the phone holds.

#include "virtualphone/AtRequest.h"
#include "virtualphone/MessageStorage.h"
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

    VirtualPhoneProfile m_profile;
    MessageStorage m_storage;
    int m_service = 0;
    // AT+CPMS: read and delete, write and send, receive.
    QString m_readMemory = QStringLiteral("SM");
    QString m_writeMemory = QStringLiteral("SM");
    QString m_receiveMemory = QStringLiteral("SM");
    QList<int> m_indications {0, 0, 0, 0, 0}; // AT+CNMI: mode, mt, bm, ds, bfr
    QList<QList<int>> m_offeredIndications;   // what AT+CNMI=? lists, per parameter
    bool m_acknowledgementDue = false;        // a message or report went straight to the client under service 1
};

} // namespace corvane
