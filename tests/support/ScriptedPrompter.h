#pragma once
// A prompter for tests: records every message and question, answers questions
// from a script (default Yes when the script runs dry) and is safe to call from
// worker threads.

#include "core/Prompter.h"

#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QStringList>

class ScriptedPrompter final : public corvane::Prompter
{
public:
    ScriptedPrompter() { corvane::setPrompter(this); }
    ~ScriptedPrompter() override { corvane::setPrompter(nullptr); }

    void showMessage(const QString &text) override
    {
        QMutexLocker lock(&m_mutex);
        m_messages << text;
    }
    bool askYesNo(const QString &text) override
    {
        QMutexLocker lock(&m_mutex);
        m_questions << text;
        return m_answers.isEmpty() ? m_defaultAnswer : m_answers.dequeue();
    }
    bool askYesNoDefaultNo(const QString &text) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_defaultNoQuestions << text;
        }
        return askYesNo(text);
    }

    void answer(bool yes)
    {
        QMutexLocker lock(&m_mutex);
        m_answers.enqueue(yes);
    }
    void setDefaultAnswer(bool yes)
    {
        QMutexLocker lock(&m_mutex);
        m_defaultAnswer = yes;
    }
    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    QStringList questions() const
    {
        QMutexLocker lock(&m_mutex);
        return m_questions;
    }
    // The questions asked with "No" as their default button (also in questions()).
    QStringList defaultNoQuestions() const
    {
        QMutexLocker lock(&m_mutex);
        return m_defaultNoQuestions;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_messages.clear();
        m_questions.clear();
        m_defaultNoQuestions.clear();
        m_answers.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_messages;
    QStringList m_questions;
    QStringList m_defaultNoQuestions;
    QQueue<bool> m_answers;
    bool m_defaultAnswer = true;
};
