#include "sending/ui/SendJobRunner.h"

#include "core/ui/InterfaceThread.h"
#include "core/ui/Worker.h"
#include "modem/MFCSMS.h"
#include "sending/JobJournal.h"

#include <QPointer>

#include <algorithm>
#include <utility>

corvane::SendJobRunner::SendJobRunner(MFCSMS &modem, SendJobHost &host, QObject *parent)
    : QObject(parent), m_modem(modem), m_host(host)
{
}

corvane::SendJobRunner::~SendJobRunner()
{
    stopAndWait();
}

void corvane::SendJobRunner::stopAndWait()
{
    if (hasWorkers())
        Stop_SMS_Sending_Now.store(true);
    m_stopping = true;
    // Each worker stops and waits as it goes, serving the job's interface calls.
    std::vector<std::unique_ptr<Worker>> workers = std::exchange(m_workers, {});
    workers.clear();
    m_stopping = false;
}

void corvane::SendJobRunner::setSettings(const SendJobSettings &settings)
{
    m_settings = settings;
}

bool corvane::SendJobRunner::hasWorkers() const
{
    return std::any_of(m_workers.begin(), m_workers.end(),
                       [](const std::unique_ptr<Worker> &worker) { return worker->isRunning(); });
}

void corvane::SendJobRunner::forgetFinished()
{
    std::erase_if(m_workers, [](const std::unique_ptr<Worker> &worker) { return !worker->isRunning(); });
}

bool corvane::SendJobRunner::start()
{
    if (m_stopping || sendJobRunning())
        return false;
    forgetFinished();
    const SendJobSettings settings = m_settings;
    QPointer<SendJobRunner> self(this);
    auto worker = std::make_unique<Worker>();
    // The job reads Stop_SMS_Sending_Now, which stopAndWait sets.
    worker->start([this, self, settings](const std::atomic<bool> &) {
        SendJob job(m_modem, m_host, settings);
        JobJournal journal(QString::fromLatin1(kWindowJournalOrigin));
        job.addRecorder(&journal);
        if (!job.Send_SMS_Thread())
            return;
        const SendSummary summary = job.summary();
        postToInterfaceThread([self, summary] {
            if (self)
                emit self->jobFinished(summary);
        });
    }, QStringLiteral("send job"));
    m_workers.push_back(std::move(worker));
    return true;
}
