/*
 * Drives two modal dialogs over a visible parent widget: a notice that opens after a settable
 * delay, and a question whose result depends on how it is closed. The tests hand a ModalDriver the
 * action to take before the dialog opens, because the code that opens it may not return until it
 * is answered. The open delay is set through the class rather than through one notice, so init()
 * puts it back to zero for every test. cleanup() deletes the parent and then fails the test if a
 * top-level widget is still visible.
 */
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "recipients/MessageLength.h"
#include "ui/recipients/Load_Num_Info.h"
#include "ui/recipients/Long_SMS_Dlg.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;


class RecipientsDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void longNoticeShowsItsTextAndOkCloses();
    void longNoticeWaitsItsDelay();
    void loadQuestionResults_data();
    void loadQuestionResults();

private:
    QWidget *m_main = nullptr;
};

void RecipientsDialogsTest::init()
{
    m_main = new QWidget;
    m_main->show();
    // longNoticeWaitsItsDelay() leaves 50 ms behind, and without this reset the tests that run
    // after it would inherit that delay.
    Long_SMS_Dlg::setOpenDelay(0ms);
}

void RecipientsDialogsTest::cleanup()
{
    delete m_main;
    m_main = nullptr;
    // Runs after the parent is deleted, so a dialog that goes with its parent is not counted,
    // while one that outlives it is reported by its object name.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " is left open"));
}

void RecipientsDialogsTest::longNoticeShowsItsTextAndOkCloses()
{
    const QString text = corvane::longSmsNoticeText(QString(311, u'a'), {});
    auto *notice = new Long_SMS_Dlg(m_main);
    QCOMPARE(Long_SMS_Dlg::defaultInstance(), notice);

    QString shown;
    QWidget *modal = nullptr;
    ModalDriver driver;
    driver.whenShown([&](QWidget *dialog) {
        modal = dialog;
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("_Msg_Val"));
        QVERIFY(label);
        shown = label->text();
        QVERIFY(ModalDriver::click(dialog, "OK"));
    });
    notice->Open_Dialog(text);

    // Even with a delay of 0 ms the notice comes from the event loop, so the test has to wait here
    // before it reads what the handler stored.
    QTRY_VERIFY(driver.shown());
    QCOMPARE(modal, notice);
    QCOMPARE(notice->palette().color(QPalette::Window), corvane::applicationBackground());
    QCOMPARE(shown, text);
    QCOMPARE(notice->noticeText(), shown);
    QCOMPARE(notice->result(), 1);
    QVERIFY(!notice->isVisible());
    delete notice;
}

void RecipientsDialogsTest::longNoticeWaitsItsDelay()
{
    auto *notice = new Long_SMS_Dlg(m_main);
    Long_SMS_Dlg::setOpenDelay(100ms);
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 shownAfter = -1;
    ModalDriver driver;
    driver.whenShown([&](QWidget *dialog) {
        shownAfter = elapsed.elapsed();
        QVERIFY(ModalDriver::click(dialog, "OK"));
    });
    notice->Open_Dialog(QStringLiteral("first"));
    // The wait is a timer: the caller goes on, and a later call while it
    // waits only brings the text up to date.
    QVERIFY(notice->isPending());
    notice->Open_Dialog(QStringLiteral("later"));
    QTRY_VERIFY(driver.shown());
    QVERIFY2(shownAfter >= 100, qPrintable(QString::number(shownAfter)));
    QCOMPARE(notice->noticeText(), QStringLiteral("later"));

    // Cancelled while it waits, it does not come, even well after its time.
    Long_SMS_Dlg::setOpenDelay(50ms);
    notice->Open_Dialog(QStringLiteral("cancelled"));
    notice->cancelPending();
    // Four times the 50 ms delay, so a timer that survived cancelPending() would have opened the
    // notice by now.
    QTest::qWait(200);
    QVERIFY(!notice->isVisible());
    delete notice;
}

void RecipientsDialogsTest::loadQuestionResults_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expected");
    QTest::newRow("Yes") << "Yes" << 1;
    QTest::newRow("No") << "No" << 0;
    QTest::newRow("Cancel") << "Cancel" << Load_Num_Info::kCancel;
    // Escape must not read as No, which would load the file after all.
    QTest::newRow("Escape") << "escape" << Load_Num_Info::kCancel;
}

void RecipientsDialogsTest::loadQuestionResults()
{
    QFETCH(QString, answer);
    QFETCH(int, expected);
    Load_Num_Info question(m_main);
    QVERIFY(question.questionText().contains(QStringLiteral("remove")));
    QCOMPARE(question.palette().color(QPalette::Window), corvane::applicationBackground());

    ModalDriver driver;
    driver.whenShown([&](QWidget *dialog) {
        QCOMPARE(dialog, &question);
        if (answer == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QVERIFY(ModalDriver::click(dialog, answer));
    });
    // Does not return until the handler has closed the question, so the driver has to be armed
    // first.
    QCOMPARE(corvane::runModal(&question), expected);
    QVERIFY(driver.shown());
    QVERIFY(!question.isVisible());
}

QTEST_MAIN(RecipientsDialogsTest)
#include "tst_recipients_dialogs.moc"
