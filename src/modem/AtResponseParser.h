#pragma once
// Judges the text a modem has sent so far for the command that is pending: is
// its answer complete, how did it end, and which lines were not its answer at
// all? Pure: it never touches a line, so it is tested from raw strings.
//
// The final result codes are those of V.250 (OK, ERROR), +CME ERROR of
// 27.007 and +CMS ERROR of 27.005, in their numeric and text forms, and
// COMMAND NOT SUPPORT. NO CARRIER, BUSY, NO ANSWER and NO DIALTONE end only a
// dial command, which this program never sends: here they are unsolicited.
// The final code is anchored at the end: an answer line after it shows that
// it belonged to an earlier command (a late answer), and the answer goes on.

#include "modem/UnsolicitedLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace corvane {

enum class AtReplyState {
    NeedMore, // no final result code (and no prompt) yet
    Ok,       // a final OK
    Error,    // ERROR, +CMS ERROR, +CME ERROR, COMMAND NOT SUPPORT
    Prompt,   // the "> " of AT+CMGS, while the context waits for it
};

enum class AtErrorKind { None, Plain, Cme, Cms };

// The pending command, as far as judging its answer needs it.
struct AtCommandContext
{
    QByteArray command;        // the command line as written, trimmed; empty: not known (every line may answer)
    bool expectPrompt = false; // AT+CMGS before its data: a "> " line (alone) ends the answer
    QByteArray data;           // the answer to the end of a message: the data, whose echo is passed over

    static AtCommandContext forCommand(QByteArrayView commandLine, bool expectPrompt = false);
};

struct AtReply
{
    AtReplyState state = AtReplyState::NeedMore;
    AtErrorKind errorKind = AtErrorKind::None;
    int errorCode = -1;      // the number of +CMS ERROR / +CME ERROR (also of a known text form); -1 otherwise
    QByteArray finalLine;    // the final result line as received, trimmed
    QList<QByteArray> information; // the command's own answer lines, without the echo and the final line
    bool hasSubmitReference = false; // a "+CMGS:" line came before the final code
    int submitReference = -1;        // its TP-MR, when it is a number
    QList<UnsolicitedLine> unsolicited; // complete lines that were not the answer
    QList<QByteArray> lateLines;        // lines of an earlier command's answer, before a final code that was not the last
    QByteArray answer;   // what was received, less the unsolicited and late lines (the echo stays)
    qsizetype consumed = 0; // the bytes judged; the rest is an unfinished line that belongs to what follows
};

AtReply parseAtReply(QByteArrayView received, const AtCommandContext &context = {});

// The answer to the end of a message: +CMGS and OK, or an error. A phone with
// echo on first sends back the data it was given, and a line of message text
// may read like a result code, so that echo is passed over (NeedMore while it
// is still arriving).
AtReply parseSubmitReply(QByteArrayView received, QByteArrayView data);

// The code of a final error line: "+CMS ERROR: 42" and "+CMS ERROR: Congestion" both give 42.
int errorCodeOf(QByteArrayView finalLine, AtErrorKind *kind = nullptr);

} // namespace corvane
