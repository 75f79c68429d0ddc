#pragma once
// Reads SMS-SUBMIT PDUs back, as a network and a receiving handset would:
// the service-centre field, the TPDU fields, a concatenation header and the
// user data (7-bit with the standard extension table, or UCS2).

#include "gsm/NationalLanguage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace corvane::gsm {

struct DecodedSubmit {
    QString smsc;            // service-centre number ("+" for type 0x91), empty when the field is 00
    QString destination;     // "+" prefix for type 0x91
    int firstOctet = 0;
    int protocolId = 0;
    int dcs = 0;
    bool ucs2 = false;       // DCS says UCS2
    bool flash = false;      // message class 0
    int userDataLength = 0;  // as written
    bool concatenated = false;
    int concatReference = 0; // 8- or 16-bit reference from IE 0x00 / 0x08
    int concatTotal = 0;
    int concatSequence = 0;
    ShiftTables tables;      // national tables named in the header (elements 0x25, 0x24)
    QString text;            // decoded user data (7-bit in its tables, or UCS2)
};

// hex is the whole text written after the AT+CMGS prompt (service-centre field + TPDU).
// Returns std::nullopt (and an error text when errorOut != nullptr) for bad hex,
// a wrong length, or a non-SUBMIT PDU.
std::optional<DecodedSubmit> decodeSubmitPdu(const QString &hex, QString *errorOut = nullptr);

// Joins concatenated parts by (destination, reference, total) as a receiving
// handset does. A part sent again replaces the earlier copy; a part whose
// sequence is outside 1..total is ignored.
class Reassembler
{
public:
    struct Message {
        QString destination;
        bool concatenated = false;
        int reference = 0;
        QString text;                // the parts' texts joined in sequence order
        QList<DecodedSubmit> parts;  // in sequence order
    };

    // Returns the whole message when this submission completes one: at once
    // for a message without a concatenation header, otherwise when the last
    // missing part arrives.
    std::optional<Message> add(const DecodedSubmit &submit);
    // Messages of which some parts have arrived but not all.
    int pendingCount() const { return int(m_pending.size()); }
    void clear() { m_pending.clear(); }

private:
    struct Key {
        QString destination;
        int reference = 0;
        int total = 0;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.destination, key.reference, key.total);
        }
    };
    QHash<Key, QList<std::optional<DecodedSubmit>>> m_pending;
};

} // namespace corvane::gsm
