#pragma once
// The client end of a virtual phone in tests: a real QSerialPort on the
// slave path, raw 8N1 without flow control, read until a final result.

#include <QElapsedTimer>
#include <QSerialPort>

class PhoneLine
{
public:
    bool open(const QString &path)
    {
        m_port.setPortName(path);
        if (!m_port.open(QIODevice::ReadWrite))
            return false;
        return m_port.setBaudRate(QSerialPort::Baud19200) && m_port.setDataBits(QSerialPort::Data8)
               && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop)
               && m_port.setFlowControl(QSerialPort::NoFlowControl);
    }

    bool write(const QByteArray &bytes)
    {
        return m_port.write(bytes) == bytes.size() && m_port.waitForBytesWritten(1000);
    }

    // Writes, then reads until what arrived ends in a final result or the
    // prompt, or until timeoutMs passes.
    QByteArray exchange(const QByteArray &bytes, int timeoutMs = 3000)
    {
        if (!write(bytes))
            return "<write failed>";
        return readAnswer(timeoutMs);
    }

    QByteArray readAnswer(int timeoutMs = 3000)
    {
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        while (!isComplete(received) && clock.elapsed() < timeoutMs) {
            if (m_port.bytesAvailable() > 0 || m_port.waitForReadyRead(int(timeoutMs - clock.elapsed())))
                received += m_port.readAll();
            else if (m_port.error() != QSerialPort::NoError && m_port.error() != QSerialPort::TimeoutError)
                break;
        }
        return received;
    }

    // Reads until at least count bytes came, or timeoutMs passes.
    QByteArray readBytes(qsizetype count, int timeoutMs = 3000)
    {
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        while (received.size() < count && clock.elapsed() < timeoutMs) {
            if (m_port.bytesAvailable() > 0 || m_port.waitForReadyRead(int(timeoutMs - clock.elapsed())))
                received += m_port.readAll();
            else if (m_port.error() != QSerialPort::NoError && m_port.error() != QSerialPort::TimeoutError)
                break;
        }
        return received;
    }

    // Everything that arrives within ms (for answers that must not come).
    QByteArray readFor(int ms)
    {
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (m_port.waitForReadyRead(int(ms - clock.elapsed())))
                received += m_port.readAll();
            else if (m_port.error() != QSerialPort::NoError && m_port.error() != QSerialPort::TimeoutError)
                break;
        }
        return received + m_port.readAll();
    }

    QSerialPort &port() { return m_port; }

    static bool isComplete(const QByteArray &received)
    {
        return received.endsWith("\r\nOK\r\n") || received.endsWith("ERROR\r\n")
               || ((received.contains("+CMS ERROR: ") || received.contains("+CME ERROR: ")) && received.endsWith("\r\n"))
               || received.endsWith("\r\n> ");
    }

private:
    QSerialPort m_port;
};
