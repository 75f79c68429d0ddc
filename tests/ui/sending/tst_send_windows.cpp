// The progress window and the fill question on their own: the wiring of
// their timers, buttons and results.

#include "core/SharedState.h"
#include "modem/MFCSMS.h"
#include "recipients/RecipientTableModel.h"
#include "sending/DelayedDelivery.h"
#include "ui/sending/Send_Modeless.h"
#include "ui/sending/Send_Msg_Info.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// Drives two send dialogs in isolation, with no sending job behind them: the tests call the calls
// a job would make on the progress window and click real buttons, then check signals, texts and
// return values. Questions raised by the progress window go to one scripted prompter shared by the
// tests, so an answer has to be queued before the click that asks. The fill question blocks in its
// own modal loop, so a driver callback registered beforehand operates it.
class SendWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void stopQuestion_data();
    void stopQuestion();
    void closingProgressWindowIsIgnored();
    void activityAnimationRunsOnItsTimer();
    void pauseShowsWhatTheJobCounts();
    void initialisingThenSendingState();
    void fillQuestionResults_data();
    void fillQuestionResults();

private:
    ScriptedPrompter m_prompter;
};

// QtTest calls this before every test function and again for each data row. Without the reset, the
// second row of stopQuestion would find the first row's question still listed and fail its
// comparison with a single-entry list.
void SendWindowsTest::init()
{
    m_prompter.clear();
}

void SendWindowsTest::stopQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes stops") << true;
    QTest::newRow("no goes on") << false;
}

void SendWindowsTest::stopQuestion()
{
    QFETCH(bool, yes);
    Send_Modeless window;
    window.showInitialising(3);
    // The stop button is disabled while initialising, and a click on a disabled button does
    // nothing, so the window has to reach the sending state first.
    window.showSending();
    m_prompter.answer(yes);
    QSignalSpy stops(&window, &Send_Modeless::stopRequested);
    QSignalSpy holds(&window, &Send_Modeless::holdRequested);

    // The click is delivered synchronously: question, answer and signals are all finished when it
    // returns, so the spies can be read without waiting.
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("_stop_btn")), Qt::LeftButton);

    QCOMPARE(m_prompter.questions(),
             QStringList{QStringLiteral("\nTerminating the current process will stop sending text messages to "
                                        "the remaining contacts. Are you sure you want to continue?")});
    QCOMPARE(stops.size(), yes ? 1 : 0);
    // Held while asked, released after the answer either way.
    QCOMPARE(holds.size(), 2);
    QCOMPARE(holds.at(0).at(0).toBool(), true);
    QCOMPARE(holds.at(1).at(0).toBool(), false);
}

void SendWindowsTest::closingProgressWindowIsIgnored()
{
    QWidget main;
    main.show();
    Send_Modeless window(&main);
    window.showInitialising(2);
    // Escape would normally reject a dialog and hide it; here only closeProgress() may do that.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    window.closeProgress();
    QVERIFY(!window.isVisible());
}

void SendWindowsTest::activityAnimationRunsOnItsTimer()
{
    Send_Modeless window;
    window.showInitialising(1);
    window.setActivityInterval(20);
    QSignalSpy values(window.findChild<QProgressBar *>(QStringLiteral("_Curr_Progress")), &QProgressBar::valueChanged);

    window.startTimerThread();
    // Six changes are needed to see the bar wrap: five steps of 20 reach 100, and the sixth shows
    // 20 again without passing through 0. More ticks may arrive before the wait ends, so only the
    // first six are compared.
    QTRY_VERIFY_WITH_TIMEOUT(values.count() >= 6, 5000);
    window.stopTimerThread();

    QList<int> seen;
    for (int i = 0; i < 6; ++i)
        seen << values.at(i).at(0).toInt();
    QCOMPARE(seen, (QList<int>{20, 40, 60, 80, 100, 20}));
    const int stoppedAt = window.messageProgress();
    // Waits five intervals of 20 ms with the event loop running, so a timer that was still active
    // would move the value.
    QTest::qWait(100);
    QCOMPARE(window.messageProgress(), stoppedAt);
}

void SendWindowsTest::pauseShowsWhatTheJobCounts()
{
    // The window keeps no count of its own: it shows each second the job tells.
    Send_Modeless window;
    window.showInitialising(3);
    window.showSending();
    QSignalSpy texts(&window, &Send_Modeless::pauseTextShown);

    // Times are in milliseconds: 120000 gives "2 Minutes 0 Seconds." and 119000 gives "1 Minute 59
    // Seconds.". Below a minute the minutes part is dropped, and 1000 uses the singular "1
    // Second.".
    window.Pausing_Timer_Thread(corvane::pauseTimeText(120000));
    QVERIFY(!window.currentNumberVisible());
    window.showPauseLeft(119000);
    window.showPauseLeft(1000);
    window.showPauseLeft(0);
    window.endPause();

    QStringList shown;
    for (const QList<QVariant> &args : texts)
        shown << args.at(0).toString();
    const QString p = QStringLiteral("Pausing the process for ");
    // The closing empty string comes from endPause(), which clears the text and brings the current
    // number back.
    QCOMPARE(shown, (QStringList{p + "2 Minutes 0 Seconds.", p + "1 Minute 59 Seconds.", p + "1 Second.",
                                 p + "0 Seconds.", QString()}));
    QVERIFY(window.currentNumberVisible());
}

void SendWindowsTest::initialisingThenSendingState()
{
    QWidget main;
    main.show();
    Send_Modeless window(&main);
    window.showInitialising(7);
    QVERIFY(window.isVisible());
    // The progress window is modal from initialisation on, before any row is sent.
    QCOMPARE(QApplication::activeModalWidget(), &window);
    QVERIFY(!window.stopEnabled());
    QVERIFY(!window.overallVisible());
    QVERIFY(!window.currentNumberVisible());
    QCOMPARE(window.totalText(), QStringLiteral("7"));
    QCOMPARE(window.counterText(), QStringLiteral("Initializing mobile phone device to send sms ..."));

    window.showSending();
    window.showRow(3, 7, QStringLiteral("5551234"));
    QVERIFY(window.stopEnabled());
    QVERIFY(window.overallVisible());
    QCOMPARE(window.overallMaximum(), 7);
    QCOMPARE(window.overallValue(), 3);
    QCOMPARE(window.counterText(), QStringLiteral("Message 3 of 7"));
    QCOMPARE(window.currentNumberText(), QStringLiteral("5551234"));
}

void SendWindowsTest::fillQuestionResults_data()
{
    // An empty radio name leaves the preselected choice alone, which the test expects to be "all".
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("button"); // empty: Escape
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");

    const QStringList own = {"kept", "", " "};
    QTest::newRow("OK all") << "" << "_ok_btn" << 1 << QStringList{"new", "new", "new"};
    // A message of one space is not blank.
    QTest::newRow("OK blank") << "_fill_msg_blank" << "_ok_btn" << 1 << QStringList{"kept", "new", " "};
    QTest::newRow("Continue") << "_fill_msg_blank" << "_continue_btn" << 0 << own;
    QTest::newRow("Cancel") << "" << "_cancel_btn" << int(Send_Msg_Info::kCancelled) << own;
    // Escape must not read as Continue, which would send.
    QTest::newRow("Escape") << "" << "" << int(Send_Msg_Info::kCancelled) << own;
}

void SendWindowsTest::fillQuestionResults()
{
    QFETCH(QString, radio);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QStringList, messages);

    QWidget main;
    main.show();
    corvane::RecipientTableModel model;
    model.append(RecipientEntry{"111", "kept"});
    model.append(RecipientEntry{"222", ""});
    model.append(RecipientEntry{"333", " "});
    // A decoy in the global: the fill has to use the text passed to runQuestion(), so this string
    // must never turn up in the model.
    Message_IS = QStringLiteral("not the message asked about");
    Send_Msg_Info dialog(&main);
    dialog.setRecipientModel(&model);

    ModalDriver driver;
    bool allWasChosen = false;
    // Registered before runQuestion(), which does not return until the dialog closes. The initial
    // choice is stored in a flag and checked later, because a failing QVERIFY in here would leave
    // only the lambda, not the test.
    driver.whenShown([&](QWidget *modal) {
        allWasChosen = modal->findChild<QRadioButton *>(QStringLiteral("_fill_msg_all"))->isChecked();
        if (!radio.isEmpty())
            ModalDriver::click(modal, radio);
        if (button.isEmpty())
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            ModalDriver::click(modal, button);
    });
    QCOMPARE(dialog.runQuestion(QStringLiteral("new")), result);
    QVERIFY(driver.shown());
    QVERIFY(allWasChosen);
    // Also holds for the rows that picked the blank option: once the question is over, the dialog
    // reports "all" again.
    QVERIFY(dialog.allChosen());
    for (int i = 0; i < messages.size(); ++i)
        QCOMPARE(model.list().at(i).Message, messages.at(i));
}

// Supplies a main() with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(SendWindowsTest)
#include "tst_send_windows.moc"
