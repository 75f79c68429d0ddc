/*
 * Runs a send job on the worker and reports its end to the interface thread. start() builds the
 * job on the worker and gives it the worker's stop and hold flags; stopAndWait() refuses new
 * starts while it waits. jobFinished follows only when Send_SMS_Thread returns true.
 */
#include "ui/sending/SendJobRunner.h"

#include "ui/core/InterfaceThread.h"
#include "modem/MFCSMS.h"
#include "sending/JobJournal.h"

#include <QPointer>

corvane::SendJobRunner::SendJobRunner(MFCSMS &modem, SendJobHost &host, QObject *parent)
    : QObject(parent), m_modem(modem), m_host(host)
{
}

corvane::SendJobRunner::~SendJobRunner()
{
    // The worker's function uses this object, the modem and the host, so it must end first.
    stopAndWait();
}

void corvane::SendJobRunner::stopAndWait()
{
    // A press of Send while the job's interface calls are served starts nothing.
    m_stopping = true;
    m_worker.stopAndWait();
    m_stopping = false;
}

void corvane::SendJobRunner::setSettings(const SendJobSettings &settings)
{
    m_settings = settings;
}

bool corvane::SendJobRunner::start()
{
    if (m_stopping || sendJobRunning() || m_worker.isRunning())
        return false;
    // A copy: setSettings during a job affects the next one.
    const SendJobSettings settings = m_settings;
    QPointer<SendJobRunner> self(this);
    const StopFlags *requests = &m_worker.requests();
    return m_worker.start([this, self, settings, requests](const std::atomic<bool> &) {
        SendJob job(m_modem, m_host, settings);
        job.setStopFlags(requests);
        JobJournal journal(QString::fromLatin1(kWindowJournalOrigin));
        job.addRecorder(&journal);
        if (!job.Send_SMS_Thread())
            return;
        const SendSummary summary = job.summary();
        // The runner may be deleted before the posted call runs, hence the check of self.
        postToInterfaceThread([self, summary] {
            if (self)
                emit self->jobFinished(summary);
        });
    }, QStringLiteral("send job"));
}
