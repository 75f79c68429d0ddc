#pragma once
// SMS-STATUS-REPORT, the delivery report a service centre sends back for a
// submission that asked for one (TP-SRR): read from the PDU a phone hands
// over (+CDS, or +CMGR of a stored report) or from its text-mode form.
// Pure functions, safe on any thread.

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane::gsm {

// What TP-ST says of the message, in the standard's four categories (the
// first split in two).
enum class DeliveryState {
    Delivered,      // 0x00: the recipient's phone has it
    Completed,      // 0x01-0x1F: the centre is done with it, but cannot confirm delivery
    StillTrying,    // 0x20-0x3F: a temporary error; the centre tries again
    PermanentError, // 0x40-0x5F: the centre gave up
    TemporaryError, // 0x60-0x7F: a temporary error the centre no longer tries
};

// Reserved values (0x80-0xFF) count as "service rejected", a temporary error
// no longer tried: a status the program cannot read is no proof of delivery.
DeliveryState deliveryState(int status);
// False only while the centre still tries: a later report will follow.
bool isFinal(DeliveryState state);
// What the status means, in words: "validity period expired (0x46)".
QString statusReason(int status);

struct StatusReport
{
    QString serviceCentre;     // empty when the PDU carried none, or the field 00
    int firstOctet = 0x06;
    int messageReference = 0;  // TP-MR of the submission it reports on, 0-255
    QString recipient;         // TP-RA, "+" for an international number
    QDateTime submitted;       // TP-SCTS: when the centre took the message, with its offset
    QDateTime discharged;      // TP-DT: when it was delivered, or the status last changed
    int status = 0;            // TP-ST
    bool ofCommand = false;    // TP-SRQ: it reports on an SMS-COMMAND, not on a submission

    DeliveryState state() const { return deliveryState(status); }
};

// hex: the PDU as the phone lists it. tpduLength: the length the phone
// announced with it ("+CDS: 25"), which tells whether the service-centre
// field leads (some phones leave it out); -1 when not known, and then the
// field is expected. std::nullopt, and *error when asked, for what is no
// status report or ends early.
std::optional<StatusReport> decodeStatusReportPdu(QStringView hex, int tpduLength = -1, QString *error = nullptr);

// The text-mode form: "+CDS: <fo>,<mr>,[<ra>],[<tora>],<scts>,<dt>,<st>", or
// the same fields after "+CMGR: <stat>," or "+CMGL: <index>,<stat>," of a
// stored report.
std::optional<StatusReport> parseTextStatusReport(QByteArrayView line, QString *error = nullptr);

} // namespace corvane::gsm
