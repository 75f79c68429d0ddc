#include "modem/AtResponseParser.h"

#include <QList>

namespace corvane {

namespace {

constexpr QByteArrayView kErrorCodes[] = {"ERROR", "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE",
                                          "COMMAND NOT SUPPORT"};

bool isCodedError(QByteArrayView line, int *code)
{
    if (!line.startsWith("+CMS ERROR:") && !line.startsWith("+CME ERROR:"))
        return false;
    bool ok = false;
    const int value = line.sliced(11).trimmed().toInt(&ok);
    if (code)
        *code = ok ? value : -1;
    return true;
}

} // namespace

bool isFinalResultLine(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed == "OK" || isCodedError(trimmed, nullptr))
        return true;
    for (QByteArrayView code : kErrorCodes) {
        if (trimmed == code)
            return true;
    }
    return false;
}

AtReply parseAtReply(QByteArrayView received)
{
    AtReply reply;
    bool prompt = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= received.size(); ++i) {
        const bool atEnd = i == received.size();
        if (!atEnd && received.at(i) != '\r' && received.at(i) != '\n')
            continue;
        const QByteArrayView line = received.sliced(start, i - start).trimmed();
        start = i + 1;
        if (line.isEmpty())
            continue;
        // The prompt has no line end; any other unterminated text is still arriving.
        if (line == ">" || line.startsWith("> ")) {
            prompt = true;
            continue;
        }
        if (atEnd)
            break;
        if (line.startsWith("+CMGS:")) {
            reply.hasSubmitReference = true;
            bool ok = false;
            const int reference = line.sliced(6).toByteArray().split(',').first().trimmed().toInt(&ok);
            reply.submitReference = ok ? reference : -1;
        }
        if (!isFinalResultLine(line))
            continue;
        reply.finalLine = line.toByteArray();
        if (line == "OK") {
            reply.state = AtReplyState::Ok;
        } else {
            reply.state = AtReplyState::Error;
            isCodedError(line, &reply.errorCode);
        }
        return reply;
    }
    if (prompt)
        reply.state = AtReplyState::Prompt;
    return reply;
}

AtReply parseSubmitReply(QByteArrayView received, QByteArrayView data)
{
    if (!data.isEmpty()) {
        if (received.size() < data.size() && data.startsWith(received))
            return AtReply(); // the echo is still arriving
        if (received.startsWith(data))
            return parseAtReply(received.sliced(data.size()));
    }
    return parseAtReply(received);
}

} // namespace corvane
