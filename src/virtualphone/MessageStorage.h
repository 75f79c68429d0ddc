#pragma once
// The phone's message memories: "SM" (the SIM), "ME" (the phone) and "SR"
// (status reports), each a row of numbered slots from 1.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

struct StoredMessage
{
    bool report = false;    // an SMS-STATUS-REPORT; else a received SMS-DELIVER
    bool read = false;      // "REC READ"; listing or reading an unread one marks it read
    QString pdu;            // as AT+CMGL and AT+CMGR give it in PDU mode
    // What text mode shows:
    QString address;        // the sender of a message, the recipient a report is about
    QDateTime timestamp;    // the service centre's time stamp
    QString text;           // a message's text
    bool ucs2 = false;      // a message sent in UCS2
    int reference = 0;      // a report's TP-MR
    QDateTime discharged;   // a report's TP-DT
    int status = 0;         // a report's TP-ST
};

class MessageStorage
{
public:
    explicit MessageStorage(int slotsPerMemory);

    static const QStringList &memoryNames(); // "SM", "ME", "SR"
    static bool isMemory(const QString &name);
    int capacity() const { return m_slots; }

    // The index the message went to; nullopt when the memory is full.
    std::optional<int> store(const QString &memory, const StoredMessage &message);
    StoredMessage *at(const QString &memory, int index); // null for an empty slot
    void remove(const QString &memory, int index);
    int used(const QString &memory) const;
    QList<int> indexes(const QString &memory) const; // the filled slots, in order

private:
    int m_slots;
    QHash<QString, QList<std::optional<StoredMessage>>> m_memories;
};

} // namespace corvane
