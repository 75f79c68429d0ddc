#pragma once
// How a virtual phone behaves, and what it records of the messages it is given.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace corvane {

// Where in an exchange the phone says something on its own.
enum class ExchangePoint {
    BeforeCommand, // as the command line arrives, before its echo
    BeforePrompt,  // AT+CMGS: between the echo and the prompt
    AfterPrompt,   // AT+CMGS: right after the prompt, before the data
    BeforeAnswer,  // before the answer (for AT+CMGS: the answer to the end of the message)
    BeforeOk,      // between the answer's information lines and its final code
};

// Lines the phone sends at one point of chosen exchanges.
struct InjectedLines
{
    ExchangePoint point = ExchangePoint::BeforeAnswer;
    QString command;   // "+CMGS", "+CMGF", or "AT" for a basic command; empty: every command
    int order = 0;     // only the Nth such command (1-based); 0: every one
    QStringList lines; // each goes out as "\r\n<line>\r\n"
    bool noise = false; // and one line of noise (seeded)
};

// A message the phone holds from before (in "SM" unless told otherwise), time-stamped 2026-01-05 09:30 UTC.
struct HeldMessage
{
    QString sender;                   // digits, "+" for an international number
    QString text;                     // one message
    QString memory = QStringLiteral("SM");
    bool read = false;
};

// A status report the phone holds in "SR": the centre took the message at
// 2026-01-05 09:30 UTC and reached its end a minute later.
struct HeldReport
{
    int reference = 0;                // TP-MR of the message reported on
    QString recipient;
    int status = 0;                   // TP-ST: 0 delivered
};

struct VirtualPhoneProfile
{
    bool echo = true;                 // ATE0 / ATE1 change it while the phone runs
    QString cmgfModes = QStringLiteral("(0,1)"); // AT+CMGF=? list; "" answers OK alone, "ERROR" answers ERROR
    QStringList characterSets = {QStringLiteral("IRA"), QStringLiteral("GSM"), QStringLiteral("UCS2"),
                                 QStringLiteral("HEX")}; // AT+CSCS=? list; the first one is in force at start
    bool readsDataInCharacterSet = false; // text-mode data in the set in force (GSM: a septet per byte,
                                      // IRA and others: one character per byte); false: UTF-8 in any set
    bool parametersInCharacterSet = false; // while the set is UCS2 or HEX, the AT+CMGS number must be in
                                      // that set's hex too (four digits a character in UCS2, two in HEX)
    bool refusesUnicodeText = false;  // AT+CSMP with a UCS2 coding scheme answers "+CMS ERROR: 303"
    bool rejectCsms = false;          // AT+CSMS=0 answers ERROR
    bool rejectModeSetting = false;   // AT+CMGF=<mode> answers ERROR, though AT+CMGF=? lists the mode
    bool rejectAt = false;            // AT answers ERROR (a broken phone)

    // Identity and status answers: the text after the "+XXX: " prefix where a
    // real phone has one (+CBC, +CSQ, +COPS, +CSCA), the whole line otherwise.
    QString manufacturer = QStringLiteral("Corvane");
    QString model = QStringLiteral("Virtual Phone VP-1");
    QString imei = QStringLiteral("356938035643809");
    QString imsi = QStringLiteral("234150999999999");
    QString battery = QStringLiteral("0,80");
    QString signal = QStringLiteral("21,99");
    QString operatorName = QStringLiteral("0,0,\"Corvane Mobile\"");
    QString revision = QStringLiteral("VP1.0.0");
    QString serviceCentre = QStringLiteral("\"+447700900123\",145"); // empty: "+CSCA: \"\",129"
    QString simState = QStringLiteral("READY"); // AT+CPIN? answer after "+CPIN: "; "NO SIM" answers
                                      // +CME ERROR 10, "BLOCKED" +CME ERROR 13 (SIM failure)
    QString pin = QStringLiteral("1234"); // what AT+CPIN="<pin>" unlocks "SIM PIN" with
    int pinTries = 3;                 // tries left; the last wrong one leaves the SIM asking for its PUK
    bool reportsPinTries = true;      // AT+CPINR="SIM PIN" tells them
    int searchingForCommands = 0;     // the phone searches the network (stat 2) for its first N commands
    int loseRegistrationAt = -1;      // at the Nth submission it loses the network (+CMS ERROR 331)...
    int regainAfterCommands = 3;      // ... and searches for this many commands
    int registration = 1;             // <stat> of AT+CREG? and AT+CEREG? while the radio is on: 1 home, 5 roaming,
                                      // 0 not registered, 2 searching, 3 denied; only 1 and 5 can send
    QString cnmiModes = QStringLiteral("(0-2),(0-3),(0,2),(0-2),(0,1)"); // AT+CNMI=? list after "+CNMI: "
    int storageSlots = 30;            // slots of each of "SM", "ME" and "SR"
    QList<HeldMessage> heldMessages;
    QList<HeldReport> heldReports;

    QSet<QString> undefinedQueries;   // command names such as "+GMI": answer "Undefined", then OK
    QSet<QString> errorQueries;       // command names such as "+CBC": answer ERROR

    int answerLatencyMs = 0;          // before every answer
    int submissionLatencyMs = 0;      // added before the answer to the end of a message
    QSet<int> refusePrompts;          // 1-based order of the AT+CMGS commands answered ERROR, no prompt
    QSet<int> refuseSubmissions;      // 1-based order of the submissions refused with refusalCause
    int refuseAfter = -1;             // every submission after the Nth is refused; -1: none
    int refusalCause = 500;           // the +CMS ERROR of a refused submission
    int hangUpAfter = -1;             // the phone hangs up instead of answering the Nth accepted submission
    bool silentAfterMessageEnd = false; // accepts a message but never answers its end
    int unsolicitedEveryMs = 0;       // "\r\n+CMTI: \"SM\",n\r\n" this often while no command is pending

    QList<InjectedLines> injectedLines; // calls (RING, NO CARRIER), reports and noise inside exchanges
    int startupLatencyMs = 0;         // the first answer after a client opens the line comes this much later
    int startupNoiseLines = 0;        // a noise line before each of the first N answers after the line opens
    unsigned noiseSeed = 1;           // the noise is the same for the same seed
    int promptLatencyMs = 0;          // added before the AT+CMGS prompts of latePrompts
    QSet<int> latePrompts;            // 1-based order of the AT+CMGS commands; empty: every one

    // Delivery reports, for each accepted message that asks for one (TP-SRR),
    // go as AT+CNMI's <ds> says when they come: 1 "+CDS" with the report,
    // 2 stored in "SR" and announced by "+CDSI", 0 not at all.
    bool sendsReports = true;         // false: the network sends none
    int reportAfterMs = 0;            // after the message was taken
    int reportStatus = 0;             // TP-ST: 0 delivered, 0x40-0x7F failed for good, 0x60-0x6F given up
    QHash<QString, int> reportStatusFor; // TP-ST for one destination, over reportStatus
    bool announcesReportsInSm = false; // "+CDSI: \"SM\",n" for a report stored in "SR"
    int acknowledgeWithinMs = 5000;   // under AT+CSMS=1, a "+CDS" not acknowledged by then turns routing off
};

// One message as the phone received it. A submission is one PDU or one
// text-mode message. A reassembled message joins the parts of one
// concatenation: its text is theirs in sequence order, its other fields those
// of the part that completed it, with concatSequence 0 and data empty.
struct ReceivedMessage
{
    QString mode;                     // "pdu" or "text"
    QString destination;              // as addressed, with "+" for an international number
    QString serviceCentre;            // from the PDU, or the phone's +CSCA in text mode; may be empty
    QString coding;                   // "7bit" or "ucs2"
    int messageClass = -1;            // -1: none; 0: flash
    int concatReference = -1;         // -1 when the message is not concatenated
    int concatTotal = 1;
    int concatSequence = 1;
    QString text;
    QString data;                     // PDU hex or text-mode data as received (empty for reassembled messages)
    bool reportRequested = false;     // TP-SRR: the PDU's first octet, or AT+CSMP's in text mode

    bool isConcatenated() const { return concatReference >= 0; }
};

} // namespace corvane
