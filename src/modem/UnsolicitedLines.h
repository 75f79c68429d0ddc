#pragma once
// Lines a phone sends on its own: a call (RING, NO CARRIER), a new message or
// a delivery report (+CMTI, +CMT, +CDS, +CDSI), a network change (+CREG,
// +CEREG, +CIEV), vendor lines (^BOOT, ^RSSI) and noise. None of them is ever
// the answer to a command; each goes to the listeners of the modem object.

#include <QByteArray>
#include <QByteArrayView>

namespace corvane {

struct UnsolicitedLine
{
    QByteArray line;   // as received, trimmed
    QByteArray second; // the line that belongs to it: the PDU (or text) of +CMT and of +CDS in PDU mode

    // "+CDS", "RING", "^RSSI": what a listener picks its lines by; empty for noise.
    QByteArray code() const;
};

// Told of every unsolicited line, on the thread that talks to the phone, while
// the dialogue goes on: keep it short, and never send a command from it.
class UnsolicitedListener
{
public:
    virtual ~UnsolicitedListener() = default;
    virtual void unsolicitedLine(const UnsolicitedLine &line) = 0;
};

namespace at {

// A line that is unsolicited whatever command is pending: the call codes
// (this program never dials, so they end nothing), RING, the known "+NAME:"
// reports and the vendor "^" lines. A report of the pending command's own
// name ("+CREG: 0,1" for AT+CREG?) is that command's answer, not this.
bool isKnownUnsolicited(QByteArrayView line);

// +CMT, and +CDS in PDU mode ("+CDS: <length>"), are followed by a second
// line that is theirs.
bool hasSecondLine(QByteArrayView line);

} // namespace at
} // namespace corvane
