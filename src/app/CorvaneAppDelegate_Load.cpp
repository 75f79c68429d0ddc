#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/DeveloperLog.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/FileChooser.h"
#include "ui/core/InterfaceThread.h"
#include "ui/core/ModalRun.h"
#include "ui/core/ScopedPleaseWait.h"
#include "ui/core/Worker.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/NumberFileLoader.h"
#include "recipients/RecipientTableModel.h"
#include "recipients/RecipientTexts.h"
#include "ui/recipients/Load_Num_Info.h"

#include <QFile>

namespace {

// What a load needs from the window, taken on the interface thread in one go.
// The lists are copies: they share their rows until the window changes its own.
struct LoadInputs
{
    QString message;
    bool skipDuplicates = false;
    bool exclusionOn = false;
    corvane::RecipientList recipients;
    corvane::ExclusionNumbers exclusions;
};

} // namespace

void CorvaneAppDelegate::Load_Number()
{
    if (loadRunning())
        return;
    m_ui->_numberEdit->clear();
    // Yes drops the rows only once the file gave rows of its own: a cancelled
    // panel or a useless file must not cost the user the list.
    bool replace = false;
    if (m_recipients->rowCount() > 0) {
        Load_Num_Info question(this);
        const int answer = corvane::runModal(&question);
        if (answer == Load_Num_Info::kYes)
            replace = true;
        else if (answer != Load_Num_Info::kNo)
            return;
    }
    const QString path = corvane::chooseFileToOpen(this);
    if (path.isEmpty())
        return;
    m_loadReplaces = replace;

    m_loadWorker->start([this, path](const std::atomic<bool> &) { Load_NUM_Thread(path); },
                        QStringLiteral("number load"));
}

bool CorvaneAppDelegate::loadRunning() const
{
    return m_loadWorker->isRunning();
}

void CorvaneAppDelegate::Load_NUM_Thread(const QString &path)
{
    // Restore rather than enable: the Send button may be off for reasons of its own.
    const bool sendWasEnabled = corvane::callOnInterfaceThread([this] {
        const bool enabled = m_ui->_sent_btn->isEnabled();
        m_ui->_sent_btn->setEnabled(false);
        return enabled;
    });
    Load_Num_Func(path);
    corvane::callOnInterfaceThread([this, sendWasEnabled] { m_ui->_sent_btn->setEnabled(sendWasEnabled); });
}

void CorvaneAppDelegate::Load_Num_Func(const QString &path)
{
    const LoadInputs in = corvane::callOnInterfaceThread([this] {
        prev_list_item = m_recipients->rowCount();
        // Rows that are to go count for nothing, as duplicates neither.
        return LoadInputs{composerText(), m_ui->_Skip_Duplicate_Chk->checkState() == Qt::Checked,
                          m_ui->_Exclusion_Chk->checkState() == Qt::Checked,
                          m_loadReplaces ? corvane::RecipientList() : m_recipients->list(), m_exclusions->list()};
    });
    corvane::ScopedPleaseWait wait(*this);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Show_NSLog_Message(corvane::logLoad(), QtWarningMsg, QStringLiteral("Cannot read the number file ") + path);
        return;
    }
    const QByteArray content = file.readAll();
    file.close();

    const corvane::LoadedNumbers loaded = corvane::loadNumbers(content, corvane::isRtfPath(path), in.skipDuplicates,
                                                               in.exclusionOn, in.recipients, in.exclusions);
    // The new list is built here, index and all; the interface thread only
    // takes it over, so the table never reads a list being changed.
    corvane::RecipientList whole = in.recipients;
    whole.reserve(whole.size() + loaded.numbers.size());
    for (qsizetype i = 0; i < loaded.numbers.size(); ++i)
        whole.append(RecipientEntry{loaded.numbers.at(i), in.message}, loaded.identities.at(i));
    const bool added = corvane::callOnInterfaceThread([&] { return appendLoadedNumbers(whole); });
    wait.hide();
    // A line that is no number is never dropped without a word.
    QStringList said;
    if (!added)
        said << QString::fromLatin1(corvane::texts::kLoadAddedNothing);
    if (!loaded.invalid.isEmpty())
        said << corvane::invalidLinesText(loaded.invalid);
    if (!said.isEmpty())
        Show_MessageBox(said.join(QLatin1String("\n\n")));
}

bool CorvaneAppDelegate::appendLoadedNumbers(const corvane::RecipientList &whole)
{
    // whole is the list the load started from (empty for a replacing load) and the file's rows.
    if (whole.size() == (m_loadReplaces ? 0 : m_recipients->rowCount()))
        return false;
    if (m_loadReplaces)
        m_recipients->clear();
    // One insertion for the whole file keeps a long load from redrawing the table per row.
    m_recipients->appendExtended(whole);
    notePreviousComposerMessage();
    return true;
}

void CorvaneAppDelegate::waitForLoad()
{
    // The load reads no stop request; this serves its interface calls until it ends.
    m_loadWorker->stopAndWait();
}
