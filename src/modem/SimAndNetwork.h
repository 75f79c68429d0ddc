#pragma once
// What the phone says of its SIM card (AT+CPIN?) and of the network
// (AT+CREG?, AT+CEREG?), as the send job needs it before the first message.
// The parsing is pure, so it is tested from the answers' text.

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvane {

enum class SimState {
    Ready,       // no PIN needed, or given already
    PinRequired, // "SIM PIN": the user can unlock it
    PukRequired, // "SIM PUK" (too many wrong PINs): only a phone can unlock it
    NoSim,       // +CME ERROR 10
    Blocked,     // SIM failure or wrong SIM, another lock (PH-SIM PIN, PIN2, ...)
    Unknown,     // the phone does not tell (no AT+CPIN): taken as ready
};

struct SimStatus
{
    SimState state = SimState::Unknown;
    int pinTriesLeft = -1; // where the phone tells (AT+CPINR); -1 otherwise
};

// The SIM state of an AT+CPIN? answer: its "+CPIN:" line, or its final +CME ERROR code.
SimState simStateOf(const QList<QByteArray> &information, int cmeError);
// The tries left in an AT+CPINR="SIM PIN" answer; -1 when it does not say.
int pinTriesOf(const QList<QByteArray> &information);

enum class Registration {
    Registered,    // home or roaming, also "SMS only"
    Searching,     // not registered (yet): worth waiting for
    Denied,        // registration denied
    Unknown,       // the phone does not tell: taken as registered
};

// The state of an AT+CREG? or AT+CEREG? answer (name "+CREG" or "+CEREG").
// A one-field line ("+CREG: 2") is an unsolicited report, not the answer.
Registration registrationOf(const QList<QByteArray> &information, QByteArrayView name);

// The text the device wizard shows for the SIM.
QString simStateText(const SimStatus &status);

} // namespace corvane
