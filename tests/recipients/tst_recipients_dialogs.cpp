#include "core/ui/ModalRun.h"
#include "recipients/MessageLength.h"
#include "recipients/ui/Load_Num_Info.h"
#include "recipients/ui/Long_SMS_Dlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Runs act on the modal dialog once it is up; fails the test if none comes.
void whenModalShows(const std::function<void(QWidget *)> &act)
{
    auto *timer = new QTimer(qApp);
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            act(modal);
            // A failed check inside act must not leave the test waiting on the dialog.
            if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
                dialog->done(-99);
        } else if (waited->elapsed() > 5000) {
            timer->stop();
            qWarning("no modal dialog appeared");
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->done(-99);
            }
        } else {
            return;
        }
        delete waited;
        timer->deleteLater();
    });
    timer->start(10);
}

void click(QWidget *dialog, const char *buttonName)
{
    auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(buttonName));
    QVERIFY2(button, buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class RecipientsDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void longNoticeShowsItsTextAndOkCloses_data();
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
    Long_SMS_Dlg::setOpenDelay(0ms);
}

void RecipientsDialogsTest::cleanup()
{
    delete m_main;
    m_main = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " is left open"));
}

void RecipientsDialogsTest::longNoticeShowsItsTextAndOkCloses_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("opening");
    QTest::newRow("gsm") << false << "Your current message is exceeding the typical SMS Length of 160 Characters.";
    QTest::newRow("unicode") << true
                             << "Your current message is exceeding the typical Unicode SMS (non-English text SMS) "
                                "Length of 70 Characters.";
}

void RecipientsDialogsTest::longNoticeShowsItsTextAndOkCloses()
{
    QFETCH(bool, unicode);
    QFETCH(QString, opening);
    auto *notice = new Long_SMS_Dlg(m_main);
    QCOMPARE(Long_SMS_Dlg::defaultInstance(), notice);

    QString shown;
    QWidget *modal = nullptr;
    whenModalShows([&](QWidget *dialog) {
        modal = dialog;
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("_Msg_Val"));
        QVERIFY(label);
        shown = label->text();
        click(dialog, "_OK_Btn");
    });
    notice->Open_Dialog(unicode);

    QCOMPARE(modal, notice);
    QVERIFY(shown.startsWith(opening));
    QCOMPARE(shown, corvane::longSmsNoticeText(unicode));
    QCOMPARE(notice->noticeText(), shown);
    QCOMPARE(notice->result(), 1);
    QVERIFY(!notice->isVisible());
    delete notice;
}

void RecipientsDialogsTest::longNoticeWaitsItsDelay()
{
    auto *notice = new Long_SMS_Dlg(m_main);
    Long_SMS_Dlg::setOpenDelay(300ms);
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 shownAfter = -1;
    whenModalShows([&](QWidget *dialog) {
        shownAfter = elapsed.elapsed();
        click(dialog, "_OK_Btn");
    });
    notice->Open_Dialog(false);
    QVERIFY2(shownAfter >= 300, qPrintable(QString::number(shownAfter)));
    delete notice;
}

void RecipientsDialogsTest::loadQuestionResults_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expected");
    QTest::newRow("Yes") << "_Yes_Btn" << 1;
    QTest::newRow("No") << "_No_Btn" << 0;
    QTest::newRow("Cancel") << "_Cancel_Btn" << Load_Num_Info::kCancel;
    // Escape must not read as No, which would load the file after all.
    QTest::newRow("Escape") << "escape" << Load_Num_Info::kCancel;
}

void RecipientsDialogsTest::loadQuestionResults()
{
    QFETCH(QString, answer);
    QFETCH(int, expected);
    Load_Num_Info question(m_main);
    QVERIFY(question.questionText().contains(QStringLiteral("remove")));
    QVERIFY(Load_Num_Info::kCancel != 0 && Load_Num_Info::kCancel != 1);

    whenModalShows([&](QWidget *dialog) {
        QCOMPARE(dialog, &question);
        if (answer == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            click(dialog, answer.toLatin1().constData());
    });
    QCOMPARE(corvane::runModal(&question), expected);
    QVERIFY(!question.isVisible());
}

QTEST_MAIN(RecipientsDialogsTest)
#include "tst_recipients_dialogs.moc"
