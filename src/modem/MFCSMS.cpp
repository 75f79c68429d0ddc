// The modem command object itself: its exchange line and its settings.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"
#include "modem/ExchangeLine.h"

#include <QMutexLocker>

std::atomic<bool> Stop_SMS_Sending_Now {false};

MFCSMS::MFCSMS() = default;

MFCSMS::~MFCSMS() = default;

void MFCSMS::initPort(const QString &path)
{
    if (m_port && m_port->devicePath() == path)
        return;
    closePort();
    auto line = std::make_unique<ExchangeLine>(path);
    if (!line->open()) {
        Show_NSLog_Message(corvane::logModem(), QtWarningMsg, QStringLiteral("Port ( %1 ) is NOT OPEN").arg(path));
        setPort(nullptr);
        return;
    }
    setPort(line.release());
    m_needsResync = false;
    Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Port ( %1 ) is OPENED").arg(path));
}

ExchangeLine *MFCSMS::port() const
{
    return m_port.get();
}

void MFCSMS::setPort(ExchangeLine *line)
{
    if (line != m_port.get())
        m_port.reset(line);
}

bool MFCSMS::isPortOpen() const
{
    return m_port && m_port->isOpen();
}

void MFCSMS::setReadTimeout(double seconds)
{
    if (m_port)
        m_port->setReadTimeout(seconds);
}

void MFCSMS::closePort()
{
    if (m_port)
        m_port->close();
    setPort(nullptr);
}

QByteArray MFCSMS::NString_To_Command_Char(const QString &text)
{
    return text.toUtf8();
}

QString MFCSMS::m_sLastResponse() const
{
    QMutexLocker lock(&m_responseMutex);
    return m_lastResponse;
}

void MFCSMS::setM_sLastResponse(const QString &text)
{
    QMutexLocker lock(&m_responseMutex);
    m_lastResponse = text;
}

void MFCSMS::setSubmissionAnswerTimeout(int milliseconds)
{
    m_submissionAnswerTimeoutMs = qMax(0, milliseconds);
}

int MFCSMS::submissionAnswerTimeout() const
{
    return m_submissionAnswerTimeoutMs;
}

void MFCSMS::setPartPause(int milliseconds)
{
    m_partPauseMs = qMax(0, milliseconds);
}

int MFCSMS::partPause() const
{
    return m_partPauseMs;
}

corvane::SubmitOutcome MFCSMS::lastSubmitOutcome() const
{
    return m_lastOutcome;
}
