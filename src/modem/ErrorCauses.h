#pragma once
// The one table of the error causes a phone reports: +CMS ERROR (the network's
// RP-cause, the SMSC's TP-FCS and the phone's own codes) and +CME ERROR.
// What it says of a refused message decides whether it is tried again.

#include <QByteArrayView>
#include <QString>

namespace corvane {

enum class CauseKind {
    Permanent, // trying again gives the same answer; also every cause not in the table
    Temporary, // the network or the phone may take it a little later
    Ambiguous, // the network may have taken the message: never tried again, reported not confirmed
};

struct ErrorCause
{
    int code;
    const char *name; // as the standard names it, and as phones spell it in the text form
    CauseKind kind;
};

// The +CMS ERROR causes known to this program; nullptr for any other code.
const ErrorCause *cmsCause(int code);
// What a refusal with this +CMS ERROR code calls for: Permanent for a code not in the table.
CauseKind cmsCauseKind(int code);

// The code of a text form ("Congestion", "SIM PIN required"); -1 when unknown.
int cmsCodeOfName(QByteArrayView name);
int cmeCodeOfName(QByteArrayView name);

// +CME ERROR codes the SIM checks tell apart.
namespace cme {
inline constexpr int kSimNotInserted = 10;
inline constexpr int kSimPinRequired = 11;
inline constexpr int kSimPukRequired = 12;
inline constexpr int kSimFailure = 13;
inline constexpr int kSimBusy = 14;
inline constexpr int kSimWrong = 15;
inline constexpr int kIncorrectPassword = 16;
} // namespace cme

} // namespace corvane
