#pragma once
// Judges the text a modem has sent so far: is the answer complete, and how did
// it end? Pure: it never touches a line, so it is tested from raw strings.

#include <QByteArray>
#include <QByteArrayView>

namespace corvane {

enum class AtReplyState {
    NeedMore, // no final result code (and no prompt) yet
    Ok,       // a final OK
    Error,    // ERROR, +CMS ERROR, +CME ERROR, NO CARRIER, BUSY, ...
    Prompt,   // the "> " of AT+CMGS, with no final result code before it
};

struct AtReply
{
    AtReplyState state = AtReplyState::NeedMore;
    int errorCode = -1;  // the number of +CMS ERROR / +CME ERROR; -1 otherwise
    QByteArray finalLine; // the final result line as received, trimmed
    bool hasSubmitReference = false; // a "+CMGS:" line came before the final code
    int submitReference = -1;        // its message reference (TP-MR), when it gave one
};

// True when the trimmed line is a final result code.
bool isFinalResultLine(QByteArrayView line);

// Looks at the complete lines of received (echo and unsolicited lines pass by)
// and at the unterminated rest, where the prompt arrives without a line end.
AtReply parseAtReply(QByteArrayView received);

// The answer to the end of a message. A phone with echo on first sends back
// the data it was given, and a line of message text may read like a result
// code, so an echo of data at the start is passed over (NeedMore while it is
// still arriving); what follows is judged as parseAtReply does.
AtReply parseSubmitReply(QByteArrayView received, QByteArrayView data);

} // namespace corvane
