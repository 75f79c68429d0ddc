#include "ui/sending/MainWindowSend.h"

#include "ui/sending/Send_Modeless.h"
#include "ui/sending/Send_Msg_Info.h"

#include <QWidget>

corvane::MainWindowSend::MainWindowSend(SendWindowControls controls, MFCSMS &modem)
    : QObject(controls.window), m_controls(controls)
{
    if (!m_controls.progress)
        m_controls.progress = new Send_Modeless(m_controls.window);
    if (!m_controls.fillQuestion)
        m_controls.fillQuestion = new Send_Msg_Info(m_controls.window);
    m_controls.fillQuestion->setRecipientModel(m_controls.recipients);
    m_host = std::make_unique<MainWindowSendHost>(m_controls);
    m_runner = std::make_unique<SendJobRunner>(modem, *m_host);
    connect(m_controls.progress, &Send_Modeless::holdRequested, m_runner.get(), &SendJobRunner::setHeld);
    connect(m_controls.progress, &Send_Modeless::stopRequested, m_runner.get(), &SendJobRunner::requestStop);
}

corvane::MainWindowSend::~MainWindowSend()
{
    // The runner goes first: it waits for a job that still uses the host.
    m_runner.reset();
}

bool corvane::MainWindowSend::send()
{
    return sendRows({});
}

bool corvane::MainWindowSend::sendRows(const QList<int> &rows)
{
    // The running job reads the rows it was given until it ends.
    if (sendJobRunning() || m_runner->isRunning())
        return false;
    m_host->setJobRows(rows);
    return m_runner->start();
}

void corvane::MainWindowSend::stopAndWait()
{
    m_runner->stopAndWait();
}
