#include "ui/core/InterfaceThread.h"
#include "ui/core/Worker.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

constexpr int kEndTimeoutMs = 10000;

// Runs until asked to stop; started tells the test the body is under way.
corvane::Worker::Body untilStopped(std::atomic<bool> &started, std::atomic<bool> &sawStop)
{
    return [&started, &sawStop](const std::atomic<bool> &stopRequested) {
        started.store(true);
        while (!stopRequested.load())
            QThread::yieldCurrentThread();
        sawStop.store(true);
    };
}

} // namespace

class WorkerTest : public QObject
{
    Q_OBJECT

private slots:
    void runsBodyOnItsThreadAndFinishesOnTheInterfaceThread();
    void stopRequestReachesTheBody();
    void holdAndStopAreTheBodysRequests();
    void waitServesBlockingCallsAndAppliesQueuedWorkFirst();
    void destructionStopsAndWaitsWithoutFinished_data();
    void destructionStopsAndWaitsWithoutFinished();
};

void WorkerTest::runsBodyOnItsThreadAndFinishesOnTheInterfaceThread()
{
    corvane::Worker worker;
    QThread *bodyThread = nullptr;
    QThread *finishedThread = nullptr;
    std::atomic<bool> release{false};
    connect(&worker, &corvane::Worker::finished, this, [&] { finishedThread = QThread::currentThread(); });
    QSignalSpy finished(&worker, &corvane::Worker::finished);

    QVERIFY(worker.start(
        [&](const std::atomic<bool> &) {
            bodyThread = QThread::currentThread();
            while (!release.load())
                QThread::yieldCurrentThread();
        },
        QStringLiteral("test body")));
    QVERIFY(worker.isRunning());
    QVERIFY2(!worker.start([](const std::atomic<bool> &) {}), "a second body started while one runs");

    release.store(true);
    QVERIFY(finished.wait(kEndTimeoutMs));
    QVERIFY(!worker.isRunning());
    QCOMPARE(finished.count(), 1);
    QVERIFY(bodyThread != nullptr);
    QVERIFY(bodyThread != QThread::currentThread());
    QCOMPARE(finishedThread, QThread::currentThread());

    // The worker runs another body once the last one ended; a stop request of
    // the last run does not carry over.
    worker.requestStop();
    worker.setHeld(true);
    bool stopSeen = true;
    bool holdSeen = true;
    QVERIFY(worker.start([&](const std::atomic<bool> &stop) {
        stopSeen = stop.load();
        holdSeen = worker.requests().hold.load();
    }));
    worker.wait();
    QCOMPARE(finished.count(), 2);
    QVERIFY(!stopSeen);
    QVERIFY(!holdSeen);
}

void WorkerTest::holdAndStopAreTheBodysRequests()
{
    // The body hands its requests on by reference: the stop it is given is
    // the worker's own, and a hold set while it runs reaches it.
    corvane::Worker worker;
    std::atomic<bool> sawHold {false};
    std::atomic<bool> sameStop {false};
    QVERIFY(worker.start([&](const std::atomic<bool> &stop) {
        sameStop.store(&stop == &worker.requests().stop);
        while (!worker.requests().hold.load() && !stop.load())
            QThread::yieldCurrentThread();
        sawHold.store(worker.requests().hold.load());
        while (!stop.load())
            QThread::yieldCurrentThread();
    }));
    worker.setHeld(true);
    QTRY_VERIFY_WITH_TIMEOUT(sawHold.load(), kEndTimeoutMs);
    worker.requestStop();
    worker.wait();
    QVERIFY(sameStop.load());
    QVERIFY(worker.stopRequested());
}

void WorkerTest::stopRequestReachesTheBody()
{
    corvane::Worker worker;
    QSignalSpy finished(&worker, &corvane::Worker::finished);
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    QVERIFY(worker.start(untilStopped(started, sawStop)));
    QTRY_VERIFY_WITH_TIMEOUT(started.load(), kEndTimeoutMs);
    QVERIFY(worker.isRunning());

    worker.requestStop();
    QVERIFY(worker.stopRequested());
    worker.wait();
    QVERIFY(sawStop.load());
    QVERIFY(!worker.isRunning());
    // wait() returns after the ending was delivered, and it is delivered once.
    QCOMPARE(finished.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
}

void WorkerTest::waitServesBlockingCallsAndAppliesQueuedWorkFirst()
{
    // The interface thread sits in wait() while the body needs an answer from
    // it: without serving events there, both would wait for ever.
    QObject window;
    QStringList order;
    corvane::Worker worker;
    connect(&worker, &corvane::Worker::finished, this, [&] { order << QStringLiteral("finished"); });
    int answer = 0;
    QVERIFY(worker.start([&](const std::atomic<bool> &) {
        answer = corvane::callOnInterfaceThread(QPointer<QObject>(&window), [] { return 42; }, -1);
        corvane::updateOnInterfaceThread(&window, [&] { order << QStringLiteral("update"); });
    }));
    worker.wait();
    QCOMPARE(answer, 42);
    QCOMPARE(order, QStringList({QStringLiteral("update"), QStringLiteral("finished")}));
}

void WorkerTest::destructionStopsAndWaitsWithoutFinished_data()
{
    QTest::addColumn<bool>("blockedOnInterfaceThread");
    QTest::newRow("running") << false;
    QTest::newRow("blocked on a call to the interface thread") << true;
}

void WorkerTest::destructionStopsAndWaitsWithoutFinished()
{
    QFETCH(bool, blockedOnInterfaceThread);
    QObject window;
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    std::atomic<bool> called{false};
    int finishedCount = 0;
    auto worker = std::make_unique<corvane::Worker>();
    connect(worker.get(), &corvane::Worker::finished, this, [&] { ++finishedCount; });
    if (blockedOnInterfaceThread) {
        // The body is already waiting on the interface thread when the
        // destructor starts: nothing serves its call but the destructor.
        QVERIFY(worker->start([&](const std::atomic<bool> &stop) {
            started.store(true);
            corvane::callOnInterfaceThread(QPointer<QObject>(&window), [&] { called.store(true); });
            sawStop.store(stop.load());
        }));
        // No events here, so that the call stays unserved.
        while (!started.load())
            QThread::yieldCurrentThread();
    } else {
        QVERIFY(worker->start(untilStopped(started, sawStop)));
        QTRY_VERIFY_WITH_TIMEOUT(started.load(), kEndTimeoutMs);
    }

    worker.reset();
    QVERIFY(sawStop.load());
    QCOMPARE(called.load(), blockedOnInterfaceThread);
    QCoreApplication::processEvents();
    QCOMPARE(finishedCount, 0);
}

QTEST_GUILESS_MAIN(WorkerTest)
#include "tst_worker.moc"
