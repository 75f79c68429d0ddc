#include "modem/ExchangeLine.h"

#include "modem/TerminalSpeed.h"

#include <QDeadlineTimer>
#include <QSerialPort>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>

namespace {

// The speed the device has now; QSerialPort would otherwise apply its own default.
qint32 currentSpeed(const QString &path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    termios attrs {};
    qint32 speed = 0;
    if (tcgetattr(fd, &attrs) == 0)
        speed = corvane::bitsPerSecond(cfgetospeed(&attrs));
    ::close(fd);
    return speed;
}

} // namespace

ExchangeLine::ExchangeLine(const QString &devicePath)
    : m_path(devicePath)
{
}

ExchangeLine::~ExchangeLine()
{
    close();
}

bool ExchangeLine::open()
{
    if (isOpen())
        return true;
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_path);
    const qint32 speed = currentSpeed(m_path);
    m_port->setBaudRate(speed > 0 ? speed : QSerialPort::Baud115200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    return m_port->open(QIODevice::ReadWrite);
}

bool ExchangeLine::isOpen() const
{
    return m_port && m_port->isOpen();
}

void ExchangeLine::close()
{
    if (m_port && m_port->isOpen())
        m_port->close();
}

QString ExchangeLine::devicePath() const
{
    return m_path;
}

QString ExchangeLine::errorText() const
{
    return m_port ? m_port->errorString() : QString();
}

void ExchangeLine::setReadTimeout(double seconds)
{
    m_readTimeoutMs = seconds > 0 ? int(std::lround(seconds * 1000.0)) : 0;
}

bool ExchangeLine::write(const QByteArray &bytes)
{
    if (bytes.isEmpty() || !isOpen())
        return false;
    if (m_port->write(bytes) != bytes.size())
        return false;
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(m_readTimeoutMs > 0 ? m_readTimeoutMs : 1000))
            return false;
    }
    return true;
}

ExchangeLine::ReadResult ExchangeLine::read(const ReadRule &rule)
{
    ReadResult result;
    if (!isOpen())
        return result;
    m_port->clearError();
    const QDeadlineTimer deadline(rule.limitMs);
    result.bytes = rule.initial;
    if (!result.bytes.isEmpty() && rule.complete && rule.complete(result.bytes)) {
        result.complete = true;
        return result;
    }
    for (;;) {
        if (m_port->bytesAvailable() == 0) {
            // The deadline bounds the whole read: a line that arrived late in
            // it leaves only the time still to go for the silence.
            const int wait = int(deadline.remainingTime());
            if (wait <= 0 || !m_port->waitForReadyRead(wait))
                break; // silence, the deadline, or a line that went away
        }
        result.bytes += m_port->read(rule.maxBytes - result.bytes.size());
        if (rule.complete && rule.complete(result.bytes)) {
            result.complete = true;
            break;
        }
        if (result.bytes.size() >= rule.maxBytes || deadline.hasExpired())
            break;
    }
    return result;
}

QByteArray ExchangeLine::drain(int quietMs, int longestMs)
{
    QByteArray dropped;
    if (!isOpen())
        return dropped;
    const QDeadlineTimer deadline = longestMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(longestMs);
    for (;;) {
        dropped += m_port->readAll();
        if (deadline.hasExpired() || !m_port->waitForReadyRead(quietMs))
            break;
    }
    dropped += m_port->readAll();
    return dropped;
}
