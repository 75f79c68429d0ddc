#pragma once
// What the network hands a phone, encoded as the phone lists it in PDU mode
// (service-centre field, then the TPDU, in upper-case hexadecimal):
// SMS-DELIVER (a received message) and SMS-STATUS-REPORT (a delivery
// report). A virtual phone stores them; a reader's tests start from them.
// Pure functions, safe on any thread.

#include <QDateTime>
#include <QList>
#include <QString>

namespace corvane::gsm {

struct DeliverFields
{
    QString serviceCentre;  // "+" for an international number; empty gives the field 00
    QString sender;         // digits, "+" for an international number
    QString text;           // one message: 160 septets in 7-bit, 70 units in UCS2
    QDateTime timestamp;    // the service centre's time stamp
};

struct StatusReportFields
{
    QString serviceCentre;
    int reference = 0;      // TP-MR of the submission it reports on
    QString recipient;      // TP-RA, as the submission addressed it
    QDateTime submitted;    // TP-SCTS: when the centre took the message
    QDateTime discharged;   // TP-DT: when it was delivered or given up
    int status = 0;         // TP-ST: 0x00 delivered; see 23.040 for the others
};

// 7-bit when every character is in the default alphabet or its extension, else UCS2.
QString encodeDeliverPdu(const DeliverFields &fields);
QString encodeStatusReportPdu(const StatusReportFields &fields);

// True when the text is all default alphabet (with its extension table).
bool inDefaultAlphabet(const QString &text);
// The text's septets, the escape before each extension character; characters
// outside the alphabet are left out.
QList<int> defaultAlphabetSeptets(const QString &text);

// A time stamp as text mode writes it, "yy/MM/dd,hh:mm:ss+zz" (zz in quarter hours).
QString textModeTimestamp(const QDateTime &when);

} // namespace corvane::gsm
