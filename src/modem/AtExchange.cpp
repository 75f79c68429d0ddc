// The AT primitives (write one command, read one answer) and the small
// dialogues built on them: connection check, mode choice and preparation.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"
#include "core/TextHelpers.h"
#include "modem/AtCodes.h"
#include "modem/ExchangeLine.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

using corvane::at::kEscape;
using corvane::at::kOk;
constexpr int kResyncAttempts = 2;

// The answer as text: UTF-8, or byte for byte when noise broke the UTF-8,
// so that the result code in it still shows.
QString decodeAnswer(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

// The probe that brings the line back in step: its answer carries a line of
// its own (+CMGF: n), so a late OK of an earlier command is never taken for it.
const QByteArray kProbe = QByteArrayLiteral("AT+CMGF?\r\n");
const QByteArray kProbeAnswer = QByteArrayLiteral("+CMGF:");

// The AT of the connection check, once more after a resynchronisation.
constexpr int kStartupAttempts = 2;

} // namespace

QString MFCSMS::masked(const QString &text) const
{
    if (m_secret.isEmpty())
        return text;
    return QString(text).replace(QString::fromLatin1(m_secret), QStringLiteral("****"));
}

bool MFCSMS::writeBytes(const QByteArray &bytes)
{
    const QString line = masked(QStringLiteral("Write \"%1\"\n").arg(QString::fromUtf8(bytes)));
    if (line.size() > 12)
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, line);
    return m_port && m_port->write(bytes);
}

void MFCSMS::addUnsolicitedListener(corvane::UnsolicitedListener *listener)
{
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void MFCSMS::removeUnsolicitedListener(corvane::UnsolicitedListener *listener)
{
    m_listeners.removeAll(listener);
}

void MFCSMS::hearUnsolicited(const QList<corvane::UnsolicitedLine> &lines)
{
    for (const corvane::UnsolicitedLine &line : lines) {
        const QString text = line.second.isEmpty()
                                 ? QString::fromLatin1(line.line)
                                 : QString::fromLatin1(line.line + " / " + line.second);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, masked(QStringLiteral("Unsolicited \"%1\"").arg(text)));
        for (corvane::UnsolicitedListener *listener : std::as_const(m_listeners))
            listener->unsolicitedLine(line);
    }
}

void MFCSMS::logLateLines(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines)
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                           masked(QStringLiteral("Late \"%1\"").arg(QString::fromLatin1(line))));
}

void MFCSMS::dropPending(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return;
    // What a phone said after an answer was lost: late answers (logged) and
    // its own lines (heard), none of them an answer to what comes next.
    const corvane::AtReply reply = corvane::parseAtReply(bytes + "\r\n", corvane::AtCommandContext::forCommand("AT"));
    hearUnsolicited(reply.unsolicited);
    QList<QByteArray> late = reply.lateLines + reply.information;
    if (!reply.finalLine.isEmpty())
        late.append(reply.finalLine);
    logLateLines(late);
}

MFCSMS::Answer MFCSMS::readAnswer(AnswerKind kind, const QByteArray &echo, int limitMs)
{
    corvane::AtCommandContext context = m_context;
    context.expectPrompt = kind == AnswerKind::Prompt;
    context.data = kind == AnswerKind::Submission ? echo : QByteArray();
    const auto parse = [&context](const QByteArray &text) { return corvane::parseAtReply(text, context); };
    const auto complete = [kind](const corvane::AtReply &reply) {
        switch (kind) {
        case AnswerKind::Command:
            return reply.state == corvane::AtReplyState::Ok || reply.state == corvane::AtReplyState::Error;
        case AnswerKind::Prompt:
            return reply.state != corvane::AtReplyState::NeedMore;
        case AnswerKind::Submission:
            // Only the confirmation carries +CMGS.
            return reply.state == corvane::AtReplyState::Error
                   || (reply.state == corvane::AtReplyState::Ok && reply.hasSubmitReference);
        case AnswerKind::Probe:
            return reply.state == corvane::AtReplyState::Ok
                   && std::any_of(reply.information.cbegin(), reply.information.cend(),
                                  [](const QByteArray &line) { return line.startsWith(kProbeAnswer); });
        }
        return false;
    };

    Answer answer;
    ExchangeLine::ReadRule rule;
    if (limitMs >= 0) {
        rule.limitMs = limitMs;
    } else if (kind == AnswerKind::Submission) {
        // Networks take their time to confirm; silence is no sign of the end here.
        rule.limitMs = m_submissionAnswerTimeoutMs;
    } else {
        rule.limitMs = m_port ? m_port->readTimeoutMs() : 0;
    }
    rule.complete = [&](const QByteArray &text) { return complete(parse(text)); };
    rule.initial = std::exchange(m_carry, QByteArray());

    ExchangeLine::ReadResult read;
    if (m_port)
        read = m_port->read(rule);
    else
        read.bytes = rule.initial;
    answer.reply = parse(read.bytes);
    answer.complete = read.complete;
    answer.arrived = !answer.reply.answer.trimmed().isEmpty();
    hearUnsolicited(answer.reply.unsolicited);
    logLateLines(answer.reply.lateLines);
    if (answer.complete)
        m_carry = read.bytes.mid(answer.reply.consumed);
    // A late answer would be taken for the next command's: clear the line
    // first. New trouble gets fresh attempts; the resynchronisation judges its own read.
    if (!answer.complete && !m_resynchronising) {
        m_needsResync = true;
        m_failedResyncs = 0;
    }

    const QString text = masked(Trim_Str(decodeAnswer(answer.reply.answer)));
    setM_sLastResponse(text);
    Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Read \"%1\"\n").arg(text));
    return answer;
}

bool MFCSMS::resynchronise()
{
    m_needsResync = false;
    if (!isPortOpen())
        return false;
    // Leave a message prompt the phone may still be at (ESC), end whatever
    // line the ESC began (CR), drop what is pending, and ask the probe.
    m_port->write(QByteArray(1, kEscape) + '\r');
    dropPending(std::exchange(m_carry, QByteArray())
                + m_port->drain(std::min(m_port->readTimeoutMs(), m_drainQuietMs), m_longestDrainMs));
    m_resynchronising = true;
    m_context = corvane::AtCommandContext::forCommand(kProbe);
    const bool inStep = writeBytes(kProbe) && readAnswer(AnswerKind::Probe).complete;
    m_resynchronising = false;
    if (inStep) {
        m_failedResyncs = 0;
        return true;
    }
    // A phone that does not answer it now is tried once more at the next
    // command, not before every command for ever.
    m_needsResync = ++m_failedResyncs < kResyncAttempts;
    return false;
}

void MFCSMS::resynchroniseIfNeeded()
{
    if (m_needsResync && isPortOpen())
        resynchronise();
}

bool MFCSMS::Write_Command(int32_t, const QByteArray &command_str)
{
    resynchroniseIfNeeded();
    m_context = corvane::AtCommandContext::forCommand(command_str);
    return writeBytes(command_str);
}

bool MFCSMS::Read_Command(int32_t, const QByteArray &response_str)
{
    const QString expected = Trim_Str(QString::fromUtf8(response_str));
    readAnswer(expected == QLatin1String(">") ? AnswerKind::Prompt : AnswerKind::Command);
    const QString text = m_sLastResponse();
    if (text.isEmpty() || text.contains(QLatin1String("ERROR")))
        return false;
    return text.contains(expected);
}

bool MFCSMS::readOk()
{
    return Read_Command(0, kOk);
}

bool MFCSMS::Check_Connection(int32_t fileDescriptor)
{
    bool echoed = false;
    for (int attempt = 1; attempt <= kStartupAttempts; ++attempt) {
        // Noise or a slow start may have spoilt the first try: the line is
        // brought back in step before the second (the read that gave up asked for it).
        setM_sLastResponse(QString());
        if (!Write_Command(fileDescriptor, "AT\r\n"))
            return false;
        const int deadline = std::max(m_port ? m_port->readTimeoutMs() : 0, m_startupTimeoutMs);
        const Answer answer = readAnswer(AnswerKind::Command, QByteArray(), deadline);
        if (answer.reply.state == corvane::AtReplyState::Ok)
            return true;
        if (answer.complete)
            return false; // a final answer, not noise: the phone refuses
        // A phone that echoes the command but says nothing else still answers
        // (once it has had its second try: a slow one answers it).
        echoed = echoed || m_sLastResponse() == QLatin1String("AT");
    }
    return echoed;
}

int32_t MFCSMS::PDU_or_Text_SMS(int32_t fileDescriptor)
{
    int32_t result = 1;
    if (!Write_Command(fileDescriptor, "AT\r\n"))
        result = 0;
    if (!Read_Command(fileDescriptor, kOk))
        result = 0;
    if (!Write_Command(fileDescriptor, "AT+CMGF=?\r\n"))
        result = 0;
    if (!Read_Command(fileDescriptor, kOk))
        return 0;

    const QString modes = m_sLastResponse();
    const bool pdu = modes.contains(QLatin1Char('0'));
    const bool text = modes.contains(QLatin1Char('1'));
    if (pdu && text) {
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Both PDU Mode and Text Mode\n"));
        return 1;
    }
    if (pdu) {
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Only PDU Mode\n"));
        return 1;
    }
    if (text) {
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Only Text Mode\n"));
        return 2;
    }
    Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QString());
    return result;
}

namespace {

bool runInOrder(MFCSMS &modem, int32_t fileDescriptor, std::initializer_list<const char *> commands)
{
    for (const char *command : commands) {
        if (!modem.Write_Command(fileDescriptor, command) || !modem.Read_Command(fileDescriptor, kOk))
            return false;
    }
    return true;
}

// The mode is what matters: a phone that refuses the service selection
// (AT+CSMS=0) may still take the mode, and without it every message fails.
bool prepareMode(MFCSMS &modem, int32_t fileDescriptor, const char *modeCommand)
{
    if (!runInOrder(modem, fileDescriptor, {"AT\r\n"}) || !modem.Write_Command(fileDescriptor, "AT+CSMS=0\r\n"))
        return false;
    modem.Read_Command(fileDescriptor, kOk);
    return runInOrder(modem, fileDescriptor, {modeCommand});
}

} // namespace

bool MFCSMS::Prepare_Modem_For_PDU_SMS(int32_t fileDescriptor)
{
    return prepareMode(*this, fileDescriptor, "AT+CMGF=0\r\n");
}

bool MFCSMS::Prepare_Modem_For_Text_SMS(int32_t fileDescriptor)
{
    return prepareMode(*this, fileDescriptor, "AT+CMGF=1\r\n");
}

bool MFCSMS::Check_Msg_Sending_Supported(int32_t fileDescriptor)
{
    return runInOrder(*this, fileDescriptor, {"AT\r\n", "AT+CSMS=?\r", "AT+CMGS=?\r"});
}

bool MFCSMS::More_SMS_Comnd(int32_t fileDescriptor)
{
    return runInOrder(*this, fileDescriptor, {"AT\r\n", "AT+CMMS=2\r"});
}
