/*
 * Drives the real message boxes, the please-wait panel, the shared window instance and modal
 * dialogs, and checks how work passes between a worker and the interface thread. Calls that block
 * on a box are answered by a ModalDriver handler set up beforehand, which notes what it sees and
 * presses a button or key. Tests that need a second thread mostly go through runOnWorker, which
 * keeps events running so that a worker blocked on the interface thread gets its answer. The
 * prompter is installed before each test and taken out after it, and no window may still be
 * visible then.
 */
#include "ui/core/Appearance.h"
#include "ui/core/InterfaceThread.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/ScopedPleaseWait.h"
#include "ui/core/SharedInstance.h"
#include "ui/core/WidgetPrompter.h"
#include "support/ModalDriver.h"

#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Runs job on a worker and keeps the interface thread's events going until it ends.
template<class F>
bool runOnWorker(F job)
{
    // QThread::create() does not start the thread, and the caller owns it, hence the delete at the
    // end.
    QThread *worker = QThread::create(job);
    worker->start();
    // qWaitFor runs events while it polls. A plain wait() here would deadlock with a job that is
    // itself blocked on a call to the interface thread.
    const bool ended = QTest::qWaitFor([worker] { return worker->isFinished(); }, 10000);
    // The job refers to locals of the calling test, so this must not return while it still runs,
    // even when the ten seconds are over. Deleting a running QThread would also abort the program.
    worker->wait();
    delete worker;
    return ended;
}

// A window class shared the way the application's windows are.
class SharedProbe : public QWidget, public corvane::SharedInstance<SharedProbe>
{
public:
    // Registering happens in the constructor, so merely making a probe is enough to offer it as
    // the shared one. The parent defaults to null, which leaves such a probe to be owned by
    // whoever asked for it.
    explicit SharedProbe(QWidget *parent = nullptr) : QWidget(parent) { recordInstance(this); }
};

} // namespace

class CoreWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void messageBoxLooks_data();
    void messageBoxLooks();
    void yesNoAnswers_data();
    void yesNoAnswers();
    void callOnInterfaceThreadRunsThereAndReturns();
    void queuedUpdateForADestroyedWindowIsDropped();
    void callForAWindowThatIsGoneGivesTheStoppingAnswer();
    void pleaseWaitShowsAsSheetFromAWorker();
    void pleaseWaitGuardHidesOnEveryWayOut_data();
    void pleaseWaitGuardHidesOnEveryWayOut();
    void sharedInstanceIsTheFirstMadeUntilItGoes();
    void runModalGivesResultAndHides();

private:
    // The real prompter, not a scripted one: boxes do come up, and a test that asks something
    // needs a driver to close them.
    corvane::WidgetPrompter m_prompter;
};

void CoreWindowsTest::init()
{
    corvane::setPrompter(&m_prompter);
}

void CoreWindowsTest::cleanup()
{
    // Taken out before the check below, because a failing QVERIFY2 returns at once and would leave
    // the prompter installed.
    corvane::setPrompter(nullptr);
    // Runs after the test function has returned, so windows on its stack are already gone. One
    // that is still visible has outlived its test.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->metaObject()->className()));
}

void CoreWindowsTest::messageBoxLooks_data()
{
    QTest::addColumn<bool>("fromWorker");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("interface thread") << false << "Phone numbers-Messages list is empty."
                                      << "\nPhone numbers-Messages list is empty.";
    // A text that starts with a line end comes after two of them.
    QTest::newRow("worker, own line end") << true << "\nHelp file does not exist!"
                                          << "\n\nHelp file does not exist!";
    // Plain text: markup-looking numbers are shown as typed.
    QTest::newRow("no markup") << false << "<b>123</b> 50%" << "\n<b>123</b> 50%";
}

void CoreWindowsTest::messageBoxLooks()
{
    QFETCH(bool, fromWorker);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    ModalDriver driver;
    QString seenText, seenInformative;
    QStringList seenButtons;
    Qt::WindowModality modality = Qt::NonModal;
    QColor background;
    // Set up before the job, since the call under test blocks until its box is closed. A QVERIFY
    // in here leaves just the lambda, so the looks are copied out and compared afterwards.
    driver.whenShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seenText = box->text();
        seenInformative = box->informativeText();
        seenButtons = ModalDriver::buttonTexts(box);
        modality = box->windowModality();
        background = box->palette().color(QPalette::Window);
        // Pressing OK lets the blocked call return, so everything wanted from the box has to be
        // read before this.
        QVERIFY(ModalDriver::click(box, "OK"));
    });
    // Written on the worker in one of the rows and read here. It shows that the call came back
    // once the box was answered, not merely that a box appeared.
    std::atomic<bool> returned{false};
    auto job = [&] {
        Show_MessageBox(text);
        returned = true;
    };
    if (fromWorker)
        QVERIFY(runOnWorker(job));
    else
        job();
    QVERIFY(driver.shown());
    QVERIFY(returned);
    QCOMPARE(seenText, shown);
    QCOMPARE(seenInformative, QString());
    QCOMPARE(seenButtons, QStringList{"OK"});
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(background, QColor(241, 244, 250));
}

void CoreWindowsTest::yesNoAnswers_data()
{
    QTest::addColumn<bool>("fromWorker");
    // Either the text of the button to click, or the lower-case words "return" and "escape" for a
    // key press. Case matters: "No" clicks a button.
    QTest::addColumn<QString>("act");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("defaultNo");
    QTest::newRow("Yes") << false << "Yes" << true << false;
    QTest::newRow("No") << false << "No" << false << false;
    QTest::newRow("Return takes the default") << false << "return" << true << false;
    QTest::newRow("Escape is No") << false << "escape" << false << false;
    QTest::newRow("worker waits for No") << true << "No" << false << false;
    QTest::newRow("worker waits for Yes") << true << "Yes" << true << false;
    // The question whose Yes cannot be undone: Return takes No.
    QTest::newRow("default No: Return is No") << false << "return" << false << true;
    QTest::newRow("default No: Yes") << true << "Yes" << true << true;
}

void CoreWindowsTest::yesNoAnswers()
{
    QFETCH(bool, fromWorker);
    QFETCH(QString, act);
    QFETCH(bool, expected);
    QFETCH(bool, defaultNo);
    // Starts with its own line end. The box must show it unchanged, where a message box would have
    // put one more in front.
    const QString question = QStringLiteral("\nDo you really want to exit from 'KOLT Corvane'?");

    ModalDriver driver;
    QString seenText;
    QStringList seenButtons;
    QString defaultText;
    driver.whenShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seenText = box->text();
        seenButtons = ModalDriver::buttonTexts(box);
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (act == "return")
            QTest::keyClick(box, Qt::Key_Return);
        else if (act == "escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QVERIFY(ModalDriver::click(box, act));
    });
    // -1 stands for no answer yet, so a call that did not return cannot pass for a No, which is 0.
    std::atomic<int> answer{-1};
    auto job = [&] {
        answer = (defaultNo ? corvane::askYesNoDefaultNo(question) : Show_YES_NO_MessageBox(question)) ? 1 : 0;
    };
    if (fromWorker)
        QVERIFY(runOnWorker(job));
    else
        job();
    QVERIFY(driver.shown());
    QCOMPARE(answer.load(), expected ? 1 : 0);
    QCOMPARE(seenText, question);  // no line end added to a question
    QCOMPARE(seenButtons.size(), 2);
    QVERIFY(seenButtons.contains("Yes") && seenButtons.contains("No"));
    // With their letters: Alt+Y and Alt+N answer too.
    QCOMPARE(defaultText, defaultNo ? QStringLiteral("&No") : QStringLiteral("&Yes"));
}

void CoreWindowsTest::callOnInterfaceThreadRunsThereAndReturns()
{
    QThread *interfaceThread = QThread::currentThread();
    // Written on the interface thread while the worker is blocked in the call, and read after the
    // worker was joined, so it needs no atomic.
    QThread *ranOn = nullptr;
    QString result;
    QVERIFY(runOnWorker([&] {
        result = corvane::callOnInterfaceThread([&] {
            ranOn = QThread::currentThread();
            return QStringLiteral("done");
        });
    }));
    QCOMPARE(ranOn, interfaceThread);
    QCOMPARE(result, QStringLiteral("done"));

    // Already there: a plain call, no event loop needed.
    QCOMPARE(corvane::callOnInterfaceThread([] { return 7; }), 7);

    // Posting queues even when done from the interface thread itself: the flag is still false on
    // the next line and turns true once QTRY_VERIFY runs events.
    bool posted = false;
    corvane::postToInterfaceThread([&] { posted = true; });
    QVERIFY(!posted);
    QTRY_VERIFY(posted);
}

void CoreWindowsTest::queuedUpdateForADestroyedWindowIsDropped()
{
    // Held by pointer so that it can be destroyed in mid-test, while an update for it is still
    // queued.
    auto closing = std::make_unique<QWidget>();
    QWidget staying;
    bool closingUpdated = false;
    bool stayingUpdated = false;
    // Queued from a worker while the interface thread runs no events.
    std::thread worker([&] {
        corvane::updateOnInterfaceThread(closing.get(), [&] { closingUpdated = true; });
        corvane::updateOnInterfaceThread(&staying, [&] { stayingUpdated = true; });
    });
    // A bare thread and join() instead of runOnWorker, which would run events and deliver both
    // updates too early. That join() returns at all shows that updateOnInterfaceThread does not
    // wait for the update.
    worker.join();
    QVERIFY(!closingUpdated && !stayingUpdated);
    closing.reset();
    // Updates arrive in order: once the later one has run, the earlier one was dropped.
    QTRY_VERIFY(stayingUpdated);
    QVERIFY(!closingUpdated);

    // On the interface thread itself the update is a plain call.
    corvane::updateOnInterfaceThread(&staying, [&] { closingUpdated = true; });
    QVERIFY(closingUpdated);
}

void CoreWindowsTest::callForAWindowThatIsGoneGivesTheStoppingAnswer()
{
    // The QPointer turns null when the widget is deleted, which is how the callee can tell that
    // the window is gone.
    QPointer<QObject> gone = new QWidget;
    delete gone.data();
    QWidget alive;
    bool ran = false;
    // Starts as the opposite of the fallback, so a false afterwards must have come from the call.
    bool answerForGone = true;
    int answerForAlive = 0;
    QVERIFY(runOnWorker([&] {
        // The last argument is the answer given when the window no longer exists. For the living
        // window below, 1 comes from the function and the fallback -1 stays unused.
        answerForGone = corvane::callOnInterfaceThread(gone, [&] { return ran = true; }, false);
        corvane::callOnInterfaceThread(gone, [&] { ran = true; });
        answerForAlive = corvane::callOnInterfaceThread(&alive, [] { return 1; }, -1);
    }));
    QVERIFY(!ran);
    QVERIFY(!answerForGone);
    QCOMPARE(answerForAlive, 1);
}

void CoreWindowsTest::pleaseWaitShowsAsSheetFromAWorker()
{
    QWidget main;
    corvane::applyApplicationBackground(&main);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Made after its parent and so destroyed before it. The other way round, the parent would
    // delete an object that lives on the stack.
    PleaseWait_Modeless panel(&main);
    QVERIFY(!panel.panelText().isEmpty());
    QVERIFY(panel.findChildren<QPushButton *>().isEmpty());

    bool visibleWhenShowReturned = false;
    QVERIFY(runOnWorker([&] {
        panel.Show_Create_Modeless();
        // Widgets may be touched only on the interface thread, so the worker asks for the
        // visibility through a blocking call.
        visibleWhenShowReturned = corvane::callOnInterfaceThread([&] { return panel.isVisible(); });
    }));
    QVERIFY(visibleWhenShowReturned);
    QCOMPARE(panel.windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), &panel);
    QCOMPARE(panel.palette().color(QPalette::Window), QColor(241, 244, 250));
    // Escape must not take the panel down under the worker.
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY(panel.isVisible());

    QVERIFY(runOnWorker([&] { panel.Hide_Destroy_Modeless(); }));
    QVERIFY(!panel.isVisible());
    main.hide();
}

void CoreWindowsTest::pleaseWaitGuardHidesOnEveryWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("end of scope") << "end";
    QTest::newRow("early return") << "return";
    QTest::newRow("exception") << "throw";
    QTest::newRow("hidden before the end") << "hide";
}

void CoreWindowsTest::pleaseWaitGuardHidesOnEveryWayOut()
{
    QFETCH(QString, way);
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    PleaseWait_Modeless panel(&main);
    bool shownInside = false;
    bool hiddenBeforeTheEnd = false;
    // A lambda, so that the early return and the exception leave the guard's scope while the test
    // goes on to look at the panel.
    const auto work = [&] {
        corvane::ScopedPleaseWait wait(panel);
        shownInside = panel.isVisible();
        if (way == u"return")
            return;
        if (way == u"throw")
            throw std::runtime_error("the work failed");
        if (way == u"hide") {
            // The guard's destructor still runs after this, so hiding twice has to leave the panel
            // hidden.
            wait.hide();
            hiddenBeforeTheEnd = !panel.isVisible();
        }
    };
    try {
        work();
    } catch (const std::runtime_error &) {
        // Reached in the "throw" row alone; an exception in another row fails here.
        QCOMPARE(way, QStringLiteral("throw"));
    }
    QVERIFY(shownInside);
    QVERIFY(!panel.isVisible());
    QCOMPARE(hiddenBeforeTheEnd, way == u"hide");
    main.hide();
}

void CoreWindowsTest::sharedInstanceIsTheFirstMadeUntilItGoes()
{
    QVERIFY(!SharedProbe::current());
    auto first = std::make_unique<SharedProbe>();
    // Records itself too, but the first one keeps the place. When that one goes, the second does
    // not move up: current() is null and defaultInstance() makes a third.
    SharedProbe second;
    QCOMPARE(SharedProbe::defaultInstance(), first.get());
    first.reset();
    QVERIFY(!SharedProbe::current());
    // Asked for when none is recorded: a new one, without a parent.
    std::unique_ptr<SharedProbe> made(SharedProbe::defaultInstance());
    QVERIFY(made.get() != &second);
    QVERIFY(!made->parent());
    QCOMPARE(SharedProbe::current().data(), made.get());
}

void CoreWindowsTest::runModalGivesResultAndHides()
{
    QWidget main;
    main.show();
    QDialog dialog(&main);
    ModalDriver driver;
    Qt::WindowModality modality = Qt::NonModal;
    driver.whenShown([&](QWidget *modal) {
        modality = modal->windowModality();
        // 2 is neither Accepted (1) nor Rejected (0), so it shows that runModal hands the dialog's
        // own result through.
        static_cast<QDialog *>(modal)->done(2);
    });
    QCOMPARE(corvane::runModal(&dialog), 2);
    QCOMPARE(modality, Qt::WindowModal);
    QVERIFY(!dialog.isVisible());
    main.hide();
}

QTEST_MAIN(CoreWindowsTest)
#include "tst_core_windows.moc"
