#pragma once
// Runs one body at a time on a thread of its own, for an owner on the
// interface thread. The body reads the stop request through the flag it is
// given; waiting keeps serving the interface thread's events, so a body
// blocked on a call to the interface thread (callOnInterfaceThread) still
// ends. Destruction asks the body to stop and waits the same way.

#include "core/StopFlags.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace corvane {

class Worker : public QObject
{
    Q_OBJECT

public:
    using Body = std::function<void(const std::atomic<bool> &stopRequested)>;

    explicit Worker(QObject *parent = nullptr);
    // stopAndWait: the owner is going away, so finished is not emitted.
    ~Worker() override;

    // Starts body on a new thread named name; false, and nothing started,
    // while an earlier body still runs. An earlier body's finished is
    // emitted first if it is still queued.
    bool start(Body body, const QString &name = QString());
    // True from start until the body has returned and its thread ended.
    bool isRunning() const;

    void requestStop();
    bool stopRequested() const { return m_requests.stop.load(); }
    // Asks the body to hold before its next step until released; the body
    // reads it in requests().hold. Each start clears both requests.
    void setHeld(bool held);
    // The body's stop flag (the one it is given) and its hold, for a body
    // that hands them on to the code it runs.
    const StopFlags &requests() const { return m_requests; }

    // Waits for the body to end while serving the interface thread's events,
    // then applies what the body queued for the interface thread and emits
    // finished, if that has not happened yet. Call on the interface thread.
    void wait();
    // Requests stop and waits the same way, but drops finished.
    void stopAndWait();

signals:
    // On the interface thread, once for each body that ran, after what the
    // body queued for the interface thread before it returned.
    void finished();

private:
    void serveUntilEnded();
    void deliverFinished(quint64 run);

    std::unique_ptr<QThread> m_thread;
    StopFlags m_requests;
    quint64 m_run = 0;
    bool m_finishPending = false;
};

} // namespace corvane
