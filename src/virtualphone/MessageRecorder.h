#pragma once
// What a virtual phone has been told: the command lines, every accepted
// submission, and the messages a receiving phone would show once all parts of
// a concatenation are in. Written by the phone's thread, read by any thread.

#include "gsm/SubmitDecoder.h"
#include "virtualphone/VirtualPhoneProfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

namespace corvane {

class MessageRecorder
{
public:
    void setJsonLogPath(const QString &path);

    void addCommand(const QString &line);
    void addSubmission(const ReceivedMessage &message);

    QStringList commandLog() const;
    QList<ReceivedMessage> submissions() const;
    QList<ReceivedMessage> messages() const;
    bool waitForMessages(int count, int timeoutMs) const;

private:
    void completeMessage(const ReceivedMessage &message);
    void appendJsonLine(const char *kind, const ReceivedMessage &message);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QString m_jsonPath;
    QStringList m_commands;
    QList<ReceivedMessage> m_submissions;
    QList<ReceivedMessage> m_messages;
    gsm::Reassembler m_reassembler;
};

} // namespace corvane
