#pragma once
// Every message box and Yes/No question of the application goes through one
// replaceable prompter. The window application installs one that shows real
// boxes on the interface thread (and blocks a worker caller until answered);
// tests install a scripted one that records the texts and gives the answers.

#include <QString>

namespace corvane {

class Prompter
{
public:
    virtual ~Prompter() = default;
    // text is the whole message as shown (already with its leading line end).
    virtual void showMessage(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    // The same question with "No" as the default button, for a question
    // whose Yes goes ahead with something that cannot be undone.
    virtual bool askYesNoDefaultNo(const QString &text) { return askYesNo(text); }
    // Closes a question with this text that is still waiting for its answer,
    // as if answered No: what it asked about has ended meanwhile. A prompter
    // that answers at once has nothing to close.
    virtual void withdrawQuestion(const QString &text) { (void)text; }
};

// Installs the process-wide prompter (not owned); null restores the default,
// which writes to the developer log and answers No.
void setPrompter(Prompter *prompter);
Prompter *prompter();

// Show_YES_NO_MessageBox with "No" as the default button.
bool askYesNoDefaultNo(const QString &text);

} // namespace corvane

void Show_MessageBox(const QString &text);
bool Show_YES_NO_MessageBox(const QString &text);
