#include "modem/AtResponseParser.h"

#include "modem/ErrorCauses.h"

#include <algorithm>
#include <utility>

namespace corvane {

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool startsWithName(QByteArrayView line, QByteArrayView name)
{
    return !name.isEmpty() && line.size() > name.size() && line.startsWith(name) && line.at(name.size()) == ':';
}

// What the pending command may answer besides its final code.
struct CommandShape
{
    QByteArray line; // upper case, for the echo
    QByteArray name; // "+CSQ"; empty for a basic command (AT, ATE0) and an unknown one
    bool known = false;
    bool bareAnswers = false; // an action form (AT+CGMI) or ATI answers plain text
    bool testForm = false;    // AT+X=? may answer a bare list: (0,1)
};

CommandShape shapeOf(const AtCommandContext &context)
{
    CommandShape shape;
    shape.line = context.command.trimmed().toUpper();
    if (shape.line.isEmpty()) {
        shape.bareAnswers = true;
        return shape;
    }
    shape.known = true;
    if (!shape.line.startsWith("AT+") && !shape.line.startsWith("AT^")) {
        shape.bareAnswers = shape.line.startsWith("ATI");
        return shape;
    }
    qsizetype end = 3;
    while (end < shape.line.size() && shape.line.at(end) != '=' && shape.line.at(end) != '?')
        ++end;
    shape.name = shape.line.mid(2, end - 2);
    const QByteArray suffix = shape.line.mid(end);
    shape.bareAnswers = suffix.isEmpty();
    shape.testForm = suffix == "=?";
    return shape;
}

enum class LineKind { Final, Echo, Information, Unsolicited };

LineKind kindOf(QByteArrayView line, const CommandShape &shape)
{
    if (line.compare(QByteArrayView(shape.line), Qt::CaseInsensitive) == 0 && shape.known)
        return LineKind::Echo;
    if (startsWithName(line, shape.name))
        return LineKind::Information;
    if (at::isKnownUnsolicited(line))
        return LineKind::Unsolicited;
    if (!shape.known)
        return LineKind::Information;
    // Another command's report: "+CMTI: ..." while AT+CMGF=1 waits.
    if ((line.startsWith('+') || line.startsWith('^')) && line.contains(':'))
        return LineKind::Unsolicited;
    if (shape.bareAnswers || (shape.testForm && line.startsWith('(')))
        return LineKind::Information;
    return LineKind::Unsolicited;
}

bool isFinal(QByteArrayView line, AtErrorKind *kind, int *code)
{
    *code = -1;
    if (line == "OK") {
        *kind = AtErrorKind::None;
        return true;
    }
    if (line == "ERROR" || line == "COMMAND NOT SUPPORT") {
        *kind = AtErrorKind::Plain;
        return true;
    }
    if (line.startsWith("+CMS ERROR:") || line.startsWith("+CME ERROR:")) {
        *code = errorCodeOf(line, kind);
        return true;
    }
    return false;
}

// Removes the given spans (lines with the line ends after them; they may
// overlap) from text.
QByteArray without(QByteArrayView text, QList<std::pair<qsizetype, qsizetype>> spans)
{
    std::sort(spans.begin(), spans.end());
    QByteArray kept;
    qsizetype from = 0;
    for (const auto &[start, end] : std::as_const(spans)) {
        if (start > from)
            kept += text.sliced(from, start - from);
        from = std::max(from, end);
    }
    kept += text.sliced(from);
    return kept;
}

} // namespace

AtCommandContext AtCommandContext::forCommand(QByteArrayView commandLine, bool expectPrompt)
{
    AtCommandContext context;
    context.command = commandLine.trimmed().toByteArray();
    context.expectPrompt = expectPrompt;
    return context;
}

int errorCodeOf(QByteArrayView finalLine, AtErrorKind *kind)
{
    const QByteArrayView line = finalLine.trimmed();
    const bool cms = line.startsWith("+CMS ERROR:");
    const bool cme = line.startsWith("+CME ERROR:");
    if (kind)
        *kind = cms ? AtErrorKind::Cms : cme ? AtErrorKind::Cme : AtErrorKind::Plain;
    if (!cms && !cme)
        return -1;
    const QByteArrayView value = line.sliced(11).trimmed();
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        return number;
    return cms ? cmsCodeOfName(value) : cmeCodeOfName(value);
}

AtReply parseAtReply(QByteArrayView received, const AtCommandContext &context)
{
    AtReply reply;
    const CommandShape shape = shapeOf(context);
    QList<std::pair<qsizetype, qsizetype>> dropped;
    qsizetype position = 0;

    // The echo of the message data: passed over where it stands, after
    // nothing but unsolicited lines (the text "OK" is no echo after "+CMGS: 5").
    if (!context.data.isEmpty()) {
        const QByteArrayView data(context.data);
        const AtCommandContext submission = AtCommandContext::forCommand("AT+CMGS");
        const CommandShape submissionShape = shapeOf(submission);
        qsizetype at = 0;
        for (;;) {
            const QByteArrayView rest = received.sliced(at);
            if (rest.startsWith(data) || (data.startsWith(rest) && !rest.isEmpty())) {
                const AtReply before = parseAtReply(received.first(at), submission);
                if (!rest.startsWith(data)) {
                    AtReply waiting; // the echo is still arriving
                    waiting.answer = received.toByteArray();
                    return waiting;
                }
                reply.unsolicited = before.unsolicited;
                dropped.append({0, at + data.size()});
                position = at + data.size();
                break;
            }
            qsizetype end = at;
            while (end < received.size() && !isLineEnd(received.at(end)))
                ++end;
            if (end == received.size())
                break;
            const QByteArrayView line = received.sliced(at, end - at).trimmed();
            AtErrorKind kind;
            int code;
            if (!line.isEmpty() && (isFinal(line, &kind, &code) || kindOf(line, submissionShape) != LineKind::Unsolicited))
                break;
            at = end + 1;
        }
    }

    struct Pending
    {
        qsizetype index = -1; // in reply.unsolicited
    } awaitingSecond;
    // A stored message's own lines follow its "+CMGR:" or "+CMGL:" line: the
    // PDU in PDU mode, the text in text mode. They answer the command.
    bool messageBodyFollows = false;
    qsizetype finalEnd = -1;     // where the final code that stands ends
    qsizetype answerStart = position; // where the answer that stands began

    auto restartAnswer = [&](qsizetype lineStart) {
        // A final code with answer lines after it ended an earlier command.
        for (const QByteArray &late : std::as_const(reply.information))
            reply.lateLines.append(late);
        reply.lateLines.append(reply.finalLine);
        reply.information.clear();
        reply.hasSubmitReference = false;
        reply.submitReference = -1;
        reply.state = AtReplyState::NeedMore;
        reply.errorKind = AtErrorKind::None;
        reply.errorCode = -1;
        reply.finalLine.clear();
        dropped.append({answerStart, lineStart});
        answerStart = lineStart;
        finalEnd = -1;
    };

    while (position < received.size()) {
        qsizetype end = position;
        while (end < received.size() && !isLineEnd(received.at(end)))
            ++end;
        const QByteArrayView line = received.sliced(position, end - position).trimmed();
        const qsizetype lineStart = position;
        if (end == received.size()) {
            // The unfinished rest: only the prompt comes without a line end.
            if (context.expectPrompt && (line == ">")) {
                if (finalEnd >= 0)
                    restartAnswer(lineStart);
                reply.state = AtReplyState::Prompt;
                reply.consumed = received.size();
                reply.answer = without(received, dropped);
                return reply;
            }
            break;
        }
        qsizetype next = end;
        while (next < received.size() && isLineEnd(received.at(next)))
            ++next;
        position = next;
        if (line.isEmpty())
            continue;

        AtErrorKind errorKind = AtErrorKind::None;
        int code = -1;
        const bool final = isFinal(line, &errorKind, &code);
        if (awaitingSecond.index >= 0 && !final) {
            reply.unsolicited[awaitingSecond.index].second = line.toByteArray();
            awaitingSecond.index = -1;
            dropped.append({lineStart, next});
            continue;
        }
        awaitingSecond.index = -1;
        if (context.expectPrompt && line == ">") {
            if (finalEnd >= 0)
                restartAnswer(lineStart);
            reply.state = AtReplyState::Prompt;
            reply.consumed = next;
            reply.answer = without(received.first(next), dropped);
            return reply;
        }
        if (final) {
            if (finalEnd >= 0)
                restartAnswer(lineStart);
            reply.finalLine = line.toByteArray();
            reply.errorKind = errorKind;
            reply.errorCode = code;
            reply.state = errorKind == AtErrorKind::None ? AtReplyState::Ok : AtReplyState::Error;
            finalEnd = next;
            continue;
        }
        LineKind kind = kindOf(line, shape);
        if (kind == LineKind::Information)
            messageBodyFollows = line.startsWith("+CMGR:") || line.startsWith("+CMGL:");
        else if (kind == LineKind::Unsolicited && messageBodyFollows && !at::isKnownUnsolicited(line))
            kind = LineKind::Information;
        if (kind == LineKind::Unsolicited) {
            reply.unsolicited.append(UnsolicitedLine{line.toByteArray(), {}});
            if (at::hasSecondLine(line))
                awaitingSecond.index = reply.unsolicited.size() - 1;
            dropped.append({lineStart, next});
            continue;
        }
        if (finalEnd >= 0)
            restartAnswer(lineStart);
        if (kind == LineKind::Information) {
            reply.information.append(line.toByteArray());
            if (line.startsWith("+CMGS:")) {
                reply.hasSubmitReference = true;
                bool ok = false;
                QByteArrayView value = line.sliced(6);
                if (const qsizetype comma = value.indexOf(','); comma >= 0)
                    value = value.first(comma);
                const int mr = value.trimmed().toInt(&ok);
                reply.submitReference = ok ? mr : -1;
            }
        }
    }
    reply.consumed = finalEnd >= 0 ? position : 0;
    if (finalEnd < 0) {
        // Still waiting: nothing is taken out of the line yet, so a later look sees it all again.
        reply.consumed = 0;
    }
    reply.answer = without(received, dropped);
    return reply;
}

AtReply parseSubmitReply(QByteArrayView received, QByteArrayView data)
{
    AtCommandContext context = AtCommandContext::forCommand("AT+CMGS");
    context.data = data.toByteArray();
    return parseAtReply(received, context);
}

} // namespace corvane
