#include "modem/ErrorCauses.h"

#include <QByteArray>

namespace corvane {

namespace {

using enum CauseKind;

// +CMS ERROR <err> (3GPP TS 27.005, 3.2.5): 0-127 are the RP-cause values of
// 3GPP TS 24.011 Annex E (table 8.4), 128-255 the TP-FCS values of 3GPP TS
// 23.040 9.2.3.22, 300 and up the phone's own. Annex E names the four
// temporary network causes (38, 41, 42, 47); the phone's "SIM busy" and "no
// network service" pass as well. "Network timeout" may come after the
// network took the message.
constexpr ErrorCause kCmsCauses[] = {
    {1, "Unassigned (unallocated) number", Permanent},
    {8, "Operator determined barring", Permanent},
    {10, "Call barred", Permanent},
    {21, "Short message transfer rejected", Permanent},
    {27, "Destination out of service", Permanent},
    {28, "Unidentified subscriber", Permanent},
    {29, "Facility rejected", Permanent},
    {30, "Unknown subscriber", Permanent},
    {38, "Network out of order", Temporary},
    {41, "Temporary failure", Temporary},
    {42, "Congestion", Temporary},
    {47, "Resources unavailable, unspecified", Temporary},
    {50, "Requested facility not subscribed", Permanent},
    {69, "Requested facility not implemented", Permanent},
    {81, "Invalid short message transfer reference value", Permanent},
    {95, "Invalid message, unspecified", Permanent},
    {96, "Invalid mandatory information", Permanent},
    {97, "Message type non-existent or not implemented", Permanent},
    {98, "Message not compatible with short message protocol state", Permanent},
    {99, "Information element non-existent or not implemented", Permanent},
    {111, "Protocol error, unspecified", Permanent},
    {127, "Interworking, unspecified", Permanent},
    {128, "Telematic interworking not supported", Permanent},
    {144, "Data coding scheme (alphabet) not supported", Permanent},
    {176, "TPDU not supported", Permanent},
    {192, "SC busy", Temporary},
    {193, "No SC subscription", Permanent},
    {194, "SC system failure", Permanent},
    {195, "Invalid SME address", Permanent},
    {196, "Destination SME barred", Permanent},
    {197, "SM Rejected-Duplicate SM", Permanent},
    {255, "Unspecified error cause", Permanent},
    {300, "ME failure", Permanent},
    {301, "SMS service of ME reserved", Permanent},
    {302, "Operation not allowed", Permanent},
    {303, "Operation not supported", Permanent},
    {304, "Invalid PDU mode parameter", Permanent},
    {305, "Invalid text mode parameter", Permanent},
    {310, "SIM not inserted", Permanent},
    {311, "SIM PIN required", Permanent},
    {312, "PH-SIM PIN required", Permanent},
    {313, "SIM failure", Permanent},
    {314, "SIM busy", Temporary},
    {315, "SIM wrong", Permanent},
    {316, "SIM PUK required", Permanent},
    {317, "SIM PIN2 required", Permanent},
    {318, "SIM PUK2 required", Permanent},
    {320, "Memory failure", Permanent},
    {321, "Invalid memory index", Permanent},
    {322, "Memory full", Permanent},
    {330, "SMSC address unknown", Permanent},
    {331, "No network service", Temporary},
    {332, "Network timeout", Ambiguous},
    {340, "No +CNMA acknowledgement expected", Permanent},
    {500, "Unknown error", Permanent},
};

// +CME ERROR <err> (3GPP TS 27.007, 9.2), the codes a phone reports around the SIM and the network.
struct NamedCode
{
    int code;
    const char *name;
};
constexpr NamedCode kCmeCodes[] = {
    {0, "Phone failure"},
    {3, "Operation not allowed"},
    {4, "Operation not supported"},
    {10, "SIM not inserted"},
    {11, "SIM PIN required"},
    {12, "SIM PUK required"},
    {13, "SIM failure"},
    {14, "SIM busy"},
    {15, "SIM wrong"},
    {16, "Incorrect password"},
    {17, "SIM PIN2 required"},
    {18, "SIM PUK2 required"},
    {20, "Memory full"},
    {30, "No network service"},
    {31, "Network timeout"},
    {100, "Unknown"},
};

bool sameName(QByteArrayView a, const char *b)
{
    return QByteArray(a.data(), a.size()).trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

const ErrorCause *cmsCause(int code)
{
    for (const ErrorCause &cause : kCmsCauses) {
        if (cause.code == code)
            return &cause;
    }
    return nullptr;
}

CauseKind cmsCauseKind(int code)
{
    const ErrorCause *cause = cmsCause(code);
    return cause ? cause->kind : Permanent;
}

int cmsCodeOfName(QByteArrayView name)
{
    for (const ErrorCause &cause : kCmsCauses) {
        if (sameName(name, cause.name))
            return cause.code;
    }
    return -1;
}

int cmeCodeOfName(QByteArrayView name)
{
    for (const NamedCode &known : kCmeCodes) {
        if (sameName(name, known.name))
            return known.code;
    }
    return -1;
}

} // namespace corvane
