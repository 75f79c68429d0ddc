#include "virtualphone/MessageRecorder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>

namespace corvane {

void MessageRecorder::setJsonLogPath(const QString &path)
{
    std::lock_guard lock(m_mutex);
    m_jsonPath = path;
}

void MessageRecorder::addCommand(const QString &line)
{
    std::lock_guard lock(m_mutex);
    m_commands.append(line);
}

void MessageRecorder::addSubmission(const ReceivedMessage &message)
{
    {
        std::lock_guard lock(m_mutex);
        m_submissions.append(message);
        appendJsonLine("submission", message);
        // A receiving phone keys parts by sender and reference; here the
        // destination stands for the sender.
        gsm::DecodedSubmit part;
        part.destination = message.destination;
        part.concatenated = message.isConcatenated();
        part.concatReference = message.concatReference;
        part.concatTotal = message.concatTotal;
        part.concatSequence = message.concatSequence;
        part.text = message.text;
        if (const auto whole = m_reassembler.add(part)) {
            ReceivedMessage joined = message;
            joined.text = whole->text;
            if (joined.isConcatenated()) {
                joined.data.clear();
                joined.concatSequence = 0;
            }
            completeMessage(joined);
        }
    }
    m_changed.notify_all();
}

void MessageRecorder::completeMessage(const ReceivedMessage &message)
{
    m_messages.append(message);
    appendJsonLine("message", message);
}

void MessageRecorder::appendJsonLine(const char *kind, const ReceivedMessage &message)
{
    if (m_jsonPath.isEmpty())
        return;
    QJsonObject line {
        {QStringLiteral("kind"), QLatin1String(kind)},
        {QStringLiteral("mode"), message.mode},
        {QStringLiteral("destination"), message.destination},
        {QStringLiteral("serviceCentre"), message.serviceCentre},
        {QStringLiteral("coding"), message.coding},
        {QStringLiteral("class"), message.messageClass},
        {QStringLiteral("reference"), message.concatReference},
        {QStringLiteral("total"), message.concatTotal},
        {QStringLiteral("sequence"), message.concatSequence},
        {QStringLiteral("text"), message.text},
    };
    if (!message.data.isEmpty())
        line.insert(QStringLiteral("data"), message.data);
    // Opened and closed per line, so a reader sees each line as soon as it is written.
    QFile file(m_jsonPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QStringList MessageRecorder::commandLog() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

QList<ReceivedMessage> MessageRecorder::submissions() const
{
    std::lock_guard lock(m_mutex);
    return m_submissions;
}

QList<ReceivedMessage> MessageRecorder::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

bool MessageRecorder::waitForMessages(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_messages.size() >= count; });
}

} // namespace corvane
