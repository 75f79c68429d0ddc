#include "ui/core/Worker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <utility>

namespace {
constexpr int kServeSliceMs = 10;
} // namespace

corvane::Worker::Worker(QObject *parent)
    : QObject(parent)
{
}

corvane::Worker::~Worker()
{
    stopAndWait();
}

bool corvane::Worker::start(Body body, const QString &name)
{
    if (isRunning())
        return false;
    // The last body's ending, if still queued, comes first; its receivers may
    // have started another body meanwhile.
    wait();
    if (isRunning())
        return false;
    m_requests.reset();
    const quint64 run = ++m_run;
    m_finishPending = true;
    m_thread.reset(QThread::create([this, run, body = std::move(body)] {
        body(m_requests.stop);
        // Queued behind everything the body queued for the interface thread.
        QMetaObject::invokeMethod(this, [this, run] { deliverFinished(run); }, Qt::QueuedConnection);
    }));
    if (!name.isEmpty())
        m_thread->setObjectName(name);
    m_thread->start();
    return true;
}

bool corvane::Worker::isRunning() const
{
    return m_thread && !m_thread->isFinished();
}

void corvane::Worker::requestStop()
{
    m_requests.stop.store(true);
}

void corvane::Worker::setHeld(bool held)
{
    m_requests.hold.store(held);
}

void corvane::Worker::serveUntilEnded()
{
    if (!m_thread)
        return;
    // The body may be waiting for the interface thread, which is this one.
    while (!m_thread->wait(QDeadlineTimer(kServeSliceMs)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, kServeSliceMs);
}

void corvane::Worker::wait()
{
    serveUntilEnded();
    if (!m_finishPending)
        return;
    // Delivers the body's queued work and, last, its queued ending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    deliverFinished(m_run);
}

void corvane::Worker::stopAndWait()
{
    m_finishPending = false;
    requestStop();
    serveUntilEnded();
}

void corvane::Worker::deliverFinished(quint64 run)
{
    if (run != m_run || !m_finishPending)
        return;
    m_finishPending = false;
    // The body has returned; its thread only has to end.
    m_thread->wait();
    emit finished();
}
