// The SIM and network checks before the first message: AT+CPIN? (with the
// tries left), the PIN itself, and AT+CREG? / AT+CEREG?.

#include "modem/MFCSMS.h"

#include "modem/ExchangeLine.h"

#include <algorithm>

namespace {

// Checking a PIN takes some SIM cards a few seconds.
constexpr int kPinAnswerMs = 10000;

bool isPin(const QString &pin)
{
    return pin.size() >= 4 && pin.size() <= 8
           && std::all_of(pin.cbegin(), pin.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

corvane::SimStatus MFCSMS::simStatus()
{
    corvane::SimStatus status;
    // Numeric +CME ERROR codes tell a missing SIM from a locked one.
    if (!Write_Command(0, "AT+CMEE=1\r\n"))
        return status;
    readAnswer(AnswerKind::Command);
    if (!Write_Command(0, "AT+CPIN?\r\n"))
        return status;
    const Answer answer = readAnswer(AnswerKind::Command);
    const int cme = answer.reply.errorKind == corvane::AtErrorKind::Cme ? answer.reply.errorCode : -1;
    status.state = corvane::simStateOf(answer.reply.information, cme);
    if (status.state == corvane::SimState::PinRequired && Write_Command(0, "AT+CPINR=\"SIM PIN\"\r\n")) {
        const Answer tries = readAnswer(AnswerKind::Command);
        status.pinTriesLeft = corvane::pinTriesOf(tries.reply.information);
    }
    return status;
}

bool MFCSMS::enterPin(const QString &pin)
{
    m_lastAnswer.clear();
    // Only digits ever go inside the quotes: nothing of it can end the command.
    if (!isPin(pin)) {
        m_lastAnswer = QStringLiteral("a PIN is 4 to 8 digits");
        return false;
    }
    m_secret = pin.toLatin1();
    bool accepted = false;
    if (Write_Command(0, "AT+CPIN=\"" + m_secret + "\"\r\n")) {
        const int deadline = std::max(m_port ? m_port->readTimeoutMs() : 0, kPinAnswerMs);
        const Answer answer = readAnswer(AnswerKind::Command, QByteArray(), deadline);
        accepted = answer.reply.state == corvane::AtReplyState::Ok;
        m_lastAnswer = accepted ? QString() : QString::fromLatin1(answer.reply.finalLine);
    }
    // A late echo of the command would still carry it: clear the line while
    // the log still masks it, then forget it.
    resynchroniseIfNeeded();
    m_secret.fill('\0');
    m_secret.clear();
    return accepted;
}

corvane::Registration MFCSMS::networkRegistration()
{
    using corvane::Registration;
    auto ask = [this](const char *command, QByteArrayView name) {
        if (!Write_Command(0, command))
            return Registration::Unknown;
        const Answer answer = readAnswer(AnswerKind::Command);
        return answer.reply.state == corvane::AtReplyState::Ok
                   ? corvane::registrationOf(answer.reply.information, name)
                   : Registration::Unknown;
    };
    const Registration circuit = ask("AT+CREG?\r\n", "+CREG");
    if (circuit == Registration::Registered)
        return circuit;
    // An LTE-only phone registers through +CEREG alone.
    const Registration eps = ask("AT+CEREG?\r\n", "+CEREG");
    if (eps == Registration::Registered || circuit == Registration::Unknown)
        return eps;
    return circuit == Registration::Denied && eps != Registration::Searching ? Registration::Denied : circuit;
}
