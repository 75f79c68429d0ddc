// The AT primitives (write one command, read one answer) and the small
// dialogues built on them: connection check, mode choice and preparation.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"
#include "core/TextHelpers.h"
#include "modem/AtCodes.h"
#include "modem/ExchangeLine.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

using corvane::at::kEscape;
using corvane::at::kOk;
constexpr int kDrainQuietMs = 500;
// A phone that keeps sending unsolicited lines is never quiet; stop dropping then.
constexpr int kLongestDrainTotalMs = 2000;
constexpr int kResyncAttempts = 2;

QString decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

bool MFCSMS::writeBytes(const QByteArray &bytes)
{
    const QString line = QStringLiteral("Write \"%1\"\n").arg(QString::fromUtf8(bytes));
    if (line.size() > 12)
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, line);
    return m_port && m_port->write(bytes);
}

MFCSMS::Answer MFCSMS::readAnswer(AnswerKind kind, const QByteArray &echo)
{
    const auto parse = [kind, &echo](const QByteArray &text) {
        return kind == AnswerKind::Submission ? corvane::parseSubmitReply(text, echo) : corvane::parseAtReply(text);
    };
    Answer answer;
    ExchangeLine::ReadRule rule;
    if (kind == AnswerKind::Submission) {
        // Networks take their time to confirm; silence is no sign of the end here.
        rule.limitMs = m_submissionAnswerTimeoutMs;
    } else {
        rule.limitMs = m_port ? m_port->readTimeoutMs() : 0;
    }
    rule.complete = [kind, &parse](const QByteArray &text) {
        const corvane::AtReply reply = parse(text);
        switch (kind) {
        case AnswerKind::Command:
            return reply.state == corvane::AtReplyState::Ok || reply.state == corvane::AtReplyState::Error;
        case AnswerKind::Prompt:
            return reply.state != corvane::AtReplyState::NeedMore;
        case AnswerKind::Submission:
            // Only the confirmation carries +CMGS.
            return reply.state == corvane::AtReplyState::Error
                   || (reply.state == corvane::AtReplyState::Ok && reply.hasSubmitReference);
        }
        return false;
    };

    ExchangeLine::ReadResult read;
    if (m_port)
        read = m_port->read(rule);
    answer.arrived = !read.bytes.isEmpty();
    answer.complete = read.complete;
    answer.reply = parse(read.bytes);
    // A late answer would be taken for the next command's: clear the line
    // first. New trouble gets fresh attempts; the resynchronisation judges its own read.
    if (!answer.complete && !m_resynchronising) {
        m_needsResync = true;
        m_failedResyncs = 0;
    }

    const QString text = Trim_Str(decodeUtf8(read.bytes));
    setM_sLastResponse(text);
    Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Read \"%1\"\n").arg(text));
    return answer;
}

void MFCSMS::resynchroniseIfNeeded()
{
    if (!m_needsResync || !isPortOpen())
        return;
    m_needsResync = false;
    // Leave a message prompt the phone may still be at (ESC), end whatever
    // line the ESC began (CR), drop what is pending, and start again from an
    // AT answered with OK.
    m_port->write(QByteArray(1, kEscape) + '\r');
    m_port->drain(std::min(m_port->readTimeoutMs(), kDrainQuietMs), kLongestDrainTotalMs);
    m_resynchronising = true;
    const bool inStep = writeBytes(QByteArrayLiteral("AT\r\n"))
                        && readAnswer(AnswerKind::Command).reply.state == corvane::AtReplyState::Ok;
    m_resynchronising = false;
    if (inStep) {
        m_failedResyncs = 0;
        return;
    }
    // A phone that does not answer it now is tried once more at the next
    // command, not before every command for ever.
    m_needsResync = ++m_failedResyncs < kResyncAttempts;
}

bool MFCSMS::Write_Command(int32_t, const QByteArray &command_str)
{
    resynchroniseIfNeeded();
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
    setM_sLastResponse(QString());
    if (!Write_Command(fileDescriptor, "AT\r\n"))
        return false;
    if (Read_Command(fileDescriptor, kOk))
        return m_sLastResponse().contains(QLatin1String("OK"));
    // A phone that echoes the command but says nothing else still answers.
    return m_sLastResponse() == QLatin1String("AT");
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
