#include "core/Prompter.h"

#include "core/DeveloperLog.h"

#include <atomic>

namespace {

class LogOnlyPrompter final : public corvane::Prompter
{
public:
    void showMessage(const QString &text) override
    {
        Show_NSLog_Message(corvane::logGeneral(), QtWarningMsg, QStringLiteral("Message: ") + text);
    }
    bool askYesNo(const QString &text) override
    {
        Show_NSLog_Message(corvane::logGeneral(), QtWarningMsg, QStringLiteral("Question (answered No): ") + text);
        return false;
    }
};

LogOnlyPrompter g_logOnly;
std::atomic<corvane::Prompter *> g_prompter{nullptr};

} // namespace

void corvane::setPrompter(Prompter *p)
{
    g_prompter.store(p);
}

corvane::Prompter *corvane::prompter()
{
    Prompter *p = g_prompter.load();
    return p ? p : &g_logOnly;
}

void Show_MessageBox(const QString &text)
{
    corvane::prompter()->showMessage(QStringLiteral("\n") + text);
}

bool Show_YES_NO_MessageBox(const QString &text)
{
    return corvane::prompter()->askYesNo(text);
}

bool corvane::askYesNoDefaultNo(const QString &text)
{
    return prompter()->askYesNoDefaultNo(text);
}
