// The main window's offer, at start, to bring back the list of a send that
// was interrupted (a crash, a kill, a power cut) with each row's outcome.

#include "app/CorvaneAppDelegate.h"

#include "core/Prompter.h"
#include "recipients/RecipientTableModel.h"
#include "sending/JobJournal.h"

#include <QTimer>

void CorvaneAppDelegate::offerToRestoreInterruptedJob()
{
    corvane::JournalState state;
    if (!corvane::findInterruptedJournal(QString::fromLatin1(corvane::kWindowJournalOrigin), &state))
        return;
    // Asked once: whatever the answer, the journal is closed.
    const bool restore = m_recipients->rowCount() == 0 && Show_YES_NO_MessageBox(corvane::restoreQuestion(state));
    corvane::closeInterruptedJournal(state.path);
    if (!restore)
        return;
    m_recipients->append(state.rows);
    QList<int> rows;
    rows.reserve(state.rows.size());
    for (int i = 0; i < state.rows.size(); ++i)
        rows.append(i);
    m_recipients->setStatuses(rows, state.statuses);
}
