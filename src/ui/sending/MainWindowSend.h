#pragma once
// Everything a window needs to send: the progress window and the fill
// question as sheets over it, the host that serves the job from the
// interface thread, and the runner that starts jobs on workers.

#include "ui/sending/MainWindowSendHost.h"
#include "ui/sending/SendJobRunner.h"

#include <QObject>

#include <memory>

class MFCSMS;

namespace corvane {

class MainWindowSend : public QObject
{
    Q_OBJECT

public:
    // controls.window is the parent of the two dialogs and of this object;
    // controls.progress and controls.fillQuestion are made here when null.
    MainWindowSend(SendWindowControls controls, MFCSMS &modem);
    ~MainWindowSend() override;

    Send_Modeless *progress() const { return m_controls.progress; }
    Send_Msg_Info *fillQuestion() const { return m_controls.fillQuestion; }
    SendJobRunner *runner() const { return m_runner.get(); }

    // Send_SMS_Btn: false when the press was ignored because a job runs.
    bool send();
    // The same job as if the list held only these rows, in this order.
    bool sendRows(const QList<int> &rows);
    // Stops a running job and waits for it (the application is about to end).
    void stopAndWait();

private:
    SendWindowControls m_controls;
    std::unique_ptr<MainWindowSendHost> m_host;
    std::unique_ptr<SendJobRunner> m_runner;
};

} // namespace corvane
