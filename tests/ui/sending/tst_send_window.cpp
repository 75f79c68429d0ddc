// The send through its windows, end to end: the Send button, the host, the
// job on its worker, the real modem layer and a virtual phone on a real
// pseudo-terminal; what the phone received and what the stores hold.

#include "SendRig.h"

#include "core/DataFolder.h"
#include "ui/core/WidgetPrompter.h"
#include "device/DeviceTableModel.h"
#include "ui/device/Phone_List_Wnd.h"
#include "gsm/MessageParts.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/RecipientTexts.h"
#include "sending/DelayedDelivery.h"
#include "sending/LargeSendSetting.h"
#include "sending/SendTexts.h"
#include "support/FileLines.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QFile>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using corvane::ReceivedMessage;
using corvane::SendSummary;
using corvane::VirtualPhone;
using corvane::VirtualPhoneProfile;
namespace text = corvane::sendtext;

namespace {

// An upper bound and not a delay: the QTRY macros go on as soon as their condition holds, so the
// full minute is spent just when something hangs.
constexpr int kJobTimeoutMs = 60000;

// Puts a text in the form in which the prompter records a message, with a line break in front.
// Yes/No questions are compared without it, as with kBlankQuestion.
QString shown(const QString &message)
{
    return QStringLiteral("\n") + message;
}

// Starts a phone with the given profile and hands its ownership to the caller. A phone that cannot
// start ends the whole run through qFatal, because QVERIFY returns without a value and so cannot
// be used in a function that returns one.
std::unique_ptr<VirtualPhone> startPhone(VirtualPhoneProfile profile = {})
{
    auto phone = std::make_unique<VirtualPhone>(std::move(profile));
    QString error;
    if (!phone->start({}, &error))
        qFatal("virtual phone did not start: %s", qPrintable(error));
    return phone;
}

// Reads the file anew at each call. init() removes it before every test, so the counts cover the
// jobs of the current test, two of them where a test sends twice.
QStringList sentRecords()
{
    return linesOf(Sent_Item_Path);
}

// The number of a sent record (BEL number VT message BEL date VT status).
QString recordNumber(const QString &record)
{
    // For BEL 111 VT Hi BEL date VT status, the section before the first VT is BEL 111, and mid(1)
    // drops the BEL to leave 111.
    return record.section(QChar(0x0B), 0, 0).mid(1);
}

// Keeps the order and the repeats of the list, so one comparison finds a missing number, a wrong
// order and a message that went twice.
QStringList destinations(const QList<ReceivedMessage> &messages)
{
    QStringList numbers;
    for (const ReceivedMessage &m : messages)
        numbers << m.destination;
    return numbers;
}

} // namespace

// Every test gets a new window from init() and starts its own phone, since the phone's profile is
// what sets the scene. The usual path is to select the device, add rows, set options, press a
// button through sendAndWait(), and then compare the job's summary, what the phone received, the
// sent records and what the prompter was asked or told. Tests that have to act while a job runs
// click the button themselves and wait on the progress window instead.
class SendWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void delayedDeliveryOption();
    void sendsEachRowAsItsMessage_data();
    void sendsEachRowAsItsMessage();
    void textModePhoneSaysLongMessagesGoUnlinked();
    void duplicateRowIsSkipped();
    void excludedRowIsSkippedAndTableRebuilt();
    void unusableAppliedListAsksBeforeSending_data();
    void unusableAppliedListAsksBeforeSending();
    void preconditions_data();
    void preconditions();
    void blankMessageQuestionNoSendsNothing();
    void fillQuestion_data();
    void fillQuestion();
    void cancelledFillIsAskedAgain_data();
    void cancelledFillIsAskedAgain();
    void refusedRowIsNamedAndTheRestSent();
    void largeSendAsksFirst_data();
    void largeSendAsksFirst();
    void simPinIsAskedInAMaskedField();
    void retriesOptionReachesTheJob();
    void phoneHangsUpAfterFirstMessage();
    void phoneNeverAnswersMessageEnd();
    void stopDuringRow_data();
    void stopDuringRow();
    void unansweredStopQuestionClosesWhenTheJobEnds();
    void openStopQuestionHoldsTheJob_data();
    void openStopQuestionHoldsTheJob();
    void stopDuringPause();
    void batchPauseCountsDown();
    void twoQuickPressesStartOneJob();
    void windowCoveredAndResponsiveDuringJob();
    void statusAndSendingAgainWhatDidNotGo();
    void sendSelectedLooksAtTheSelectedRowsOnly();
    void sendSelectedCompletesAPartlySentRow();
    void deliveryReportsInTheStatusColumn();
    void stopWaitingForReports();
    void laterReportsReachTheirRows_data();
    void laterReportsReachTheirRows();

private:
    SendSummary sendAndWait(const char *button = "_sent_btn");
    QList<int> selectedRows() const;
    void useSettings(int paceMs = 10);

    // One folder for the whole class, so whatever init() does not remove stays for later tests.
    // deliveryReportsInTheStatusColumn() depends on this when it builds a second window and finds
    // the options of the first.
    QTemporaryDir m_data;
    // Answers and records questions and messages without showing a box. The tests that need real
    // message boxes register a WidgetPrompter for a while and then put this one back.
    ScriptedPrompter m_prompter;
    std::unique_ptr<SendRig> m_rig;
    // Belongs to the current test. cleanup() releases it after the rig, whose destructor stops a
    // job and waits for it, so the phone is still there while that job winds down.
    std::unique_ptr<VirtualPhone> m_phone;
};

// Qt Test runs none of the test functions when this one fails, so init() can rely on the folder.
void SendWindowTest::initTestCase()
{
    QVERIFY(m_data.isValid());
}

void SendWindowTest::init()
{
    m_prompter.clear();
    // Questions are answered Yes unless a test queues something else. Tests that expect a No
    // therefore call answer(false) before they send.
    m_prompter.setDefaultAnswer(true);
    m_rig = std::make_unique<SendRig>(m_data.path());
    QFile::remove(Sent_Item_Path);
    QFile::remove(Templates_Path);
    QFile::remove(Applied_Exclusion_Path);
    QFile::remove(corvane::largeSendSettingPath()); // every list here is below the default
    Check_Path_And_Create_Files();
    m_rig->window->show();
    m_rig->window->activateWindow();
    // Some tests read QApplication::focusWidget() and type into it, and that is null as long as no
    // window of the application is active.
    QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    useSettings();
}

void SendWindowTest::cleanup()
{
    // A check that fails in the middle of a test returns at once and can leave the job running. It
    // gets its time to end here before the window and the phone are taken away.
    if (m_rig)
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->runner()->isRunning(), kJobTimeoutMs);
    m_rig.reset();
    m_phone.reset();
    // A global that outlives the rig. Left set, it would name a phone that is gone, and the "no
    // device" case of preconditions() would start with a device.
    sel_port_bsd_str.clear();
    // Read after the rig is destroyed, so a job that did not bring the value back to 0 is reported
    // with the test that caused it and not with a later one.
    QCOMPARE(sms_thread_var.load(), 0);
}

// Replaces the runner's settings as a whole, so fields not named here go back to their defaults. A
// test that wants to change one value has to start from runner()->settings(), as
// batchPauseCountsDown() does. The 3000 ms answer timeout lies well above the slowest submission
// set up in these tests, 800 ms, so a slow phone is not taken for a silent one.
void SendWindowTest::useSettings(int paceMs)
{
    corvane::SendJobSettings settings;
    settings.paceMs = paceMs;
    settings.reportListenMs = 50;
    m_rig->runner()->setSettings(settings);
    m_rig->modem().setSubmissionAnswerTimeout(3000);
}

// Clicks the named button and returns the summary of the job that this click ended. Sends that are
// refused or cancelled before anything reaches the phone end through jobFinished too, so the same
// helper serves them. If no job has ended at all, the result is a default SendSummary, and the
// caller's comparisons then run on that.
SendSummary SendWindowTest::sendAndWait(const char *button)
{
    // Compared with the count before the click and not with a fixed number, since several tests
    // send twice with the same rig.
    const int before = m_rig->finishedJobs;
    QTest::mouseClick(m_rig->button(button), Qt::LeftButton);
    // QTRY_VERIFY returns without a value when it fails, which does not compile in a function that
    // returns a SendSummary; the lambda gives it a void function to leave. A timeout is recorded
    // as a failure, but control still goes on to the next line.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(m_rig->finishedJobs > before, kJobTimeoutMs); }();
    // The finished signal and the runner's idle state are two separate events. Waiting for both
    // lets the caller start the next job or read the tables straight away.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_rig->runner()->isRunning(), kJobTimeoutMs); }();
    return m_rig->lastSummary.value_or(SendSummary());
}

QList<int> SendWindowTest::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_rig->table()->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model does not promise row order, so the rows are sorted to make them
    // comparable with a fixed list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The two boxes follow the option: disabled and without a choice while it is off, enabled with
// default values once it is ticked. The default texts are compared with their spaces, which other
// tests also have to match when they choose an entry by its text.
void SendWindowTest::delayedDeliveryOption()
{
    QCheckBox *option = m_rig->option("_Delayed_Delivry_Chk");
    QComboBox *count = m_rig->combo("_delayed_msg_count_combo");
    QComboBox *time = m_rig->combo("_delayed_time_combo");
    QVERIFY(!count->isEnabled() && !time->isEnabled());
    // On the box itself: the row is wider than what a click toggles.
    const QPoint onBox(6, option->height() / 2);

    QTest::mouseClick(option, Qt::LeftButton, {}, onBox);
    QVERIFY(count->isEnabled() && time->isEnabled());
    QCOMPARE(count->currentText(), QStringLiteral("15"));
    QCOMPARE(time->currentText(), QStringLiteral(" 2  Minutes"));

    QTest::mouseClick(option, Qt::LeftButton, {}, onBox);
    QVERIFY(!count->isEnabled() && !time->isEnabled());
    // Index -1 is a combo box without a choice. Unticking drops the values rather than only
    // greying them out, so a later tick starts from the defaults again.
    QCOMPARE(count->currentIndex(), -1);
    QCOMPARE(time->currentIndex(), -1);
}

// The cases differ in the alphabet, the message class and the number of parts. A 7-bit SMS that
// belongs to a longer message has room for 153 septets, so 200 letters are cut into 153 and 47 and
// make two parts. The Cyrillic text has 11 characters and fits in one UCS-2 SMS, which holds 70.
void SendWindowTest::sendsEachRowAsItsMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<QString>("coding");
    QTest::addColumn<int>("parts");

    QTest::newRow("7-bit") << QStringLiteral("Hello from Corvane") << false << false << "7bit" << 1;
    QTest::newRow("ucs2") << QStringLiteral("Привет, мир") << true << false << "ucs2" << 1;
    QTest::newRow("flash") << QStringLiteral("Read me now") << false << true << "7bit" << 1;
    // Over 160 septets: one message to the receiver, in concatenated parts.
    QTest::newRow("long") << QString(200, QLatin1Char('x')) << false << false << "7bit" << 2;
}

// Sends one message to three rows and compares what arrived with what was asked for: order, text,
// coding, class and parts. It also checks the traces on this side, which are one sent record for
// every row and a single completion message.
void SendWindowTest::sendsEachRowAsItsMessage()
{
    QFETCH(QString, message);
    QFETCH(bool, unicode);
    QFETCH(bool, flash);
    QFETCH(QString, coding);
    QFETCH(int, parts);

    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    const QStringList numbers = {"5550001", "5550002", "5550003"};
    m_rig->addRows(numbers, message);
    m_rig->option("_Unicode_SMS_Chk")->setChecked(unicode);
    // On a list that cannot be edited, setCurrentText picks the entry with exactly this text and
    // changes nothing when there is none, so the two names have to match the window's entries.
    m_rig->combo("_Msg_TypeComboBox")->setCurrentText(flash ? QStringLiteral("Notification") : QStringLiteral("Normal Message"));
    m_rig->option("_Save_Sent_Item_Chk")->setChecked(true);

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Completed);
    const QList<ReceivedMessage> received = m_phone->messages();
    QCOMPARE(destinations(received), numbers);
    for (const ReceivedMessage &m : received) {
        QCOMPARE(m.text, message);
        QCOMPARE(m.coding, coding);
        // Class 0 is the one a phone shows at once, the flash message. For a normal message the
        // virtual phone gives -1.
        QCOMPARE(m.messageClass, flash ? 0 : -1);
        QCOMPARE(m.concatTotal, parts);
    }
    // messages() holds joined messages and submissions() the single SMS. The long case has 3 of
    // the first and 3 * 2 = 6 of the second.
    QCOMPARE(m_phone->submissions().size(), numbers.size() * parts);
    const QStringList records = sentRecords();
    // One record for a row and not for a part: the long case, with its six SMS, leaves three
    // records as well.
    QCOMPARE(records.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(recordNumber(records.at(i)), numbers.at(i));
    QCOMPARE(m_prompter.messages(), QStringList{shown(corvane::SendJob::completionText(summary))});
    QVERIFY(!m_rig->progress()->isVisible());
}

// A text-mode phone sends a long message as separate SMS: the window says so
// before the rows, and the rows go on.
void SendWindowTest::textModePhoneSaysLongMessagesGoUnlinked()
{
    VirtualPhoneProfile textOnly;
    // The answer to which AT+CMGF modes the phone has. Mode 1 is text mode, so this phone does not
    // offer PDU mode, where the header that links the parts would be carried.
    textOnly.cmgfModes = QStringLiteral("(1)");
    m_phone = startPhone(textOnly);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222"}, QString(200, u'a'));

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Completed);
    // Nothing ties the parts together, so the phone cannot join them and lists two messages for
    // each number. The second number still follows after both parts of the first.
    QCOMPARE(destinations(m_phone->messages()), (QStringList{"111", "111", "222", "222"}));
    // The order counts: the notice about unlinked messages comes first and the completion message
    // second. The rows went out in between without a question.
    QCOMPARE(m_prompter.messages(),
             (QStringList{shown(text::kUnlinkedLongMessages.arg(2).arg(2)),
                          shown(corvane::SendJob::completionText(summary))}));
}

// The third row repeats the number of the first. One message goes to 111, and the progress window
// shows the repeated number with the skipped suffix rather than passing over it in silence.
void SendWindowTest::duplicateRowIsSkipped()
{
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "111"}, QStringLiteral("Hi"));
    m_rig->option("_Skip_Duplicate_Chk")->setChecked(true);
    // Connected before the send, because the numbers pass by quickly and the window keeps just the
    // latest. The spy keeps all of them in order.
    QSignalSpy numbersShown(m_rig->progress(), &Send_Modeless::currentNumberTextShown);

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(destinations(m_phone->messages()), (QStringList{"111", "222"}));
    QStringList texts;
    for (const QList<QVariant> &args : numbersShown)
        texts << args.at(0).toString();
    QVERIFY2(texts.contains(QStringLiteral("111") + text::kSkippedSuffix), qPrintable(texts.join('|')));
    // The caption in front reads with a skipped or excluded number as with a sent one.
    const QString caption = m_rig->progress()->findChild<QLabel *>(QStringLiteral("_current_send_label"))->text();
    QVERIFY2(!caption.contains(QStringLiteral("Sending")), qPrintable(caption));
    QVERIFY(caption.endsWith(QLatin1Char(':')));
}

// The applied file names a list by its file name without the ending: the line Blocked leads to
// Blocked.KOLT, which holds 222. That number gets no message and no sent record but is shown with
// the excluded suffix.
void SendWindowTest::excludedRowIsSkippedAndTableRebuilt()
{
    // QVERIFY inside the lambda leaves the lambda and not the test. The file closes when the
    // lambda ends, so its content is on disk before the send reads it.
    auto write = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    write(Exclusion_Folder_Path + QStringLiteral("/Blocked.KOLT"), "222\n");
    write(Applied_Exclusion_Path, "Blocked\n");
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333"}, QStringLiteral("Hi"));
    m_rig->option("_Exclusion_Chk")->setChecked(true);
    m_rig->option("_Save_Sent_Item_Chk")->setChecked(true);
    QSignalSpy numbersShown(m_rig->progress(), &Send_Modeless::currentNumberTextShown);

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(destinations(m_phone->messages()), (QStringList{"111", "333"}));
    QCOMPARE(sentRecords().size(), 2);
    // Both files were written after the window was built, so the number can be in the table only
    // because the lists were read again since then.
    QCOMPARE(m_rig->window->nsExclusionListDataObject()->list().numbers(), QStringList{"222"});
    bool excludedShown = false;
    // The comparison binds tighter than |=, so one matching text among all that were shown is
    // enough to set the flag.
    for (const QList<QVariant> &args : numbersShown)
        excludedShown |= args.at(0).toString() == QStringLiteral("222") + text::kExcludedSuffix;
    QVERIFY(excludedShown);
}

// Two ways in which an applied list can exclude nobody: its file is gone, or the file is there and
// empty. The question has to name the list and tell the two apart.
void SendWindowTest::unusableAppliedListAsksBeforeSending_data()
{
    QTest::addColumn<bool>("listFile");
    QTest::addColumn<QString>("named");
    QTest::newRow("list file removed by hand") << false << QStringLiteral("\"Club\": its list file is missing.");
    QTest::newRow("list emptied") << true << QStringLiteral("\"Club\": it holds no numbers.");
}

// With the exclusion option on and a list that cannot do its work, the send asks first, with No as
// the default. The queued No has to end it as cancelled before the phone sees a command.
void SendWindowTest::unusableAppliedListAsksBeforeSending()
{
    QFETCH(bool, listFile);
    QFETCH(QString, named);
    QFile applied(Applied_Exclusion_Path);
    QVERIFY(applied.open(QIODevice::WriteOnly | QIODevice::Truncate));
    applied.write("Club\n");
    // QFile buffers what is written, so the file has to be closed before the send opens it by
    // itself.
    applied.close();
    QFile list(Exclusion_Folder_Path + QStringLiteral("/Club.KOLT"));
    // The exclusion folder is not emptied by init(), so a Club list from an earlier case could
    // still lie there and turn the missing-file case into another one.
    list.remove();
    if (listFile) {
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.close();
    }
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111"}, QStringLiteral("Hi"));
    m_rig->option("_Exclusion_Chk")->setChecked(true);
    m_prompter.answer(false);

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Cancelled);
    const QStringList asked = m_prompter.defaultNoQuestions();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(named), qPrintable(asked.first()));
    QVERIFY(m_phone->messages().isEmpty());
    // Stricter than having no messages: not even the opening commands went out, so the question
    // came before the phone was contacted.
    QVERIFY(m_phone->commandLog().isEmpty());
    QVERIFY(!m_rig->progress()->isVisible());
}

// Each case breaks one condition for sending and names the message that has to appear and the
// field that has to get the focus. In the two index columns -2 leaves the delayed option alone,
// while -1 ticks it and takes the choice away. An empty focusName means that the focus is not
// checked.
void SendWindowTest::preconditions_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<QString>("typedNumber");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("countIndex");
    QTest::addColumn<int>("timeIndex");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focusName");

    QTest::newRow("no device") << false << "" << 1 << -2 << -2 << text::kNoDevice << "";
    QTest::newRow("number left in field, list not empty")
        << true << " 5551234 " << 1 << -2 << -2 << text::kNumberNotInserted << "_numberEdit";
    // The number field holds two spaces here. They do not count as a number that was typed and not
    // inserted, so the message is the one about the empty list.
    QTest::newRow("empty list") << true << "  " << 0 << -2 << -2 << text::kListEmpty << "_numberEdit";
    QTest::newRow("delayed without count")
        << true << "" << 1 << -1 << 12 << text::kNoDelayValues << "_delayed_msg_count_combo";
    QTest::newRow("delayed without time")
        << true << "" << 1 << 6 << -1 << text::kNoDelayValues << "_delayed_time_combo";
}

// Refused is a result of its own, apart from Cancelled, which follows a question answered with No.
// Here nothing is asked: one message is shown, the phone gets no command and the progress window
// is not left open.
void SendWindowTest::preconditions()
{
    QFETCH(bool, device);
    QFETCH(QString, typedNumber);
    QFETCH(int, rows);
    QFETCH(int, countIndex);
    QFETCH(int, timeIndex);
    QFETCH(QString, message);
    QFETCH(QString, focusName);

    m_phone = startPhone();
    if (device)
        m_rig->selectDevice(*m_phone);
    if (rows > 0)
        m_rig->addRows({"5550001"}, QStringLiteral("Hi"));
    m_rig->numberField()->setText(typedNumber);
    if (countIndex != -2) {
        // Ticked before the indexes are set, because ticking puts the defaults into both boxes, as
        // delayedDeliveryOption() shows, and would overwrite the values of the case.
        m_rig->option("_Delayed_Delivry_Chk")->setChecked(true);
        m_rig->combo("_delayed_msg_count_combo")->setCurrentIndex(countIndex);
        m_rig->combo("_delayed_time_combo")->setCurrentIndex(timeIndex);
    }
    // Puts the focus on a widget that no case names, so that finding it in the expected field
    // afterwards proves that the refusal moved it.
    m_rig->sendButton()->setFocus();

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Refused);
    QCOMPARE(m_prompter.messages(), QStringList{shown(message)});
    if (!focusName.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focusName);
    QVERIFY(m_phone->commandLog().isEmpty());
    QVERIFY(!m_rig->progress()->isVisible());
}

// Three blank rows lead to one question and not to three. After a No the job ends as cancelled,
// without a command to the phone and without a closing message.
void SendWindowTest::blankMessageQuestionNoSendsNothing()
{
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333"}, QString());
    m_prompter.answer(false);

    const SendSummary summary = sendAndWait();

    QCOMPARE(m_prompter.questions(), QStringList{text::kBlankQuestion});
    QCOMPARE(summary.end, SendSummary::End::Cancelled);
    QVERIFY(m_phone->commandLog().isEmpty());
    QVERIFY(m_prompter.messages().isEmpty());
}

// The rows start as "first", blank and "third", and the composer holds "new". Filling all of them
// gives "new" three times, filling the blank ones changes the second row alone, and Continue sends
// the rows as they stand, the blank one included.
void SendWindowTest::fillQuestion_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected"); // texts received; empty: nothing sent

    const QStringList own = {"first", "", "third"};
    QTest::newRow("OK fills every row") << "" << "_ok_btn" << QStringList{"new", "new", "new"};
    QTest::newRow("OK fills the blank rows") << "_fill_msg_blank" << "_ok_btn" << QStringList{"first", "new", "third"};
    QTest::newRow("Continue keeps each row's message") << "" << "_continue_btn" << own;
    QTest::newRow("Cancel sends nothing") << "" << "_cancel_btn" << QStringList{};
}

// The dialog appears because the composer text differs from the text last applied to the rows.
// After a send the table has to hold what went out, not what was there before the question.
void SendWindowTest::fillQuestion()
{
    QFETCH(QString, radio);
    QFETCH(QString, button);
    QFETCH(QStringList, expected);

    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->recipients()->append(RecipientEntry{"111", "first"});
    m_rig->recipients()->append(RecipientEntry{"222", ""});
    m_rig->recipients()->append(RecipientEntry{"333", "third"});
    // Sets the applied text to "first" while the composer gets "new" on the next line. With both
    // equal, as addRows() leaves them, the send would have no reason to ask.
    m_rig->window->setPrev_composer_msg(QStringLiteral("first"));
    m_rig->setComposer(QStringLiteral("new"));

    ModalDriver driver;
    QString dialogName;
    bool allWasChosen = false;
    // Runs while the dialog is up and reads its name and its default choice before it clicks,
    // since the click ends the dialog.
    driver.whenShown([&](QWidget *modal) {
        dialogName = modal->objectName();
        allWasChosen = modal->findChild<QRadioButton *>(QStringLiteral("_fill_msg_all"))->isChecked();
        // An empty radio name keeps the default choice, which the test expects to be the one that
        // fills every row.
        if (!radio.isEmpty())
            ModalDriver::click(modal, radio);
        ModalDriver::click(modal, button);
    });
    const SendSummary summary = sendAndWait();

    QVERIFY(driver.shown());
    QCOMPARE(dialogName, QStringLiteral("Send_Msg_Info"));
    QVERIFY(allWasChosen);
    // A cancelled question leaves the text unasked, so the next Send asks again.
    QCOMPARE(m_rig->window->prev_composer_msg(), expected.isEmpty() ? QStringLiteral("first") : QStringLiteral("new"));
    QStringList received;
    for (const ReceivedMessage &m : m_phone->messages())
        received << m.text;
    QCOMPARE(received, expected);
    // An empty expected list stands for the cancelled case, in which the phone must not have seen
    // a command.
    if (expected.isEmpty()) {
        QCOMPARE(summary.end, SendSummary::End::Cancelled);
        QVERIFY(m_phone->commandLog().isEmpty());
    } else {
        // The table shows what was sent.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(m_rig->recipients()->list().at(i).Message, expected.at(i));
    }
}

void SendWindowTest::cancelledFillIsAskedAgain_data()
{
    // The test looks at whether this is empty or not: empty clicks the Cancel button, any text
    // presses Escape.
    QTest::addColumn<QString>("key"); // how the first question is cancelled
    QTest::newRow("Cancel") << "";
    QTest::newRow("Escape") << "Escape";
}

// Cancels the fill question once and sends again without touching the composer. The second press
// has to bring the question back and deliver the new text, which it would not do if the first
// question had already marked that text as applied.
void SendWindowTest::cancelledFillIsAskedAgain()
{
    QFETCH(QString, key);
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222"}, QStringLiteral("old"));
    m_rig->setComposer(QStringLiteral("new"));
    {
        // Kept in its own block so that this driver is gone before the next one is armed and
        // cannot take the second dialog.
        ModalDriver driver;
        driver.whenShown([&](QWidget *modal) {
            if (key.isEmpty())
                ModalDriver::click(modal, QStringLiteral("_cancel_btn"));
            else
                QTest::keyClick(modal, Qt::Key_Escape);
        });
        QCOMPARE(sendAndWait().end, SendSummary::End::Cancelled);
        QVERIFY(driver.shown());
    }
    QVERIFY(m_phone->messages().isEmpty());

    // The old message must not go to the list while the composer shows another.
    ModalDriver again;
    again.whenShown([](QWidget *modal) { ModalDriver::click(modal, QStringLiteral("_ok_btn")); });
    QCOMPARE(sendAndWait().end, SendSummary::End::Completed);
    QVERIFY(again.shown());
    QCOMPARE(destinations(m_phone->messages()), (QStringList{"111", "222"}));
    for (const ReceivedMessage &m : m_phone->messages())
        QCOMPARE(m.text, QStringLiteral("new"));
}

// A phone that refuses one message does not end the job: the row is named in the closing message,
// gets no sent record, and the rows after it still go. The end is Completed, unlike the Failed of
// a line that breaks.
void SendWindowTest::refusedRowIsNamedAndTheRestSent()
{
    VirtualPhoneProfile profile;
    // Counts submissions from 1, so the second one, to 222, is refused. A new try would be the
    // third submission and would be accepted, so the absence of 222 at the phone also shows that
    // this error was not tried again.
    profile.refuseSubmissions = {2};
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333"}, QStringLiteral("Hi"));
    m_rig->option("_Save_Sent_Item_Chk")->setChecked(true);

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(destinations(m_phone->messages()), (QStringList{"111", "333"}));
    const QStringList records = sentRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(recordNumber(records.at(0)), QStringLiteral("111"));
    QCOMPARE(recordNumber(records.at(1)), QStringLiteral("333"));
    const QStringList messages = m_prompter.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith(shown(text::kCompleted)));
    QVERIFY2(messages.first().contains(QStringLiteral("222: +CMS ERROR: 500")), qPrintable(messages.first()));
}

// The phone's SIM asks for its PIN: a masked field over the progress window,
// with the tries the phone tells; the PIN goes to the phone once.
void SendWindowTest::largeSendAsksFirst_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("answer"); // "escape" on the real box, "yes", or "" when none is due
    // The setting is written as 2 in the test. Two rows are not above it and go without a
    // question, three are; the limit itself still belongs to the quiet side.
    QTest::newRow("at the setting: no question") << 2 << "";
    QTest::newRow("above it, Escape: nothing goes") << 3 << "escape";
    QTest::newRow("above it, Yes") << 3 << "yes";
}

// Above the kept size a send asks first, with No the default; below it
// nothing changes.
void SendWindowTest::largeSendAsksFirst()
{
    // The Escape case runs against a real message box, since the point is which button the key
    // leads to. The other two use the scripted prompter, whose default answer is Yes, and differ
    // in whether a question was recorded.
    QFETCH(int, rows);
    QFETCH(QString, answer);
    QString error;
    // Stays in the data folder after the test; the next init() removes it, so that the lists of
    // the other tests remain below the limit.
    QVERIFY2(corvane::writeAskAboveRows(2, &error), qPrintable(error));
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    QStringList numbers;
    for (int i = 0; i < rows; ++i)
        numbers << QString::number(5550001 + i);
    m_rig->addRows(numbers, QStringLiteral("Hi"));

    corvane::WidgetPrompter boxes;
    // Puts the scripted prompter back on every way out, a failed check included. It is declared
    // after the boxes and so runs before they are destroyed, which keeps the registered pointer
    // from outliving its object.
    const auto restore = qScopeGuard([this] { corvane::setPrompter(&m_prompter); });
    QString asked;
    QString defaultButton;
    ModalDriver driver;
    if (answer == QLatin1String("escape")) {
        corvane::setPrompter(&boxes);
        driver.whenShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // Leaves any other modal window alone, since the text and the default button are read
            // from a message box.
            if (!box)
                return;
            asked = box->text();
            // The button text carries its keyboard mark, which is why the expected value is "&No".
            // A box without a default button gives an empty string and fails the comparison.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Escape);
        });
    }

    const SendSummary summary = sendAndWait();

    if (answer == QLatin1String("escape")) {
        QVERIFY(driver.shown());
        QCOMPARE(defaultButton, QStringLiteral("&No"));
        QCOMPARE(summary.end, SendSummary::End::Cancelled);
        QVERIFY(m_phone->commandLog().isEmpty());
        QVERIFY(m_phone->messages().isEmpty());
    } else {
        // value(0) gives an empty string when nothing was asked, where first() on an empty list
        // would be invalid.
        asked = m_prompter.defaultNoQuestions().value(0);
        QCOMPARE(m_prompter.defaultNoQuestions().size(), answer.isEmpty() ? 0 : 1);
        QCOMPARE(summary.end, SendSummary::End::Completed);
        QCOMPARE(destinations(m_phone->messages()), numbers);
    }
    if (!answer.isEmpty()) {
        // Both cases that ask have three rows with the short text "Hi", so the question speaks of
        // 3 rows and also of 3 SMS.
        QVERIFY2(asked.startsWith(QStringLiteral("\nThis send goes to 3 rows.\n")), qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("\nSMS: 3\n")), qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("\nPhone: Virtual Phone\n")), qPrintable(asked));
    }
}

// The PIN has to go into a field that hides it, with the number of tries that the phone reports
// shown beside it. After that the job goes on by itself and delivers the message.
void SendWindowTest::simPinIsAskedInAMaskedField()
{
    VirtualPhoneProfile profile;
    profile.simState = QStringLiteral("SIM PIN");
    profile.pin = QStringLiteral("2468");
    // The phone reports a single try left, and the label has to put that into words.
    profile.pinTries = 1;
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111"}, QStringLiteral("Hi"));

    ModalDriver driver;
    QString triesText;
    bool masked = false;
    // The progress window is modal as well, so the driver is given the class name of the PIN
    // dialog along with its time limit.
    driver.whenShown([&](QWidget *modal) {
        auto *field = modal->findChild<QLineEdit *>(QStringLiteral("_pinEdit"));
        QVERIFY(field);
        masked = field->echoMode() == QLineEdit::Password;
        triesText = modal->findChild<QLabel *>(QStringLiteral("_Tries_Label"))->text();
        QTest::keyClicks(field, QStringLiteral("2468"));
        QTest::keyClick(field, Qt::Key_Return);
    }, 10000, "corvane::SimPinDialog");
    const SendSummary summary = sendAndWait();

    QVERIFY(masked);
    QVERIFY2(triesText.contains(QStringLiteral("One try is left")), qPrintable(triesText));
    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(destinations(m_phone->messages()), QStringList{"111"});
    // Exactly one entry: the PIN went out once and unchanged. With a single try left, a needless
    // second command could not be taken lightly.
    QCOMPARE(m_phone->commandLog().filter(QStringLiteral("AT+CPIN=")), QStringList{"AT+CPIN=\"2468\""});
}

// The window's "Tries after a temporary refusal" is what the job uses.
void SendWindowTest::retriesOptionReachesTheJob()
{
    // The first submission gets a temporary refusal and the option is lowered from 2 to 0. Any
    // further try would be the second submission, which the phone accepts, so NotSent together
    // with a single AT+CMGS shows that the job used the value from the window.
    VirtualPhoneProfile profile;
    profile.refuseSubmissions = {1};
    profile.refusalCause = 42;
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111"}, QStringLiteral("Hi"));
    auto *retries = m_rig->get<QSpinBox>("_Retries_Spin");
    QCOMPARE(retries->value(), 2);
    retries->setValue(0);
    const SendSummary summary = sendAndWait();
    QCOMPARE(summary.rows.first().outcome, corvane::Outcome::NotSent);
    QCOMPARE(m_phone->commandLog().filter(QStringLiteral("AT+CMGS=")).size(), 1);
}

// 111 goes through, then the phone takes 222 and hangs up without answering. The job fails at that
// row and says that the message had been handed over, because nobody can tell whether it went.
void SendWindowTest::phoneHangsUpAfterFirstMessage()
{
    VirtualPhoneProfile profile;
    profile.hangUpAfter = 2;
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333"}, QStringLiteral("Hi"));
    m_rig->option("_Save_Sent_Item_Chk")->setChecked(true);

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Failed);
    QCOMPARE(m_prompter.messages(),
             QStringList{shown(corvane::SendJob::lineFailureText(summary.rows.at(1)))});
    QVERIFY(m_prompter.messages().constFirst().contains(QLatin1String("222 was handed to the phone")));
    // Only 111 was confirmed, so it alone has a record. The row that was handed over without an
    // answer does not count as sent.
    QCOMPARE(sentRecords().size(), 1);
    QVERIFY(!m_rig->progress()->isVisible());
    // The job has to let go of the port after a broken line too, or the device could not be opened
    // again.
    QVERIFY(!m_rig->modem().isPortOpen());
}

// The phone takes the text and then stays silent. The job gives up after the answer timeout and
// reports the row as one that may have been sent, without writing a record for it.
void SendWindowTest::phoneNeverAnswersMessageEnd()
{
    VirtualPhoneProfile profile;
    profile.silentAfterMessageEnd = true;
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    // Overrides the 3000 ms from useSettings(), since this test has to sit through the whole
    // timeout.
    m_rig->modem().setSubmissionAnswerTimeout(200);
    m_rig->addRows({"111", "222"}, QStringLiteral("Hi"));
    m_rig->option("_Save_Sent_Item_Chk")->setChecked(true);

    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Failed);
    QCOMPARE(m_prompter.messages(),
             QStringList{shown(corvane::SendJob::lineFailureText(summary.rows.at(0)))});
    QVERIFY(m_prompter.messages().constFirst().contains(QLatin1String("it may have been sent")));
    QVERIFY(sentRecords().isEmpty());
    QVERIFY(!m_rig->progress()->isVisible());
}

void SendWindowTest::stopDuringRow_data()
{
    QTest::addColumn<bool>("escape"); // Escape in the progress window, else a click on Stop
    QTest::newRow("Stop") << false;
    QTest::newRow("Escape") << true;
}

// Stopping in the middle of a row does not cut that row off. Stop is pressed at the second of
// five, the message on its way is completed and recorded, and the third is not begun. A stopped
// job closes its window without a completion message.
void SendWindowTest::stopDuringRow()
{
    QFETCH(bool, escape);
    VirtualPhoneProfile profile;
    // Keeps every row busy for 400 ms, which leaves time to see "Message 2 of 5" and press Stop
    // before the row is over.
    profile.submissionLatencyMs = 400;
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333", "444", "555"}, QStringLiteral("Hi"));
    m_rig->option("_Save_Sent_Item_Chk")->setChecked(true);
    m_prompter.answer(true);

    QTest::mouseClick(m_rig->sendButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->progress()->counterText(), QStringLiteral("Message 2 of 5"), kJobTimeoutMs);
    QVERIFY(m_rig->progress()->stopEnabled());
    auto *stopButton = m_rig->progress()->findChild<QPushButton *>(QStringLiteral("_stop_btn"));
    // Stop has the keyboard once it can stop.
    QCOMPARE(QApplication::focusWidget(), stopButton);
    if (escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QTest::mouseClick(stopButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->finishedJobs == 1, kJobTimeoutMs);

    QCOMPARE(m_rig->lastSummary->end, SendSummary::End::Stopped);
    QCOMPARE(m_prompter.questions().size(), 1);
    QVERIFY(m_prompter.questions().first().contains(QStringLiteral("Terminating the current process")));
    // The second number belongs here: its submission was under way when Stop was confirmed.
    QCOMPARE(destinations(m_phone->messages()), (QStringList{"111", "222"}));
    QCOMPARE(sentRecords().size(), 2);
    QVERIFY(m_prompter.messages().isEmpty());
    QVERIFY(!m_rig->progress()->isVisible());
}

// The stop question is left unanswered while the only row finishes. The end of the job has to take
// the question down before the completion message comes up, and a question that was closed this
// way must not count as a Yes.
void SendWindowTest::unansweredStopQuestionClosesWhenTheJobEnds()
{
    // Real message boxes: the question stays up until someone answers it.
    corvane::WidgetPrompter boxes;
    corvane::setPrompter(&boxes);
    VirtualPhoneProfile profile;
    // Long enough for the click and the question to come while the single row is still on its way.
    profile.submissionLatencyMs = 800;
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111"}, QStringLiteral("Hi"));

    // Answers the completion message, and notes which boxes were up beside it.
    QStringList upWithCompletion;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Looks for the completion message as the active modal box. As long as another box is in
        // front, the stop question included, the handler returns and tries again 10 ms later.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->text().contains(text::kCompleted))
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(w) && w->isVisible())
                upWithCompletion << static_cast<QMessageBox *>(w)->text();
        }
        // Everything goes, so a failure cannot hang the test.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *open = qobject_cast<QMessageBox *>(w); open && open->isVisible())
                open->done(0);
        }
    });
    watcher.start();

    QTest::mouseClick(m_rig->sendButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->progress()->counterText(), QStringLiteral("Message 1 of 1"), kJobTimeoutMs);
    QTRY_VERIFY(m_rig->progress()->stopEnabled());
    // With real boxes the click does not return while the question is open. Posted to the event
    // loop, it runs inside the wait below, and the watcher goes on firing meanwhile.
    QTimer::singleShot(0, m_rig->progress(), [this] {
        QTest::mouseClick(m_rig->progress()->findChild<QPushButton *>(QStringLiteral("_stop_btn")), Qt::LeftButton);
    });
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->finishedJobs == 1, kJobTimeoutMs);
    corvane::setPrompter(&m_prompter);

    QCOMPARE(m_rig->lastSummary->end, SendSummary::End::Completed);
    // A single entry: when the completion message was up, no second box stood beside it.
    QCOMPARE(upWithCompletion, QStringList{shown(corvane::SendJob::completionText(*m_rig->lastSummary))});
    QVERIFY(!m_rig->runner()->stopRequested());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!(qobject_cast<QMessageBox *>(w) && w->isVisible()), "a message box was left up");
}

void SendWindowTest::openStopQuestionHoldsTheJob_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("Yes stops") << true;
    QTest::newRow("No goes on") << false;
}

// While the stop question is open the job may finish the row on its way but must not begin
// another. Yes then ends it with what had gone out, and No lets it go on to the last row.
void SendWindowTest::openStopQuestionHoldsTheJob()
{
    QFETCH(bool, stop);
    // A real box, which stays up until it is answered.
    corvane::WidgetPrompter boxes;
    corvane::setPrompter(&boxes);
    const auto restore = qScopeGuard([this] { corvane::setPrompter(&m_prompter); });
    VirtualPhoneProfile profile;
    profile.submissionLatencyMs = 150;
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    const QStringList numbers{"111", "222", "333", "444"};
    m_rig->addRows(numbers, QStringLiteral("Hi"));

    QTest::mouseClick(m_rig->sendButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->progress()->counterText(), QStringLiteral("Message 1 of 4"), kJobTimeoutMs);
    QTRY_VERIFY(m_rig->progress()->stopEnabled());
    // The question runs its own event loop: it is watched and answered from a timer.
    qsizetype whenAsked = -1;
    // The phone's count is taken twice, when the question is first seen and one second later, and
    // the two are compared after the click has returned.
    qsizetype held = -1;
    bool stillAsking = false;
    bool answered = false;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!box->text().contains(QStringLiteral("Terminating the current process")))
            return;
        // Stopped before the wait below, so that the handler does its work once and does not start
        // over when it has returned.
        watcher.stop();
        // The box can be closed and deleted during the wait. The QPointer turns null in that case,
        // and the checks after it then report that the question was gone.
        QPointer<QMessageBox> question(box);
        whenAsked = m_phone->messages().size();
        // Unheld, the rest of the list (three messages of 150 ms and the pace) would be out in this time.
        QTest::qWait(1000);
        held = m_phone->messages().size();
        stillAsking = question && question->isVisible();
        answered = stillAsking && ModalDriver::click(question, stop ? QStringLiteral("Yes") : QStringLiteral("No"));
    });
    watcher.start();
    // A timer does not fire again inside its own handler: another one answers
    // the completion message, whenever it comes.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->text().contains(text::kCompleted))
            box->done(0);
    });
    closer.start();
    // Returns after the question has been answered by the watcher, so the values it stored can be
    // checked from the next line on.
    QTest::mouseClick(m_rig->progress()->findChild<QPushButton *>(QStringLiteral("_stop_btn")), Qt::LeftButton);
    // One more message is allowed, the one already on its way when the question came up. Without
    // the hold, the remaining three at about 160 ms each would need some 480 ms and would all be
    // out within the second.
    QVERIFY2(held <= whenAsked + 1, "messages went out behind the open question");
    QVERIFY(held < numbers.size());
    QVERIFY(stillAsking);
    QVERIFY(answered);
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->finishedJobs == 1, kJobTimeoutMs);
    if (stop) {
        QCOMPARE(m_rig->lastSummary->end, SendSummary::End::Stopped);
        // After a Yes nothing more arrives, so the count is still the one measured while the
        // question was open.
        QCOMPARE(m_phone->messages().size(), held);
    } else {
        QCOMPARE(m_rig->lastSummary->end, SendSummary::End::Completed);
        QCOMPARE(destinations(m_phone->messages()), numbers);
    }
}

// A pause of 30 seconds is set after each message, and Stop is pressed in the first one. The job
// has to wake from the pause rather than wait it out, and the pause text has to be cleared.
void SendWindowTest::stopDuringPause()
{
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333"}, QStringLiteral("Hi"));
    m_rig->option("_Delayed_Delivry_Chk")->setChecked(true);
    m_rig->combo("_delayed_msg_count_combo")->setCurrentText(QStringLiteral("1"));
    m_rig->combo("_delayed_time_combo")->setCurrentText(QStringLiteral("30 Seconds"));
    m_prompter.answer(true);

    QTest::mouseClick(m_rig->sendButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->progress()->pauseText().startsWith(QStringLiteral("Pausing")), kJobTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    // Calls the slot directly, so this test is about the pause and not about the button, which
    // stopDuringRow() covers.
    m_rig->progress()->Stop_Sending_Pressed();
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->finishedJobs == 1, kJobTimeoutMs);

    // Five seconds leave room for a slow machine and are still far below the 30 of the pause.
    QVERIFY2(clock.elapsed() < 5000, "the pause went on after Stop");
    QCOMPARE(m_rig->lastSummary->end, SendSummary::End::Stopped);
    QCOMPARE(destinations(m_phone->messages()), QStringList{"111"});
    QVERIFY(m_prompter.messages().isEmpty());
    QCOMPARE(m_rig->progress()->pauseText(), QString());
}

// With a pause after every 2 messages, three rows have one pause, between 222 and 333. Each second
// of the countdown is shown, and the text is emptied afterwards.
void SendWindowTest::batchPauseCountsDown()
{
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333"}, QStringLiteral("Hi"));
    m_rig->option("_Delayed_Delivry_Chk")->setChecked(true);
    m_rig->combo("_delayed_msg_count_combo")->setCurrentText(QStringLiteral("2"));
    m_rig->combo("_delayed_time_combo")->setCurrentText(QStringLiteral("5  Seconds"));
    // The job counts the pause in steps of this length instead of seconds.
    corvane::SendJobSettings settings = m_rig->runner()->settings();
    // Changes this one value in a copy of the current settings, so the pace and the listening time
    // from useSettings() stay. Five steps of 50 ms make a pause of 250 ms where the window speaks
    // of 5 seconds.
    settings.pauseSecondMs = 50;
    m_rig->runner()->setSettings(settings);
    QSignalSpy pauseTexts(m_rig->progress(), &Send_Modeless::pauseTextShown);
    int sentWhenPauseBegan = -1;
    // Notes how many messages the phone had when the first pause text appeared. Later texts leave
    // the value alone, since it is no longer negative by then.
    connect(m_rig->progress(), &Send_Modeless::pauseTextShown, this, [&](const QString &t) {
        if (sentWhenPauseBegan < 0 && !t.isEmpty())
            sentWhenPauseBegan = int(m_phone->messages().size());
    });

    QElapsedTimer clock;
    clock.start();
    const SendSummary summary = sendAndWait();

    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(sentWhenPauseBegan, 2);
    QVERIFY2(clock.elapsed() >= 5 * settings.pauseSecondMs, "the pause was shorter than its 5 steps");
    QStringList texts;
    for (const QList<QVariant> &args : pauseTexts)
        texts << args.at(0).toString();
    const QString prefix = QStringLiteral("Pausing the process for ");
    // Six texts, from 5 down to 0, with the singular for one second.
    const QStringList countdown = {prefix + "5 Seconds.", prefix + "4 Seconds.", prefix + "3 Seconds.",
                                   prefix + "2 Seconds.", prefix + "1 Second.", prefix + "0 Seconds."};
    // The six countdown texts and at least one more, the empty text that clears the line. The
    // length is checked first, so that a short list fails with its content printed.
    QVERIFY2(texts.size() >= countdown.size() + 1, qPrintable(texts.join('|')));
    QCOMPARE(texts.mid(0, countdown.size()), countdown);
    QCOMPARE(texts.last(), QString());
    QCOMPARE(m_phone->messages().size(), 3);
}

// The second press follows the first without a wait in between. It must not start another job, so
// each number gets its message once and a single completion message appears.
void SendWindowTest::twoQuickPressesStartOneJob()
{
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222"}, QStringLiteral("Hi"));

    QTest::mouseClick(m_rig->sendButton(), Qt::LeftButton);
    QTest::mouseClick(m_rig->sendButton(), Qt::LeftButton);
    // Accepts more than one finished job on purpose: a second one then shows up in the comparison
    // below as a wrong count and not as a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->finishedJobs >= 1 && !m_rig->runner()->isRunning(), kJobTimeoutMs);

    QCOMPARE(m_rig->finishedJobs, 1);
    QCOMPARE(destinations(m_phone->messages()), (QStringList{"111", "222"}));
    QCOMPARE(m_prompter.messages(), QStringList{shown(corvane::SendJob::completionText(*m_rig->lastSummary))});
}

// The job must not block the interface thread. While the phone holds back its prompt for 700 ms, a
// 10 ms timer has to keep firing, and the progress window has to stand in front of the main window
// as its modal child.
void SendWindowTest::windowCoveredAndResponsiveDuringJob()
{
    // The phone holds back its prompt for the first message only.
    VirtualPhoneProfile profile;
    profile.promptLatencyMs = 700;
    profile.latePrompts = {1};
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222"}, QStringLiteral("Hi"));

    int ticks = 0;
    QTimer beat;
    beat.setInterval(10);
    connect(&beat, &QTimer::timeout, this, [&] { ++ticks; });
    beat.start();
    QTest::mouseClick(m_rig->sendButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->progress()->counterText(), QStringLiteral("Message 1 of 2"), kJobTimeoutMs);

    // The phone is still holding back its prompt for the first message; the
    // interface thread serves its timers meanwhile and the sheet covers the window.
    const int ticksAtRow = ticks;
    // Ten more ticks need about 100 ms, well within the 700 ms of the late prompt. That the
    // counter still names the first message afterwards shows that they came during the wait and
    // not after it.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= ticksAtRow + 10, kJobTimeoutMs);
    QCOMPARE(m_rig->progress()->counterText(), QStringLiteral("Message 1 of 2"));
    QCOMPARE(QApplication::activeModalWidget(), m_rig->progress());
    // Window modality with the main window as parent blocks that window and not the whole
    // application.
    QCOMPARE(m_rig->progress()->windowModality(), Qt::WindowModal);
    QCOMPARE(m_rig->progress()->parentWidget(), m_rig->window.get());

    QTRY_VERIFY_WITH_TIMEOUT(m_rig->finishedJobs == 1, kJobTimeoutMs);
    QCOMPARE(m_rig->lastSummary->end, SendSummary::End::Completed);
}


// A phone that refuses one message and hangs up at a later one: the table
// tells each row's outcome, Select Not Sent picks the refused and the
// unattempted rows (not the one that may have gone), and Send Selected sends
// those, so that every number gets the message once.
void SendWindowTest::statusAndSendingAgainWhatDidNotGo()
{
    // Both phones are started under one fixed path in this folder. The device selected for the
    // first job therefore still fits when the second phone has taken the place of the first.
    QTemporaryDir links;
    QVERIFY(links.isValid());
    const QString devicePath = links.filePath(QStringLiteral("phone"));
    auto write = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    write(Exclusion_Folder_Path + QStringLiteral("/Blocked.KOLT"), "444\n");
    write(Applied_Exclusion_Path, "Blocked\n");
    VirtualPhoneProfile profile;
    // Counts every submission, refused ones included, while hangUpAfter counts the accepted ones.
    // With 222 refused, the accepted messages are 111, 333 and 555, and the third of them ends the
    // line.
    profile.refuseSubmissions = {2}; // 222
    profile.hangUpAfter = 3;         // 555, after 111 and 333
    auto first = std::make_unique<VirtualPhone>(profile);
    QVERIFY(first->start(devicePath));
    m_rig->selectDevice(*first);
    m_rig->addRows({"111", "222", "333", "111", "444", "555", "666"}, QStringLiteral("Hi"));
    for (const char *name : {"_Skip_Duplicate_Chk", "_Exclusion_Chk", "_Save_Sent_Item_Chk"})
        m_rig->option(name)->setChecked(true);
    const auto statuses = [this] {
        QStringList texts;
        for (int row = 0; row < m_rig->recipients()->rowCount(); ++row)
            texts << m_rig->recipients()->index(row, 2).data().toString();
        return texts;
    };
    // The pattern matches any text with at least one character, so an empty result means that
    // every status is blank.
    QVERIFY(statuses().filter(QRegularExpression(".")).isEmpty()); // nothing before a job

    QCOMPARE(sendAndWait().end, SendSummary::End::Failed);
    // The table can take the outcomes after the job has reported its end, so the test waits for
    // the last row before it reads the whole column.
    QTRY_COMPARE(statuses().value(6), QStringLiteral("Not attempted"));
    const QRegularExpression sent(QStringLiteral("^Sent \\d\\d:\\d\\d:\\d\\d$"));
    QStringList after = statuses();
    QVERIFY2(sent.match(after.at(0)).hasMatch() && sent.match(after.at(2)).hasMatch(), qPrintable(after.join('|')));
    QCOMPARE(after.mid(3), (QStringList{"Skipped (duplicate)", "Excluded", "Not confirmed", "Not attempted"}));
    QCOMPARE(after.at(1), QStringLiteral("Not sent: +CMS ERROR: 500"));
    QCOMPARE(m_rig->table()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Status"));

    QTest::mouseClick(m_rig->button("_select_not_confirmed_btn"), Qt::LeftButton);
    // Rows count from 0, so 5 is 555, the message that was handed over without an answer.
    QCOMPARE(selectedRows(), QList<int>{5});
    QTest::mouseClick(m_rig->button("_select_not_sent_btn"), Qt::LeftButton);
    // 222 was refused and 666 was not reached. The duplicate, the excluded and the unconfirmed row
    // stay out, because sending them again could give somebody the message twice or against the
    // list.
    QCOMPARE(selectedRows(), (QList<int>{1, 6}));

    // Copied before the phone is destroyed, since the comparison is made after the second job.
    const QList<ReceivedMessage> firstReceived = first->messages();
    // The first phone has to give up the path before the second one can be started under it.
    first.reset();
    VirtualPhone second;
    QVERIFY(second.start(devicePath));
    // Drops the failure message of the first job, so that the completion message of the second is
    // the only one left to compare.
    m_prompter.clear();
    const SendSummary again = sendAndWait("_send_selected_btn");

    QCOMPARE(again.end, SendSummary::End::Completed);
    QCOMPARE(again.rowCount, 2);
    QCOMPARE(m_prompter.messages(), QStringList{shown(corvane::SendJob::completionText(again))});
    // 555 did reach the first phone although its row says "Not confirmed". This is the case for
    // which Select Not Sent leaves such a row out.
    QCOMPARE(destinations(firstReceived), (QStringList{"111", "333", "555"}));
    QCOMPARE(destinations(second.messages()), (QStringList{"222", "666"}));
    QStringList recorded;
    for (const QString &record : sentRecords())
        recorded << recordNumber(record);
    // Both jobs write to the same file: 111 and 333 come from the first, 222 and 666 from the
    // second. 555 has no record because it was not confirmed.
    QCOMPARE(recorded, (QStringList{"111", "333", "222", "666"}));
    QTRY_VERIFY(sent.match(statuses().value(6)).hasMatch());
    after = statuses();
    QVERIFY2(sent.match(after.at(1)).hasMatch(), qPrintable(after.at(1)));
    QCOMPARE(after.at(5), QStringLiteral("Not confirmed")); // not in the second job: unchanged
    QCOMPARE(after.at(3), QStringLiteral("Skipped (duplicate)"));

    // Once both rows have gone the button finds nothing, so pressing it and Send Selected again
    // would send nothing twice.
    QTest::mouseClick(m_rig->button("_select_not_sent_btn"), Qt::LeftButton);
    QVERIFY(selectedRows().isEmpty());
}

// Send Selected is the job over the selected rows alone: the fill question
// fills only them, and the duplicate test does not see the other rows.
void SendWindowTest::sendSelectedLooksAtTheSelectedRowsOnly()
{
    m_phone = startPhone();
    m_rig->selectDevice(*m_phone);
    m_rig->recipients()->append(RecipientEntry{"111", "a"});
    m_rig->recipients()->append(RecipientEntry{"222", "b"});
    m_rig->recipients()->append(RecipientEntry{"111", "c"});
    m_rig->window->setPrev_composer_msg(QStringLiteral("a"));
    m_rig->setComposer(QStringLiteral("new"));
    m_rig->option("_Skip_Duplicate_Chk")->setChecked(true);

    // With no row selected the button shows a hint and starts no job, rather than falling back to
    // the whole list.
    m_rig->table()->clearSelection();
    QTest::mouseClick(m_rig->button("_send_selected_btn"), Qt::LeftButton);
    QCOMPARE(m_prompter.messages(), QStringList{shown(QString::fromLatin1(corvane::texts::kSelectRecord))});
    QVERIFY(!m_rig->runner()->isRunning());

    m_rig->table()->selectRow(1);
    // selectRow() replaces the selection, so the third row has to be added through the selection
    // model with the Select flag.
    m_rig->table()->selectionModel()->select(m_rig->recipients()->index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ModalDriver driver;
    driver.whenShown([](QWidget *modal) { ModalDriver::click(modal, QStringLiteral("_ok_btn")); });
    const SendSummary summary = sendAndWait("_send_selected_btn");

    QVERIFY(driver.shown());
    QCOMPARE(summary.end, SendSummary::End::Completed);
    // The third row has the number of the first, which is not selected. A duplicate test over the
    // whole table would have skipped it.
    QCOMPARE(summary.skipped, 0);
    QStringList received;
    for (const ReceivedMessage &m : m_phone->messages())
        received << m.destination + QLatin1Char(' ') + m.text;
    QCOMPARE(received, (QStringList{"222 new", "111 new"}));
    // The row outside the selection keeps its own message and has no status, so neither the fill
    // nor the job touched it.
    QCOMPARE(m_rig->recipients()->list().at(0).Message, QStringLiteral("a"));
    QCOMPARE(m_rig->recipients()->index(0, 2).data().toString(), QString());
}

// The phone takes part 1 of 3 and refuses part 2. Select Partly Sent and
// Send Selected send parts 2 and 3 alone, cut where the first job cut them and
// under its reference, so that the recipient's phone joins the one message.
void SendWindowTest::sendSelectedCompletesAPartlySentRow()
{
    VirtualPhoneProfile profile;
    profile.refuseSubmissions = {3}; // 222's message, then 111's part 2
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    // The sentence has 35 characters with its closing space, so eleven of them make 385. At 153 to
    // a part that is 153, 153 and 79.
    const QString message = QStringLiteral("Meeting moved to Thursday at 7 pm. ").repeated(11);
    const QList<QString> parts = corvane::gsm::splitIntoParts(message, false);
    QCOMPARE(parts.size(), 3);
    m_rig->addRows({"222", "111"}, message);
    // Gives the first row a short text of its own, so that it takes one submission. The long
    // message then has submissions 2 and 3 for its first two parts, and the refusal of number 3
    // falls on part 2.
    m_rig->recipients()->fillMessages({0}, QStringLiteral("Hi"));

    QCOMPARE(sendAndWait().end, SendSummary::End::Completed);
    QTRY_COMPARE(m_rig->recipients()->index(1, 2).data().toString(),
                 QStringLiteral("Partly sent (1 of 3 parts): +CMS ERROR: 500"));
    const QList<ReceivedMessage> first = m_phone->submissions();
    QCOMPARE(first.size(), 2); // 222, then 111's part 1: the refused part 2 never arrived
    QCOMPARE(first.at(1).text, parts.at(0));
    const int reference = first.at(1).concatReference;
    // A valid reference is needed here, or the comparison after the second job could succeed on
    // two parts that both have none.
    QVERIFY(reference >= 0);

    QTest::mouseClick(m_rig->button("_select_partly_sent_btn"), Qt::LeftButton);
    QCOMPARE(selectedRows(), QList<int>{1});
    QCOMPARE(sendAndWait("_send_selected_btn").end, SendSummary::End::Completed);

    // The phone's list goes on over both jobs. Cutting off the two submissions of the first job
    // leaves what the second one sent.
    const QList<ReceivedMessage> went = m_phone->submissions().mid(first.size());
    QCOMPARE(went.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(went.at(i).destination, QStringLiteral("111"));
        QCOMPARE(went.at(i).concatReference, reference);
        QCOMPARE(went.at(i).concatTotal, 3);
        // The first submission of the second job is part 2, whose text is at index 1 of the list,
        // so i = 0 is compared with sequence 2 and parts.at(1).
        QCOMPARE(went.at(i).concatSequence, i + 2);
        QCOMPARE(went.at(i).text, parts.at(i + 1));
    }
    // The phone joined part 1 of the first job with parts 2 and 3 of the second, which works only
    // with the same reference, total and cuts.
    QCOMPARE(m_phone->messages().last().text, message);
    const QRegularExpression sent(QStringLiteral("^Sent \\d\\d:\\d\\d:\\d\\d$"));
    QTRY_VERIFY(sent.match(m_rig->recipients()->index(1, 2).data().toString()).hasMatch());
    QVERIFY(sent.match(m_rig->recipients()->index(0, 2).data().toString()).hasMatch()); // not in the second job
}

// Asked for in the window: the wait ends once every row has its report, the
// Status column says what each report said, Select Not Delivered picks the
// one that failed, and the options are there again in the next window.
void SendWindowTest::deliveryReportsInTheStatusColumn()
{
    VirtualPhoneProfile profile;
    profile.reportAfterMs = 50;
    // The phone reports this status for 222 and a delivery for the others. The Status column has
    // to show the reason in words with the code behind it.
    profile.reportStatusFor.insert(QStringLiteral("222"), 0x46);
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333"}, QStringLiteral("Hi"));
    QVERIFY(!m_rig->window->findChild<QSpinBox *>(QStringLiteral("_wait_reports_spin"))->isEnabled());
    m_rig->option("_Delivery_Reports_Chk")->setChecked(true);
    auto *wait = m_rig->window->findChild<QSpinBox *>(QStringLiteral("_wait_reports_spin"));
    QVERIFY(wait->isEnabled());
    wait->setValue(30); // far longer than the test: the job ends on the last report

    QCOMPARE(sendAndWait().end, SendSummary::End::Completed);

    const QRegularExpression delivered(QStringLiteral("^Delivered \\d\\d:\\d\\d$"));
    QTRY_VERIFY(delivered.match(m_rig->recipients()->index(0, 2).data().toString()).hasMatch());
    QVERIFY(delivered.match(m_rig->recipients()->index(2, 2).data().toString()).hasMatch());
    QCOMPARE(m_rig->recipients()->index(1, 2).data().toString(),
             QStringLiteral("Not delivered: validity period expired (0x46)"));
    // The option has to reach every submission, because a phone sends no report for a message that
    // did not ask for one.
    for (const ReceivedMessage &message : m_phone->submissions())
        QVERIFY(message.reportRequested);
    QTest::mouseClick(m_rig->button("_select_not_delivered_btn"), Qt::LeftButton);
    QCOMPARE(selectedRows(), QList<int>{1});

    // Destroyed before its successor is built. An assignment alone would create the second window
    // while the first still lives, and the stored options would not yet be those of a closed
    // window.
    m_rig.reset();
    m_rig = std::make_unique<SendRig>(m_data.path());
    QVERIFY(m_rig->option("_Delivery_Reports_Chk")->isChecked());
    QCOMPARE(m_rig->window->findChild<QSpinBox *>(QStringLiteral("_wait_reports_spin"))->value(), 30);
    m_rig->option("_Delivery_Reports_Chk")->setChecked(false); // as the other tests expect
}

// No report comes: the progress window counts down, and Stop Waiting ends
// the wait without a question; the rows are sent and waiting.
void SendWindowTest::stopWaitingForReports()
{
    VirtualPhoneProfile profile;
    // The wait can end in two ways here, by its time or by the button, since no report will come.
    // The button is pressed long before the time is up.
    profile.sendsReports = false;
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222"}, QStringLiteral("Hi"));
    m_rig->option("_Delivery_Reports_Chk")->setChecked(true);
    m_rig->window->findChild<QSpinBox *>(QStringLiteral("_wait_reports_spin"))->setValue(10);

    QTest::mouseClick(m_rig->sendButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->progress()->pauseText().startsWith(QLatin1String("Waiting for delivery reports: ")),
                             kJobTimeoutMs);
    QVERIFY2(m_rig->progress()->pauseText().contains(QLatin1String("2 of the rows have none yet")),
             qPrintable(m_rig->progress()->pauseText()));
    auto *stop = m_rig->progress()->findChild<QPushButton *>(QStringLiteral("_stop_btn"));
    // The same button carries another text during this phase, because the messages are out and
    // there is nothing left to stop except the wait.
    QCOMPARE(stop->text(), QStringLiteral("Stop &Waiting"));
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->finishedJobs == 1, kJobTimeoutMs);

    // Completed and not Stopped, and no question was asked: ending the wait takes nothing back,
    // whereas a stop between rows has to be confirmed.
    QCOMPARE(m_rig->lastSummary->end, SendSummary::End::Completed);
    QVERIFY(m_prompter.questions().isEmpty());
    QCOMPARE(m_rig->recipients()->index(0, 2).data().toString(), QStringLiteral("Sent, waiting for report"));
    QCOMPARE(stop->text(), QStringLiteral("&Stop"));
    m_rig->option("_Delivery_Reports_Chk")->setChecked(false);
}

// The wait ends before the reports come: they are read from the phone's
// storage when the program next holds it (the next job, or the device
// wizard's check), and the first job's rows, still in the table, show them.
void SendWindowTest::laterReportsReachTheirRows_data()
{
    QTest::addColumn<bool>("wizard");
    QTest::newRow("next job") << false;
    QTest::newRow("device wizard") << true;
}

// Sends to the first two rows with reports on and no waiting, lets the phone produce the reports
// after the job, and then has the program use the phone again in one of two ways. Either way the
// rows of the first job have to change from waiting to their real outcome.
void SendWindowTest::laterReportsReachTheirRows()
{
    QFETCH(bool, wizard);
    VirtualPhoneProfile profile;
    profile.reportAfterMs = 500; // after the first job ended
    profile.reportStatusFor.insert(QStringLiteral("222"), 0x46);
    m_phone = startPhone(profile);
    m_rig->selectDevice(*m_phone);
    m_rig->addRows({"111", "222", "333"}, QStringLiteral("Hi"));
    m_rig->option("_Delivery_Reports_Chk")->setChecked(true);
    // With no time to wait, the job ends right after its rows, before the reports that come 500 ms
    // later.
    m_rig->window->findChild<QSpinBox *>(QStringLiteral("_wait_reports_spin"))->setValue(0);
    m_rig->table()->selectRow(0);
    m_rig->table()->selectionModel()->select(m_rig->recipients()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QCOMPARE(sendAndWait("_send_selected_btn").end, SendSummary::End::Completed);
    QTRY_COMPARE(m_rig->recipients()->index(1, 2).data().toString(), QStringLiteral("Sent, waiting for report"));
    // Waits until the phone has produced both reports. Going on earlier could let the second job
    // or the wizard look before there is anything to read.
    QTRY_VERIFY_WITH_TIMEOUT(!m_phone->owesReports(), kJobTimeoutMs);
    // Switched off so that the second job asks for no reports. What changes in the first two rows
    // can then come only from the earlier messages.
    m_rig->option("_Delivery_Reports_Chk")->setChecked(false);

    if (wizard) {
        // Adds the virtual phone's path to the devices that the wizard lists. The variable is
        // removed again after the wizard has closed, so that later code in this process does not
        // see it.
        qputenv(corvane::kExtraDevicesVariable, m_phone->devicePath().toLocal8Bit());
        Phone_List_Wnd::defaultInstance(m_rig->window.get())->setPauseBeforeWizard(0);
        Phone_List_Wnd::defaultInstance(m_rig->window.get())->setProbeDelay(0);
        ModalDriver information;
        ModalDriver phones;
        // The wizard opens two dialogs in turn. The driver for the phone list is armed inside the
        // handler of the first dialog, just before Continue leads to the list.
        information.whenShown([&](QWidget *modal) {
            phones.whenShown(
                [&](QWidget *shown) {
                    auto *list = qobject_cast<Phone_List_Wnd *>(shown);
                    QVERIFY(list);
                    const auto &entries = list->nsPortListData()->entries();
                    // The machine may have ports of its own in the list, so the row is found by
                    // its device path and not by a fixed position.
                    const auto it = std::find_if(entries.cbegin(), entries.cend(), [&](const auto &entry) {
                        return entry.PORT_DETAL == m_phone->devicePath();
                    });
                    QVERIFY(it != entries.cend());
                    // Created before the row is selected, because the selection starts the probe
                    // and a signal sent earlier would be missed.
                    QSignalSpy probed(list, &Phone_List_Wnd::probeFinished);
                    list->idPortList()->selectRow(int(it - entries.cbegin()));
                    QVERIFY(probed.wait(kJobTimeoutMs));
                    QVERIFY(ModalDriver::click(list, QStringLiteral("_Select_Btn")));
                },
                kJobTimeoutMs);
            QVERIFY(ModalDriver::click(modal, QStringLiteral("Continue")));
        });
        QTest::mouseClick(m_rig->button("_search_device_btn"), Qt::LeftButton);
        qunsetenv(corvane::kExtraDevicesVariable);
        QVERIFY(information.shown() && phones.shown());
        // The wizard was used on the device already in use, so the selection has to be the same as
        // before.
        QCOMPARE(sel_port_bsd_str, m_phone->devicePath());
    } else {
        m_rig->table()->selectRow(2);
        QCOMPARE(sendAndWait("_send_selected_btn").end, SendSummary::End::Completed);
        // The space after "Sent" matters: it fits "Sent" with a time behind it but not "Sent,
        // waiting for report", so this row did not ask for a report.
        QVERIFY(m_rig->recipients()->index(2, 2).data().toString().startsWith(QLatin1String("Sent ")));
    }

    QTRY_VERIFY(QRegularExpression(QStringLiteral("^Delivered \\d\\d:\\d\\d$"))
                    .match(m_rig->recipients()->index(0, 2).data().toString())
                    .hasMatch());
    // Both outcomes are checked, since a report has to find its own row: 111 was delivered and 222
    // expired, although both came from the same job.
    QTRY_COMPARE(m_rig->recipients()->index(1, 2).data().toString(),
                 QStringLiteral("Not delivered: validity period expired (0x46)"));
}

QTEST_MAIN(SendWindowTest)
#include "tst_send_window.moc"
