#pragma once
// The exchange line: the serial line every AT command travels over. Raw, 8N1,
// no flow control, at the speed the device already has, so the AT+CMGS prompt
// arrives without a line end and nothing is echoed back. Blocking calls only:
// create, use and destroy it on one thread; no event loop is needed.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QSerialPort;

class ExchangeLine
{
public:
    // When a read ends. The fallback rules (time since the read began, byte
    // limit) always hold; complete ends it as soon as the text in hand is a
    // whole answer. Silence of a whole limit cannot come before the deadline.
    struct ReadRule
    {
        std::function<bool(const QByteArray &)> complete;
        int limitMs = 1000; // the whole read, however the bytes arrive
        qsizetype maxBytes = 4096;
        QByteArray initial; // bytes already in hand (what came after the previous answer)
    };

    struct ReadResult
    {
        QByteArray bytes;
        bool complete = false; // ended by the rule's complete test
    };

    explicit ExchangeLine(const QString &devicePath);
    ~ExchangeLine();
    ExchangeLine(const ExchangeLine &) = delete;
    ExchangeLine &operator=(const ExchangeLine &) = delete;

    bool open();
    bool isOpen() const;
    void close();
    QString devicePath() const;
    QString errorText() const;

    void setReadTimeout(double seconds);
    int readTimeoutMs() const { return m_readTimeoutMs; }

    // Every byte in one go; false for an empty text, a closed line or a short write.
    bool write(const QByteArray &bytes);
    ReadResult read(const ReadRule &rule);
    // Drops what arrives until the line has been quiet for quietMs, or for at
    // most longestMs in all (negative: no such bound) on a line that never stops.
    QByteArray drain(int quietMs, int longestMs = -1);

private:
    QString m_path;
    std::unique_ptr<QSerialPort> m_port;
    int m_readTimeoutMs = 1000;
};
