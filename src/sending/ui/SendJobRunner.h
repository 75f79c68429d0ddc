#pragma once
// Starts send jobs on worker threads for the Send button. A press while a job
// runs is ignored; two presses that race both start a thread, and the job's
// own one-step claim of sms_thread_var lets only the first of them run.

#include "sending/SendJob.h"

#include <QObject>

#include <memory>
#include <vector>

class MFCSMS;

namespace corvane {

class Worker;

class SendJobRunner : public QObject
{
    Q_OBJECT

public:
    SendJobRunner(MFCSMS &modem, SendJobHost &host, QObject *parent = nullptr);
    // Stops and waits for a running job (stopAndWait).
    ~SendJobRunner() override;

    void setSettings(const SendJobSettings &settings);
    SendJobSettings settings() const { return m_settings; }

    // Send_SMS_Btn: false when a job is running (the press is ignored).
    bool start();
    // True while a worker thread started here is alive.
    bool hasWorkers() const;
    // Asks a running job to stop and waits for every worker, serving the
    // job's interface calls meanwhile (call on the interface thread).
    void stopAndWait();

signals:
    // On the interface thread, after a job that ran has released sms_thread_var.
    void jobFinished(const corvane::SendSummary &summary);

private:
    void forgetFinished();

    MFCSMS &m_modem;
    SendJobHost &m_host;
    SendJobSettings m_settings;
    std::vector<std::unique_ptr<Worker>> m_workers;
    bool m_stopping = false;
};

} // namespace corvane
