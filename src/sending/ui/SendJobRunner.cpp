#include "sending/ui/SendJobRunner.h"

#include "core/ui/InterfaceThread.h"
#include "modem/MFCSMS.h"

#include <QCoreApplication>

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
    const QList<QPointer<QThread>> workers = std::exchange(m_workers, {});
    for (const QPointer<QThread> &worker : workers) {
        // The job may be waiting for the interface thread, which is this one.
        while (worker && !worker->wait(10))
            QCoreApplication::processEvents();
        delete worker.data();
    }
    m_stopping = false;
}

void corvane::SendJobRunner::setSettings(const SendJobSettings &settings)
{
    m_settings = settings;
}

bool corvane::SendJobRunner::hasWorkers() const
{
    for (const QPointer<QThread> &worker : m_workers) {
        if (worker && !worker->isFinished())
            return true;
    }
    return false;
}

void corvane::SendJobRunner::forgetFinished()
{
    m_workers.removeIf([](const QPointer<QThread> &worker) { return !worker || worker->isFinished(); });
}

bool corvane::SendJobRunner::start()
{
    if (m_stopping || sendJobRunning())
        return false;
    forgetFinished();
    const SendJobSettings settings = m_settings;
    QPointer<SendJobRunner> self(this);
    QThread *worker = QThread::create([this, self, settings] {
        SendJob job(m_modem, m_host, settings);
        if (!job.Send_SMS_Thread())
            return;
        const SendSummary summary = job.summary();
        postToInterfaceThread([self, summary] {
            if (self)
                emit self->jobFinished(summary);
        });
    });
    worker->setObjectName(QStringLiteral("send job"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workers.append(worker);
    worker->start();
    return true;
}
