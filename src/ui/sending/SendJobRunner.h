#pragma once
// Starts send jobs on one worker thread for the Send button. A press while a
// job runs is ignored. The worker's requests are the job's only stop and hold.

#include "ui/core/Worker.h"
#include "sending/SendJob.h"

#include <QObject>

class MFCSMS;

namespace corvane {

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
    // True while the job's thread is alive.
    bool isRunning() const { return m_worker.isRunning(); }
    // Stop: the job ends before its next row (or its wait for reports).
    void requestStop() { m_worker.requestStop(); }
    bool stopRequested() const { return m_worker.stopRequested(); }
    // While the Stop question is open the job holds before its next message.
    void setHeld(bool held) { m_worker.setHeld(held); }
    // Asks a running job to stop and waits for it, serving the job's
    // interface calls meanwhile (call on the interface thread).
    void stopAndWait();

signals:
    // On the interface thread, after a job that ran has released sms_thread_var.
    void jobFinished(const corvane::SendSummary &summary);

private:
    MFCSMS &m_modem;
    SendJobHost &m_host;
    SendJobSettings m_settings;
    Worker m_worker;
    bool m_stopping = false;
};

} // namespace corvane
