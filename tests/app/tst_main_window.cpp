/*
 * Drives the application's main window with key presses, mouse clicks and pasted text, then checks
 * the rows, labels, prompts and files that result. A fresh temporary folder, scripted prompter,
 * scripted file chooser and started window are built before each test and torn down in reverse
 * order after it, so one test's rows and files do not reach the next. Yes/no questions are
 * answered from scripts set beforehand, while modal dialogs are handled by a callback that has to
 * be armed before the click or key that opens them. Work that finishes from the event loop, such
 * as loading, sending or the long-message notice, is waited for before its result is compared. The
 * window also publishes itself and its state through globals, so tests that start a second window
 * or choose a port have to mind the order.
 */
#include "MainWindowFixture.h"

#include "app/HelpLocations.h"
#include "core/DataFolder.h"
#include "core/SharedState.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/HomeRegion.h"
#include "recipients/LanguageTablesChoice.h"
#include "recipients/RecipientTableModel.h"
#include "recipients/RecipientTexts.h"
#include "ui/recipients/Long_SMS_Dlg.h"
#include "ui/core/TableSelection.h"
#include "sending/JobJournal.h"
#include "support/FileMode.h"
#include "support/ModalDriver.h"
#include "support/NoticeCloser.h"
#include "support/RecordingOpener.h"
#include "virtualphone/VirtualPhone.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QMap>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// These texts are compared whole with what the prompter recorded, leading line break included, so
// a change of wording in the window must be repeated here.
const QString kInvalid = QStringLiteral("\nPlease enter a valid phone number.");
const QString kExists = QStringLiteral("\nEntered number already exists.");
const QString kExcluded = QStringLiteral("\nEntered number is in exclusion list.");
const QString kEmptyList = QStringLiteral("\nPhone numbers-Messages list is empty.");
const QString kSelectRecord =
    QStringLiteral("\nPlease select at least one record from the phone numbers-messages list to continue.");
const QString kClearAllQuestion = QStringLiteral(
    "\nThis option will clear the entire list contents. Are you sure you want to continue clearing the entire list?");
// Stands alone when a file yields nothing at all, and is also the first half of the message when
// the file had lines that could be named as no phone numbers.
const QString kLoadNothing = QStringLiteral(
    "\nEither file is corrupted or selected file contains invalid characters.\n\nOR\n\nRecipient number is skipped "
    "because of using 'Skip Duplicate Numbers' or 'Exclusion List' option.");
const QString kExitQuestion = QStringLiteral("\nDo you really want to exit from 'KOLT Corvane'?");

} // namespace

// Qt Test runs the private slots in the order declared here, with init and cleanup around each
// data row. A slot ending in _data supplies the rows for the slot of the same name without that
// ending. A new test must therefore be declared above exitYesAsksOnce.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpCreatesUserOnlyDataFolder();
    void startUpFillsListsAndPublishesWindow();
    void unreachableResourceFolderIsReported();

    void addNumber_data();
    void addNumber();
    void numberHintIsAccepted();
    void addedRowTakesComposerText();
    void numberFieldKeepsTwentyDigits();
    void homeRegionIsChosenBesideTheNumberField();
    void clearSelectedRemovesEverySelectedRow();
    void deleteKeyInTheTableClearsTheSelection();
    void clearRefusals_data();
    void clearRefusals();
    void clearAllAsksFirst_data();
    void clearAllAsksFirst();
    void resetEmptiesWindowButNotStores();
    void interruptedSendIsOfferedBack();
    void tableDataSource();

    void composerLabelAndNoticeOnce();
    void composerSaysWhatSevenBitChanges();
    void typingGoesOnWhileTheNoticeWaits();
    void languageTablesCountBothWaysAndAreKept();
    void composerCutsPasteTo1600_data();
    void composerCutsPasteTo1600();
    void composerCutTakesTheExcessFromTheInsertion_data();
    void composerCutTakesTheExcessFromTheInsertion();
    void unicodeSwitchingReevaluates();

    void tabMovesFocusAndTypesNothing();
    void mnemonicsArePresentAndUnique();
    void altLetterActs_data();
    void altLetterActs();
    void menuFollowsItsButtons();
    void windowShortcuts();
    void tableRowKeys_data();
    void tableRowKeys();
    void tableContextMenuHasTheRowActions();
    void fitsASmallScreenWhateverTheRows();

    void loadFile_data();
    void loadFile();
    void loadIntoNonEmptyList_data();
    void loadIntoNonEmptyList();
    void loadRestoresSendButtonAndCoversWindow();

    void helpOpensGuide_data();
    void helpOpensGuide();
    void aboutWindow();
    void exitNoKeepsRunning();
    void destroyedDuringSendFinishesTheMessageFirst();
    void exitYesAsksOnce_data();
    void exitYesAsksOnce(); // runs the event loop: last

private:
    QString writeFile(const QString &name, const QByteArray &content);
    void loadAndWait(const QString &path);

    // The window is declared last, so even without cleanup it would be destroyed first, while the
    // chooser, the prompter and the folder still exist.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<ScriptedFileChooser> m_chooser;
    std::unique_ptr<MainWindowFixture> m_main;
};

// Runs before each data row as well as each plain test, so a row starts with an empty list, no
// recorded prompts and an empty folder.
void MainWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_chooser = std::make_unique<ScriptedFileChooser>();
    // The delay is a static setting that outlives the window. Setting it here again also covers a
    // test that raised it and left early on a failed check, before its own last line put it back.
    Long_SMS_Dlg::setOpenDelay(0ms);
    // The Resources folder is not created here: start-up has to make it, and its access mode is
    // checked in a test of its own.
    m_main = std::make_unique<MainWindowFixture>(m_dir->filePath(QStringLiteral("Resources")));
    m_main->window->applicationDidFinishLaunching();
    // Without an active window QApplication::focusWidget() is null, and the many focus checks and
    // shortcut presses below would have nothing to work on.
    QVERIFY(QTest::qWaitForWindowActive(m_main->window.get()));
}

// The window goes first because it was built to work with the chooser, the prompter and the
// folder; the folder goes last, as it deletes the files beneath it.
void MainWindowTest::cleanup()
{
    m_main.reset();
    m_chooser.reset();
    m_prompter.reset();
    m_dir.reset();
    // A dialog or panel that stays on screen would take focus and key presses in the next test.
    // Failing here puts the blame on the test that left it open.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(QStringLiteral("left open: ") + w->objectName()));
}

// Returns the full path of a new file in this test's folder, replacing a file of the same name.
// The QFile is closed when the function returns, so the content is on disk before the caller hands
// the path on.
QString MainWindowTest::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The process is ended with qFatal because QVERIFY
    // leaves with a plain return, which does not compile in a function that returns a value.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Loads one file through the real button and returns once the window reports the load finished.
// With rows already in the list the button asks a question first, so the caller must then have a
// ModalDriver armed.
void MainWindowTest::loadAndWait(const QString &path)
{
    // The spy has to exist before the click. Its wait() counts emissions that come after waiting
    // starts, so this relies on the load finishing from the event loop and not inside the click.
    QSignalSpy finished(m_main->window.get(), &CorvaneAppDelegate::loadFinished);
    m_chooser->paths = {path};
    QTest::mouseClick(m_main->button("_load_btn"), Qt::LeftButton);
    // On a timeout the test is marked failed, but the return leaves only this helper: the caller
    // goes on to its own checks.
    QVERIFY(finished.wait(10000));
}

// --- start-up ---

void MainWindowTest::startUpCreatesUserOnlyDataFolder()
{
    // Expects the data folder to lie below the resource folder given to the window, and the global
    // path to name it.
    const QString data = m_dir->filePath(QStringLiteral("Resources/CORVANE_DATA"));
    QCOMPARE(Corvane_Data_Folder_Path, data);
    // Modes are octal: 0700 lets the owner alone enter and list the folder, and 0600 below lets
    // the owner alone read and write the files.
    QCOMPARE(fileMode(m_dir->filePath(QStringLiteral("Resources"))), 0700);
    QCOMPARE(fileMode(data), 0700);
    QCOMPARE(fileMode(data + "/Exclusion"), 0700);
    // A first start leaves these files present but empty, so later code can tell "no records yet"
    // from a folder that could not be set up.
    for (const char *file : {"SentItem.KOLT", "Templates.KOLT", "AppExclusion.KOLT", "Exclusion/ExListIndex.KOLT"}) {
        const QString path = data + QLatin1Char('/') + QLatin1String(file);
        QVERIFY2(QFileInfo(path).isFile(), file);
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(fileMode(path), 0600);
    }

    // A second start over the same folder leaves the files as they are.
    QFile sent(Sent_Item_Path);
    // Opening with WriteOnly truncates, so the file holds exactly the five bytes of "kept" and its
    // line break. The size of 5 at the end shows that the second start neither emptied nor added
    // to it.
    QVERIFY(sent.open(QIODevice::WriteOnly));
    sent.write("kept\n");
    sent.close();
    // The first window is destroyed before the second is built, so the two never work on the
    // folder at the same time. The new one counts as started from its constructor, without
    // applicationDidFinishLaunching().
    m_main.reset();
    m_main = std::make_unique<MainWindowFixture>(m_dir->filePath(QStringLiteral("Resources")));
    QVERIFY(m_main->window->startedUp());
    QCOMPARE(QFileInfo(Sent_Item_Path).size(), 5);
}

void MainWindowTest::startUpFillsListsAndPublishesWindow()
{
    CorvaneAppDelegate *window = m_main->window.get();
    QVERIFY(window->startedUp());
    // The window is reachable in two ways, the global pointer and defaultInstance(), and code
    // using either must get this same object.
    QCOMPARE(Main_App_wnd, window);
    QCOMPARE(CorvaneAppDelegate::defaultInstance(), window);
    QCOMPARE(window->palette().color(QPalette::Window), QColor(241, 244, 250));

    // Collects the entries in display order, so the comparisons below catch a missing, extra or
    // moved entry as well as a changed text.
    auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    QCOMPARE(items(m_main->get<QComboBox>("_delayed_msg_count_combo")),
             QStringList({"1", "2", "3", "4", "5", "10", "15", "20", "25", "50", "75", "100", "150", "200", "250",
                          "300", "400", "500", "1000"}));
    // The blanks belong to the entries and are compared exactly: "5  Seconds" has two after the
    // digit, while " 1  Minute" has one before it and two after. Any code that reads a pause from
    // these texts sees them too.
    QCOMPARE(items(m_main->get<QComboBox>("_delayed_time_combo")),
             QStringList({"5  Seconds",  "10 Seconds",  "15 Seconds",  "20 Seconds",  "25 Seconds",  "30 Seconds",
                          "35 Seconds",  "40 Seconds",  "45 Seconds",  "50 Seconds",  "55 Seconds",  " 1  Minute",
                          " 2  Minutes", " 3  Minutes", " 4  Minutes", " 5  Minutes", " 6  Minutes", " 7  Minutes",
                          " 8  Minutes", " 9  Minutes", "10 Minutes",  "20 Minutes",  "30 Minutes",  "40 Minutes",
                          "50 Minutes",  " 1  Hour"}));
    auto *type = m_main->get<QComboBox>("_Msg_TypeComboBox");
    // Index 1 is the message type at start-up, and Reset is expected to return to the same index.
    QCOMPARE(type->currentIndex(), 1);
    QVERIFY(items(type).contains("Notification"));
    QCOMPARE(m_main->button("_Fill_Msg_btn")->text(), QStringLiteral("A&pply this message to list items"));
    // This field exists in the window but is never meant to be seen; isHidden() asks about its own
    // flag, whatever the state of its parent.
    QVERIFY(m_main->get<QLineEdit>("_HIDE_messageEdit")->isHidden());

    for (const char *name : {"_Fill_Msg_btn", "_sent_items_btn", "_templates_btn", "_exclusion_wizard_btn", "_export_btn"})
        QVERIFY2(m_main->button(name)->isEnabled(), name);
}

// A start that cannot create its folder has to report one message, say that it did not start and
// leave the global window pointer alone.
void MainWindowTest::unreachableResourceFolderIsReported()
{
    // The window from init() goes first, so that neither its messages nor its place in the global
    // pointer can be mistaken for those of the one under test.
    m_main.reset();
    m_prompter->clear();
    // An ordinary file stands where a parent folder is needed. Creating a folder below a file
    // fails for any user, which taking permissions away would not guarantee for an administrator.
    const QString blocker = writeFile(QStringLiteral("in-the-way"), "a file, not a folder");
    CorvaneAppDelegate window(blocker + QStringLiteral("/Resources"));
    QVERIFY(!window.startedUp());
    QCOMPARE(m_prompter->messages(), QStringList{"\nCan not access Corvane Data file."});
    // Other code reaches the window through this pointer, so a window that failed to start must
    // not have put itself there.
    QVERIFY(Main_App_wnd != &window);
    QVERIFY(!QFileInfo::exists(blocker + QStringLiteral("/Resources/CORVANE_DATA")));
}

// --- recipient list ---

void MainWindowTest::addNumber_data()
{
    QTest::addColumn<QStringList>("before");    // numbers typed first, all accepted
    QTest::addColumn<bool>("skipDuplicates");
    QTest::addColumn<bool>("exclusionOn");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");       // empty: accepted
    QTest::addColumn<QStringList>("after");

    // Dashes are dropped and a leading plus becomes 00, so "+44-20-7946-0000" is stored as the 14
    // digits 00442079460000. A plus further in, as in the next row, makes the number invalid.
    QTest::newRow("dashes and plus") << QStringList() << false << false << "+44-20-7946-0000" << ""
                                     << QStringList{"00442079460000"};
    QTest::newRow("plus inside") << QStringList() << false << false << "12+34" << kInvalid << QStringList();
    QTest::newRow("empty") << QStringList() << false << false << "" << kInvalid << QStringList();
    QTest::newRow("only dashes") << QStringList() << false << false << "--" << kInvalid << QStringList();
    QTest::newRow("space inside") << QStringList() << false << false << "0044 123" << kInvalid << QStringList();
    QTest::newRow("letter") << QStringList() << false << false << "0044a123" << kInvalid << QStringList();
    // Twenty digits is the longest number accepted; the row with a plus and 19 digits shows that
    // the limit applies to the stored form.
    QTest::newRow("20 digits") << QStringList() << false << false << "12345678901234567890" << ""
                               << QStringList{"12345678901234567890"};
    // The field keeps 20 characters, so the plus and 19 digits grow to 21 only after normalising.
    QTest::newRow("plus and 19 digits") << QStringList() << false << false << "+1234567890123456789" << kInvalid
                                        << QStringList();
    // "+44123" and "0044123" are written differently but both are stored as 0044123, so duplicates
    // are recognised on the stored form.
    QTest::newRow("duplicate refused") << QStringList{"+44123"} << true << false << "0044123" << kExists
                                       << QStringList{"0044123"};
    QTest::newRow("duplicate allowed") << QStringList{"+44123"} << false << false << "0044123" << ""
                                       << QStringList{"0044123", "0044123"};
    // The number excluded by the test is 0044999. Typing it as "+44999" shows that the exclusion
    // list, too, is compared after the plus has been turned into 00.
    QTest::newRow("excluded") << QStringList() << false << true << "+44999" << kExcluded << QStringList();
    QTest::newRow("exclusion off") << QStringList() << false << false << "+44999" << ""
                                   << QStringList{"0044999"};
}

// Adds the rows of "before", sets the options, types one more number and checks that the list, the
// count, the message and the field agree on whether it was taken.
void MainWindowTest::addNumber()
{
    QFETCH(QStringList, before);
    QFETCH(bool, skipDuplicates);
    QFETCH(bool, exclusionOn);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QStringList, after);

    // These go in while both options still have their start-up state, so they are accepted without
    // a message.
    for (const QString &number : before)
        m_main->typeNumberAndAdd(number);
    // The number is put on the exclusion list for every data row; whether it matters is left to
    // the option, which is what "exclusion off" proves.
    m_main->window->nsExclusionListDataObject()->Create_Exclusion_List(QStringLiteral("0044999"));
    m_main->option("_Skip_Duplicate_Chk")->setChecked(skipDuplicates);
    m_main->option("_Exclusion_Chk")->setChecked(exclusionOn);
    // Only what the last number causes is to be compared, so anything recorded during preparation
    // is dropped.
    m_prompter->clear();

    m_main->typeNumberAndAdd(typed);

    QCOMPARE(m_main->numbers(), after);
    QCOMPARE(m_main->countLabel()->text(), QStringLiteral("Total Numbers : %1").arg(after.size()));
    if (message.isEmpty()) {
        QCOMPARE(m_prompter->messages(), QStringList());
        QCOMPARE(m_main->numberField()->text(), QString());
    } else {
        QCOMPARE(m_prompter->messages(), QStringList{message});
        // A refused number stays in the field to be corrected, while an accepted one clears it.
        // left(20) mirrors the length limit of the field; the refused texts here are no longer
        // than that, so they are expected unchanged.
        QCOMPARE(m_main->numberField()->text(), typed.left(20));
    }
    // Focus returns to the field after either outcome, so the next number can be typed without the
    // mouse.
    QCOMPARE(QApplication::focusWidget(), m_main->numberField());
}

// Takes the example shown in the empty field and types it, so the window cannot suggest a form
// that it then refuses.
void MainWindowTest::numberHintIsAccepted()
{
    const QString hint = m_main->numberField()->placeholderText();
    QVERIFY(hint.startsWith(QStringLiteral("e.g. ")));
    // "e.g. " is five characters long, so mid(5) starts at the number itself.
    m_main->typeNumberAndAdd(hint.mid(5));
    QCOMPARE(m_prompter->messages(), QStringList());
    QCOMPARE(m_main->numbers(), QStringList{"00442079460000"});
}

void MainWindowTest::addedRowTakesComposerText()
{
    CorvaneAppDelegate *window = m_main->window.get();
    m_main->typeNumberAndAdd(QStringLiteral("111"));
    // A row added under an empty composer has an empty message, and nothing is recorded as the
    // composer text in use.
    QCOMPARE(window->nsListDataObject()->list().at(0).Message, QString());
    QCOMPARE(window->prev_composer_msg(), QString());

    m_main->composer()->setPlainText(QStringLiteral("Line one\nline two"));
    m_main->typeNumberAndAdd(QStringLiteral("222"));
    // The row copies the composer text at the moment it is added, line breaks included, and leaves
    // the earlier row as it was.
    QCOMPARE(window->nsListDataObject()->list().at(1).Message, QStringLiteral("Line one\nline two"));
    QCOMPARE(window->prev_composer_msg(), QStringLiteral("Line one\nline two"));

    // Once recorded, a later composer text does not replace it.
    m_main->composer()->setPlainText(QStringLiteral("Other"));
    m_main->typeNumberAndAdd(QStringLiteral("333"));
    QCOMPARE(window->prev_composer_msg(), QStringLiteral("Line one\nline two"));
    // Column 1 of the table shows the message. The third row has the new text although the
    // recorded one did not move.
    QCOMPARE(m_main->table()->model()->index(2, 1).data().toString(), QStringLiteral("Other"));
}

// A send killed in flight: at the next start the window offers the list back
// with each row's outcome, and the selections go on where it stopped.
void MainWindowTest::interruptedSendIsOfferedBack()
{
    {
        // The journal object lives only inside this block, so it is gone before the window looks
        // for an unfinished job. What remains is a job with a start and no end, as after a killed
        // process.
        corvane::JobJournal journal(QString::fromLatin1(corvane::kWindowJournalOrigin));
        corvane::JobStart start;
        start.time = QDateTime::currentDateTime();
        // The four rows are left in four different states: row 0 answered as sent, row 1 as
        // rejected, row 2 submitted without an answer and row 3 never submitted.
        start.rows = {{"111", "Hi"}, {"222", "Hi"}, {"333", "Hi"}, {"444", "Hi"}};
        start.mode = 1;
        QString error;
        QVERIFY2(journal.jobStarting(start, &error), qPrintable(error));
        const corvane::SubmissionPart one{1, 1, -1, false};
        QVERIFY(journal.partSubmitting(0, one, &error));
        journal.partAnswered(0, one, {corvane::SubmitOutcome::Sent, {}, 3});
        QVERIFY(journal.partSubmitting(1, one, &error));
        journal.partAnswered(1, one, {corvane::SubmitOutcome::Rejected, QStringLiteral("+CMS ERROR: 500"), -1});
        QVERIFY(journal.partSubmitting(2, one, &error));
        // killed here: no answer, no end line
    }
    // The answer must be in place before the offer, because the question is asked inside that
    // call.
    m_prompter->answer(true);
    m_main->window->offerToRestoreInterruptedJob();
    QCOMPARE(m_prompter->questions().size(), 1);
    // The question counts rows from 1, so the unanswered row with index 2 reads "row 3 of 4". The
    // text inside the brackets is not compared; the check of the ending picks up after it.
    QVERIFY2(m_prompter->questions().first().startsWith(QLatin1String("The last send stopped at row 3 of 4 (")),
             qPrintable(m_prompter->questions().first()));
    QVERIFY(m_prompter->questions().first().endsWith(QLatin1String("). Restore the list with each row's outcome?")));
    QCOMPARE(m_main->numbers(), (QStringList{"111", "222", "333", "444"}));
    const auto *model = m_main->window->nsListDataObject();
    QCOMPARE(model->status(0).outcome, corvane::Outcome::Sent);
    QCOMPARE(model->status(1).outcome, corvane::Outcome::NotSent);
    // The phone's own reply is kept with the outcome and shown in the status column, so the reason
    // for a refusal survives the restart.
    QCOMPARE(model->data(model->index(1, corvane::RecipientTableModel::StatusColumn)).toString(),
             QStringLiteral("Not sent: +CMS ERROR: 500"));
    // Submitted but unanswered is its own outcome: the message may have gone out, so it is neither
    // sent nor not sent.
    QCOMPARE(model->status(2).outcome, corvane::Outcome::NotConfirmed);
    QCOMPARE(model->status(3).outcome, corvane::Outcome::NotAttempted);

    QTest::mouseClick(m_main->button("_select_not_sent_btn"), Qt::LeftButton);
    // "Not sent" covers the rejected row 1 and the unattempted row 3. Row 2 is left out, since
    // sending it again could deliver it twice, and has a button of its own.
    QCOMPARE(corvane::selectedRows(m_main->table()), (QList<int>{1, 3}));
    QTest::mouseClick(m_main->button("_select_not_confirmed_btn"), Qt::LeftButton);
    QCOMPARE(corvane::selectedRows(m_main->table()), QList<int>{2});

    // Asked once: the next start finds nothing to offer.
    m_main->window->offerToRestoreInterruptedJob();
    QCOMPARE(m_prompter->questions().size(), 1);
}

void MainWindowTest::numberFieldKeepsTwentyDigits()
{
    // Typing 25 digits leaves the first 20: the excess is dropped as it is typed and nothing
    // already in the field is pushed out.
    QLineEdit *field = m_main->numberField();
    QTest::keyClicks(field, QStringLiteral("1234567890123456789012345"));
    QCOMPARE(field->text(), QStringLiteral("12345678901234567890"));
    // A paste is cut the same way; spaces, dashes and brackets do not count.
    field->clear();
    // The digits kept are 2 + 2 + 4 + 4 + 4 + 4 = 20, up to "2222". The dash after them stays
    // because it does not count, and the final "33" goes. insert() puts the text in at once, the
    // way a paste does.
    field->insert(QStringLiteral("+44 (20) 7946-0000-1111-2222-33"));
    QCOMPARE(field->text(), QStringLiteral("+44 (20) 7946-0000-1111-2222-"));
}

// The region in which numbers without "+" are read: chosen beside the
// number field, with a hint while there is none; the list follows a change.
void MainWindowTest::homeRegionIsChosenBesideTheNumberField()
{
    // Put back afterwards; the window was made with none.
    const corvane::ScopedHomeRegion none{QString()};
    MainWindowFixture &main = *m_main;
    auto *regions = main.get<QComboBox>("_region_combo");
    QLabel *hint = main.get<QLabel>("_region_hint");
    // The buddy link is what lets the label's Alt letter move focus to the combo box.
    QCOMPARE(main.get<QLabel>("_region_label")->buddy(), regions);
    // An empty string as the entry's data stands for "no region chosen"; the hint is visible in
    // just that state.
    QCOMPARE(regions->currentData().toString(), QString());
    QVERIFY(hint->isVisible());

    main.typeNumberAndAdd(QStringLiteral("07700 900123")); // national, and no region to read it in
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("\nPlease enter a valid phone number.")});
    m_prompter->clear();

    // Entries are found by the region code in their data, so the test does not depend on the
    // displayed names or their order.
    regions->setCurrentIndex(regions->findData(QStringLiteral("GB")));
    QCOMPARE(corvane::homeRegion(), QStringLiteral("GB"));
    QVERIFY(!hint->isVisible());
    main.option("_Skip_Duplicate_Chk")->setChecked(true);
    // With a region set the national form is accepted. It is stored as typed without the space,
    // not rewritten to its international form.
    main.typeNumberAndAdd(QStringLiteral("07700 900123"));
    main.typeNumberAndAdd(QStringLiteral("+44 7700 900123")); // the same phone
    main.typeNumberAndAdd(QStringLiteral("(020) 7946 0000"));
    // The second number is the international form of the first and is refused, which leaves two
    // rows. The third loses its brackets and spaces.
    QCOMPARE(main.numbers(), (QStringList{"07700900123", "02079460000"}));
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("\nEntered number already exists.")});
    // A landline keeps a hint until a job gives the row a status.
    const QAbstractItemModel *model = main.table()->model();
    // Column 2 is the status column. It is empty for the mobile number and holds a hint for the
    // landline, before any sending has taken place.
    QCOMPARE(model->index(0, 2).data().toString(), QString());
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("may not receive SMS"));

    // In the United States those are other phones: no hint, no duplicate.
    regions->setCurrentIndex(regions->findData(QStringLiteral("US")));
    QCOMPARE(model->index(1, 2).data().toString(), QString());
    main.typeNumberAndAdd(QStringLiteral("+44 7700 900123"));
    // Duplicates are still being skipped, yet the number goes in: read in the United States,
    // 07700900123 is not +44 7700 900123, so the list grows from two rows to three.
    QCOMPARE(main.numbers().size(), 3);
}

// Clears two rows that are not neighbours, which goes wrong if row numbers are used again after an
// earlier removal has shifted them.
void MainWindowTest::clearSelectedRemovesEverySelectedRow()
{
    for (const char *n : {"1", "2", "3", "4", "5"})
        m_main->typeNumberAndAdd(QString::fromLatin1(n));
    QTableView *table = m_main->table();
    QItemSelectionModel *selection = table->selectionModel();
    // Select without Clear adds to the selection, so the second call keeps the first row. Rows
    // extends it over all columns, which selectedRows() needs to count a row.
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Rows 1 and 3 hold "2" and "4", because rows count from 0; what is left is "1", "3" and "5".
    selection->select(table->model()->index(1, 0), rows);
    selection->select(table->model()->index(3, 0), rows);

    // The please-wait panel is a child that exists before it is needed, so it can be looked up now
    // and checked to be hidden again afterwards.
    auto *panel = m_main->window->findChild<PleaseWait_Modeless *>();
    QVERIFY(panel);

    QTest::mouseClick(m_main->button("_clear_sel_btn"), Qt::LeftButton);
    QCOMPARE(m_main->numbers(), QStringList({"1", "3", "5"}));
    QCOMPARE(m_main->countLabel()->text(), QStringLiteral("Total Numbers : 3"));
    const QModelIndexList selected = selection->selectedRows();
    QCOMPARE(selected.size(), 1);
    // Row 1 now holds "3". Were the old row numbers kept, index 3 would lie beyond the three rows
    // that are left.
    QCOMPARE(selected.first().row(), 1); // the row in the place of the first one cleared
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_prompter->messages(), QStringList());

    // Clearing the last rows leaves the number field empty and focused.
    table->selectAll();
    m_main->numberField()->setText(QStringLiteral("99"));
    QTest::mouseClick(m_main->button("_clear_sel_btn"), Qt::LeftButton);
    QCOMPARE(m_main->numbers(), QStringList());
    QCOMPARE(m_main->numberField()->text(), QString());
    // The window is active again once the panel has gone.
    QTRY_COMPARE(QApplication::focusWidget(), m_main->numberField());
}

// The same key has two meanings, and focus decides which applies: rows go when the table has it, a
// character goes when the number field has it.
void MainWindowTest::deleteKeyInTheTableClearsTheSelection()
{
    for (const char *number : {"0044101", "0044102", "0044103"})
        m_main->typeNumberAndAdd(QString::fromLatin1(number));
    QTableView *table = m_main->table();
    table->setFocus();
    table->selectRow(1);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(m_main->numbers(), QStringList({"0044101", "0044103"}));
    // Elsewhere the key edits as usual.
    m_main->numberField()->setText(QStringLiteral("12"));
    m_main->numberField()->setFocus();
    // setText() leaves the cursor at the end, where Delete removes nothing. From position 0 it
    // takes the "1" and leaves "2".
    m_main->numberField()->setCursorPosition(0);
    QTest::keyClick(m_main->numberField(), Qt::Key_Delete);
    QCOMPARE(m_main->numberField()->text(), QStringLiteral("2"));
    // The list keeps its two rows, so the key pressed in the field did not also reach the table's
    // action.
    QCOMPARE(m_main->numbers().size(), 2);
}

// Gives the two clearing buttons the states in which there is nothing to clear. An empty list and
// a missing selection get different messages, and the empty list is the one reported when both
// apply.
void MainWindowTest::clearRefusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("clear selected, empty list") << "_clear_sel_btn" << 0 << kEmptyList;
    QTest::newRow("clear selected, nothing selected") << "_clear_sel_btn" << 2 << kSelectRecord;
    QTest::newRow("clear all, empty list") << "_clear_all_btn" << 0 << kEmptyList;
}

void MainWindowTest::clearRefusals()
{
    QFETCH(QString, button);
    QFETCH(int, rows);
    QFETCH(QString, message);
    for (int i = 0; i < rows; ++i)
        m_main->typeNumberAndAdd(QString::number(100 + i));
    // Makes sure that nothing is selected, whatever adding the rows may have selected.
    m_main->table()->clearSelection();
    QTest::mouseClick(m_main->button(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(m_prompter->messages(), QStringList{message});
    // A refusal comes instead of the confirming question, not after it: nobody is asked to confirm
    // clearing an empty list.
    QCOMPARE(m_prompter->questions(), QStringList());
    QCOMPARE(m_main->numbers().size(), rows);
    // Focus goes to the table, where a row can be selected next.
    QCOMPARE(QApplication::focusWidget(), m_main->table());
}

void MainWindowTest::clearAllAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// Runs with either answer and checks the rows and the count label together, since both have to
// follow the decision.
void MainWindowTest::clearAllAsksFirst()
{
    QFETCH(bool, yes);
    m_main->typeNumberAndAdd(QStringLiteral("1"));
    m_main->typeNumberAndAdd(QStringLiteral("2"));
    // The prompter answers during the click, so its answer has to be set first.
    m_prompter->answer(yes);
    QTest::mouseClick(m_main->button("_clear_all_btn"), Qt::LeftButton);
    QCOMPARE(m_prompter->questions(), QStringList{kClearAllQuestion});
    QCOMPARE(m_main->numbers().size(), yes ? 0 : 2);
    QCOMPARE(m_main->countLabel()->text(), QStringLiteral("Total Numbers : %1").arg(yes ? 0 : 2));
}

// Changes everything that Reset is responsible for, answers No and then Yes, and checks both what
// is emptied and what has to survive.
void MainWindowTest::resetEmptiesWindowButNotStores()
{
    QFile sent(Sent_Item_Path);
    QVERIFY(sent.open(QIODevice::WriteOnly));
    // "a record" and its line break are nine bytes; the same size after Reset shows that the
    // stored sent items were not touched.
    sent.write("a record\n");
    sent.close();
    m_main->window->nsExclusionListDataObject()->Create_Exclusion_List(QStringLiteral("0044999"));

    m_main->composer()->setPlainText(QStringLiteral("Hello"));
    m_main->typeNumberAndAdd(QStringLiteral("123"));
    m_main->numberField()->setText(QStringLiteral("456"));
    const char *options[] = {"_Delayed_Delivry_Chk", "_Exclusion_Chk", "_Save_Sent_Item_Chk",
                             "_Save_Templates_Chk", "_Skip_Duplicate_Chk", "_Unicode_SMS_Chk"};
    for (const char *name : options)
        m_main->option(name)->setChecked(true);
    auto *count = m_main->get<QComboBox>("_delayed_msg_count_combo");
    auto *time = m_main->get<QComboBox>("_delayed_time_combo");
    // The two combo boxes are enabled and set by hand, so that there is a state for Reset to undo.
    // Index 6 is "15" messages and index 12 is " 2  Minutes".
    count->setEnabled(true);
    count->setCurrentIndex(6);
    time->setEnabled(true);
    time->setCurrentIndex(12);
    m_main->get<QComboBox>("_Msg_TypeComboBox")->setCurrentIndex(0);

    // There is something to lose: Reset asks first, and No keeps it all.
    const QString question = QString::fromLatin1(corvane::texts::kResetQuestion);
    m_prompter->answer(false);
    QTest::mouseClick(m_main->button("_reset_btn"), Qt::LeftButton);
    // This kind of question is recorded apart from the others: No is the preselected answer, so a
    // stray Return does not discard the list.
    QCOMPARE(m_prompter->defaultNoQuestions(), QStringList{question});
    QCOMPARE(m_main->numbers(), QStringList{"123"});
    QCOMPARE(m_main->composer()->toPlainText(), QStringLiteral("Hello"));
    QVERIFY(m_main->option("_Unicode_SMS_Chk")->isChecked());

    m_prompter->answer(true);
    QTest::mouseClick(m_main->button("_reset_btn"), Qt::LeftButton);
    // The prompter keeps what it recorded, so the same question now appears twice, once for each
    // click.
    QCOMPARE(m_prompter->defaultNoQuestions(), QStringList(2, question));
    QCOMPARE(m_main->numbers(), QStringList());
    QCOMPARE(m_main->numberField()->text(), QString());
    QCOMPARE(m_main->composer()->toPlainText(), QString());
    // The recorded composer text is cleared too. Otherwise it would stay in force, because a
    // recorded text is not replaced by a later one.
    QCOMPARE(m_main->window->prev_composer_msg(), QString());
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("0 Characters"));
    QCOMPARE(m_main->countLabel()->text(), QStringLiteral("Total Numbers : 0"));
    QCOMPARE(m_main->get<QComboBox>("_Msg_TypeComboBox")->currentIndex(), 1);
    for (const char *name : options)
        QVERIFY2(!m_main->option(name)->isChecked(), name);
    QVERIFY(!count->isEnabled() && !time->isEnabled());
    // Index -1 means that no entry is chosen, which differs from the first entry at index 0.
    QCOMPARE(count->currentIndex(), -1);
    QCOMPARE(time->currentIndex(), -1);
    QCOMPARE(QApplication::focusWidget(), m_main->numberField());
    // The exclusion numbers in force and the stores stay.
    QCOMPARE(m_main->window->nsExclusionListDataObject()->rowCount(), 1);
    QCOMPARE(QFileInfo(Sent_Item_Path).size(), 9);

    // Nothing left to lose: no question.
    QTest::mouseClick(m_main->button("_reset_btn"), Qt::LeftButton);
    // Still two questions after a third click: an empty window is reset without asking.
    QCOMPARE(m_prompter->defaultNoQuestions().size(), 2);
}

// One pair of functions serves both tables. The table passed in decides which list is read, and
// the column is chosen by name.
void MainWindowTest::tableDataSource()
{
    CorvaneAppDelegate *window = m_main->window.get();
    m_main->composer()->setPlainText(QStringLiteral("Hi"));
    m_main->typeNumberAndAdd(QStringLiteral("123"));
    window->nsExclusionListDataObject()->Create_Exclusion_List(QStringLiteral("777"));
    QCOMPARE(window->numberOfRowsInTableView(window->idTableView()), 1);
    QCOMPARE(window->numberOfRowsInTableView(window->idExclusionTableView()), 1);
    // A null table belongs to neither list and has no rows; asked for a value, it gives an invalid
    // one.
    QCOMPARE(window->numberOfRowsInTableView(nullptr), 0);
    QCOMPARE(window->objectValueForTableColumn(window->idTableView(), "Message", 0).toString(), QStringLiteral("Hi"));
    QCOMPARE(window->objectValueForTableColumn(window->idTableView(), "Number", 0).toString(), QStringLiteral("123"));
    QCOMPARE(window->objectValueForTableColumn(window->idExclusionTableView(), "Number", 0).toString(),
             QStringLiteral("777"));
    // With one row in the list, 1 is the first index past the end and -1 lies before the start.
    // Both give an invalid QVariant, which a caller can tell from an empty message.
    QVERIFY(!window->objectValueForTableColumn(window->idTableView(), "Number", 1).isValid());
    QVERIFY(!window->objectValueForTableColumn(window->idTableView(), "Number", -1).isValid());
    QVERIFY(!window->objectValueForTableColumn(nullptr, "Number", 0).isValid());
}

// --- composer ---

// A 7-bit message that will not arrive as typed says so, in a label of its
// own (the length label's text is what the long-message notice reads).
void MainWindowTest::composerSaysWhatSevenBitChanges()
{
    QLabel *changes = m_main->get<QLabel>("_Msg_changes_label");
    m_main->window->show();
    // The euro sign and square brackets lie in the extension table of the GSM 7-bit alphabet. They
    // arrive as typed, so the label stays hidden.
    m_main->composer()->setPlainText(QStringLiteral("Pay 5\u20AC [now]"));
    QVERIFY(changes->isHidden());
    // The text has 11 characters, three of which change: the Cyrillic letter and the accented "a"
    // twice. The "u" with a grave accent is in the GSM alphabet and is not counted.
    m_main->composer()->setPlainText(QStringLiteral("Price \u0416 \u00F9\u00E1\u00E1"));
    QVERIFY(!changes->isHidden());
    // The total counts every occurrence, 3, while the list names each replacement once, so the
    // repeated letter appears a single time.
    QCOMPARE(changes->text(), QStringLiteral("3 characters will not arrive as typed: \"\u0416\" as \"?\", \"\u00E1\" as "
                                             "\"a\". Turn on Unicode SMS to keep them."));
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("11 Characters"));
    // Unicode carries every character of the text, so the warning goes, and it returns when the
    // option is taken back without any change to the text.
    m_main->option("_Unicode_SMS_Chk")->setChecked(true);
    QVERIFY(changes->isHidden());
    m_main->option("_Unicode_SMS_Chk")->setChecked(false);
    QVERIFY(!changes->isHidden());
    m_main->composer()->clear();
    QVERIFY(changes->isHidden());
}

// With Turkish tables the label counts the message both ways, the letters
// the tables carry are no change, and the choice is kept for the next start.
void MainWindowTest::languageTablesCountBothWaysAndAreKept()
{
    auto *tables = m_main->get<QComboBox>("_Language_Tables_Combo");
    QLabel *changes = m_main->get<QLabel>("_Msg_changes_label");
    QCOMPARE(m_main->get<QLabel>("_language_tables_label")->buddy(), tables);
    QCOMPARE(tables->currentText(), QStringLiteral("None"));
    // The long texts below bring up the long-message notice, which has to be dealt with so that it
    // does not stay open beyond the test.
    NoticeCloser notices;
    m_main->window->show();
    // The sentence with its final space is 20 characters, so ten repeats make exactly 200.
    const QString turkish = QStringLiteral("\u015Eimdi \u0131s\u0131t\u0131c\u0131 a\u00E7\u0131k. ").repeated(10).left(200);
    m_main->composer()->setPlainText(turkish);
    QVERIFY(!changes->isHidden());
    // Without tables the changed letters still count as one 7-bit character each: 200 is more than
    // one SMS of 160 and fits into two parts of 152.
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("200 Characters (Each Message will now consume 2 SMS)"));

    tables->setCurrentText(QStringLiteral("Turkish"));
    // As Unicode a part holds 66 characters, and 200 / 66 is a little over 3, hence 4 SMS. The
    // Turkish tables keep the letters and still need 2.
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("200 Characters (2 SMS with Turkish tables, 4 as Unicode)"));
    QVERIFY(changes->isHidden());
    // The choice is read back through the stored file and not from the combo box, and that file is
    // private to the user like the others.
    QCOMPARE(corvane::readLanguageTablesChoice(), corvane::gsm::NationalLanguage::Turkish);
    QCOMPARE(fileMode(corvane::languageTablesChoicePath()), 0600);
    // Text the default alphabet carries needs no tables.
    m_main->composer()->setPlainText(QStringLiteral("plain"));
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("5 Characters"));

    // A second window over the same folder stands for the next start. It finds Turkish in the
    // file, as nothing sets its combo box here.
    MainWindowFixture again(m_dir->filePath(QStringLiteral("Resources")));
    again.window->applicationDidFinishLaunching();
    QCOMPARE(again.get<QComboBox>("_Language_Tables_Combo")->currentText(), QStringLiteral("Turkish"));
}

// Follows the length label one key at a time across the limit of one SMS and checks when the
// notice appears: on going from one SMS to more, not on growth beyond that.
void MainWindowTest::composerLabelAndNoticeOnce()
{
    NoticeCloser notices;
    QPlainTextEdit *composer = m_main->composer();
    composer->setFocus();
    composer->setPlainText(QString(159, QLatin1Char('a')));
    // setPlainText() leaves the cursor at the start; moving it to the end makes the following keys
    // append and Backspace remove them again.
    composer->moveCursor(QTextCursor::End);
    QTest::keyClick(composer, 'b');
    // 159 characters and one more make 160, the most a single 7-bit SMS holds, so the label names
    // no number of SMS and no notice comes.
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("160 Characters"));
    QCOMPARE(notices.texts.size(), 0);

    QTest::keyClick(composer, 'c');
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("161 Characters (Each Message will now consume 2 SMS)"));
    // The notice is raised from a timer even with a delay of 0, so it arrives after the key press
    // has returned and must be waited for.
    QTRY_COMPARE(notices.texts.size(), 1);
    QVERIFY(notices.texts.first().contains("receive 2 SMS"));

    QTest::keyClick(composer, 'd');
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("162 Characters (Each Message will now consume 2 SMS)"));
    // A third key past the limit must bring no second notice. One that came late would still be
    // found out by the exact count of 2 further down.
    QTRY_COMPARE(notices.texts.size(), 1);

    // Two steps back, from 162 to 160, make it one SMS again. That arms the notice anew, and the
    // next character brings the second one.
    QTest::keyClick(composer, Qt::Key_Backspace);
    QTest::keyClick(composer, Qt::Key_Backspace);
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("160 Characters"));
    QTest::keyClick(composer, 'e');
    QTRY_COMPARE(notices.texts.size(), 2);

    // Parts of a long message hold 152 characters, not 160.
    composer->setPlainText(QString(304, QLatin1Char('a')));
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("304 Characters (Each Message will now consume 2 SMS)"));
    // 311 is 2 × 152 + 7, so a third part is needed; 304 filled two parts exactly.
    composer->setPlainText(QString(311, QLatin1Char('a')));
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("311 Characters (Each Message will now consume 3 SMS)"));
    QTRY_COMPARE(notices.texts.size(), 2);
    // The last notice dates from 161 characters and speaks of 2 SMS. Growing to 3 SMS changed the
    // label but raised no further notice.
    QCOMPARE(notices.texts.last(), QStringLiteral("This message is longer than one SMS: each recipient will receive 2 "
                                                  "SMS (up to 152 characters each, 66 with Unicode)."));
    QCOMPARE(composer->toPlainText().size(), 311);
}

// Checks that the notice does not interrupt typing: it waits for its delay, then describes the
// message as it stands by then.
void MainWindowTest::typingGoesOnWhileTheNoticeWaits()
{
    NoticeCloser notices;
    // Half a second is meant to outlast the simulated key presses, so that they all fall within
    // the waiting time.
    Long_SMS_Dlg::setOpenDelay(500ms);
    QPlainTextEdit *composer = m_main->composer();
    composer->setFocus();
    composer->setPlainText(QString(160, QLatin1Char('a')));
    composer->moveCursor(QTextCursor::End);
    // Adds 21 characters to the 160, which makes 181 and therefore 2 SMS when the notice finally
    // counts.
    QTest::keyClicks(composer, QStringLiteral("typed on past one SMS"));
    // Every key arrived while the notice waited, none was held or lost.
    QCOMPARE(composer->toPlainText(), QString(160, QLatin1Char('a')) + QStringLiteral("typed on past one SMS"));
    QCOMPARE(notices.texts.size(), 0);
    QTRY_COMPARE(notices.texts.size(), 1);
    // The notice counts the message as it is when it shows.
    QVERIFY(notices.texts.first().contains(QStringLiteral("receive 2 SMS")));

    // Back to one SMS before it shows: no notice.
    composer->setPlainText(QString(160, QLatin1Char('a')));
    composer->moveCursor(QTextCursor::End);
    // The message goes to 161 and straight back to 160 while the delay is running, so the pending
    // notice has to be withdrawn.
    QTest::keyClick(composer, 'x');
    QTest::keyClick(composer, Qt::Key_Backspace);
    // Only its timer brings the notice up: stopped, none can come.
    QVERIFY(!Long_SMS_Dlg::defaultInstance()->isPending());
    QCOMPARE(notices.texts.size(), 1);
    Long_SMS_Dlg::setOpenDelay(0ms);
}

void MainWindowTest::composerCutsPasteTo1600_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<int>("sms");
    // 1600 / 152 is about 10.5, so 11 SMS are needed; with Unicode 1600 / 66 is about 24.2, which
    // makes 25.
    QTest::newRow("GSM") << false << 11;
    QTest::newRow("Unicode") << true << 25;
}

// Puts in more than the limit of 1600 and checks the text, the global copy, the label and the
// single notice, then tries the limit with characters that take two code units.
void MainWindowTest::composerCutsPasteTo1600()
{
    QFETCH(bool, unicode);
    QFETCH(int, sms);
    NoticeCloser notices;
    m_main->option("_Unicode_SMS_Chk")->setChecked(unicode);
    QString pasted;
    // The repeating digits give the 2000 characters a pattern, so a cut from the front by a length
    // that is no multiple of ten would show as well as a wrong length.
    for (int i = 0; i < 2000; ++i)
        pasted += QChar(u'0' + i % 10);
    m_main->composer()->insertPlainText(pasted);
    QCOMPARE(m_main->composer()->toPlainText(), pasted.left(1600));
    // Message_IS is a global that has to hold the text after the cut, not the longer one that was
    // pasted.
    QCOMPARE(Message_IS, pasted.left(1600));
    QCOMPARE(m_main->lengthLabel()->text(),
             QStringLiteral("1600 Characters (Each Message will now consume %1 SMS)").arg(sms));
    QTRY_COMPARE(notices.texts.size(), 1);
    // A character of two code units across the cap goes whole, not by half.
    const QString emoji = QStringLiteral("\U0001F600");
    // 1599 + 2 is 1601, one unit too many, so the whole first emoji goes and 1599 characters
    // remain. With 1598 letters it ends exactly at 1600 and stays, while the second one is cut.
    m_main->composer()->setPlainText(QString(1599, QLatin1Char('a')) + emoji + emoji);
    QCOMPARE(m_main->composer()->toPlainText(), QString(1599, QLatin1Char('a')));
    QCOMPARE(Message_IS, QString(1599, QLatin1Char('a')));
    m_main->composer()->setPlainText(QString(1598, QLatin1Char('a')) + emoji + emoji);
    QCOMPARE(m_main->composer()->toPlainText(), QString(1598, QLatin1Char('a')) + emoji);

    m_main->composer()->setPlainText(pasted);
    // Typing on at the cap changes nothing.
    QTest::keyClick(m_main->composer(), 'x');
    QCOMPARE(m_main->composer()->toPlainText().size(), 1600);
}

// The three positions matter because cutting simply at the end of the text would pass for the last
// one and destroy the existing ending in the other two.
void MainWindowTest::composerCutTakesTheExcessFromTheInsertion_data()
{
    QTest::addColumn<int>("at"); // where the cursor stands in the existing text
    QTest::newRow("at the start") << 0;
    QTest::newRow("in the middle") << 700;
    QTest::newRow("at the end") << 1564;
}

// When a paste exceeds the limit, the pasted text is shortened and what was already there is kept.
// The recognisable ending of the existing text shows whether that holds.
void MainWindowTest::composerCutTakesTheExcessFromTheInsertion()
{
    QFETCH(int, at);
    NoticeCloser notices;
    QPlainTextEdit *composer = m_main->composer();
    const QString existing = QString(1550, QLatin1Char('a')) + QStringLiteral("END-OF-MESSAGE");
    QCOMPARE(existing.size(), 1564);
    composer->setPlainText(existing);
    QTextCursor cursor = composer->textCursor();
    cursor.setPosition(at);
    composer->setTextCursor(cursor);
    const QString pasted = QString(100, QLatin1Char('P'));
    QApplication::clipboard()->setText(pasted);
    composer->paste();

    QString expected = existing;
    // There is room for 1600 - 1564 = 36 characters, so the first 36 of the 100 pasted ones go in
    // at the cursor and the other 64 are dropped.
    expected.insert(at, pasted.left(36));
    QCOMPARE(composer->toPlainText(), expected);
    QCOMPARE(Message_IS, expected);
    // The cursor stands behind what was really inserted, so typing or deleting continues at the
    // expected place.
    QCOMPARE(composer->textCursor().position(), at + 36);
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("1600 Characters (Each Message will now consume 11 SMS)"));
    // One undo takes the paste back whole.
    composer->undo();
    QCOMPARE(composer->toPlainText(), existing);

    // Typing at the cap types nothing and keeps the text.
    composer->setPlainText(expected);
    // Replacing the whole text moves the cursors on the document, so the position has to be set
    // again before the key is pressed.
    cursor.setPosition(at);
    composer->setTextCursor(cursor);
    QTest::keyClick(composer, 'x');
    QCOMPARE(composer->toPlainText(), expected);
}

// Keeps the text and switches the encoding: the label and the notice must react to the option just
// as they do to typing.
void MainWindowTest::unicodeSwitchingReevaluates()
{
    NoticeCloser notices;
    m_main->composer()->setPlainText(QString(100, QLatin1Char('a')));
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("100 Characters"));
    QCOMPARE(notices.texts.size(), 0);

    QTest::mouseClick(m_main->option("_Unicode_SMS_Chk"), Qt::LeftButton);
    // A Unicode SMS holds 70 characters, so 100 have to be split into parts of 66 and need 2,
    // although they fit one 7-bit SMS of 160.
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("100 Characters (Each Message will now consume 2 SMS)"));
    QTRY_COMPARE(notices.texts.size(), 1);
    QVERIFY(notices.texts.first().contains("receive 2 SMS"));

    QTest::mouseClick(m_main->option("_Unicode_SMS_Chk"), Qt::LeftButton);
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("100 Characters"));
    // Going back to one SMS is no reason for another notice, so the count stays at 1.
    QTRY_COMPARE(notices.texts.size(), 1);
    QCOMPARE(m_main->composer()->toPlainText().size(), 100);
}

// Presses Tab through the whole window and compares the widgets visited with the layout order,
// then checks that Tab left no character in the composer.
void MainWindowTest::tabMovesFocusAndTypesNothing()
{
    // The rows and the text are there to enable buttons that need them, which gives the tour more
    // stops.
    m_main->typeNumberAndAdd(QStringLiteral("0044101"));
    m_main->typeNumberAndAdd(QStringLiteral("0044102"));
    m_main->composer()->setPlainText(QStringLiteral("Hello"));
    m_main->numberField()->setFocus();
    // The layout, column by column, top to bottom.
    const QStringList layout = {"_numberEdit", "_add_btn", "_region_combo", "idTableView", "_load_btn", "_update_sel_msgs_btn",
                                "_clear_sel_btn", "_clear_all_btn", "_reset_btn", "_select_not_sent_btn",
                                "_select_not_confirmed_btn", "_select_partly_sent_btn", "_select_not_delivered_btn",
                                "_send_selected_btn",
                                "idExclusionTableView", "_exclusion_wizard_btn", "_messageEdit", "_Fill_Msg_btn",
                                "_Msg_TypeComboBox", "_Skip_Duplicate_Chk", "_Exclusion_Chk", "_Save_Sent_Item_Chk",
                                "_Save_Templates_Chk", "_Unicode_SMS_Chk", "_Language_Tables_Combo", "_Delivery_Reports_Chk",
                                "_wait_reports_spin", "_Retries_Spin", "_Delayed_Delivry_Chk",
                                "_delayed_msg_count_combo", "_delayed_time_combo", "_NO_Device_Ticker",
                                "_search_device_btn", "_sent_btn", "_sent_items_btn", "_templates_btn", "_export_btn",
                                "_about_btn", "_help_btn", "_exit_btn"};
    QStringList expected;
    // The tour starts in the number field, so mid(1) leaves that one out of the stops still to
    // come.
    for (const QString &name : layout.mid(1)) {
        auto *w = m_main->window->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // Widgets that are off, hidden or not reachable by Tab are skipped by Qt, so the expected
        // list is filtered by the same conditions. The layout list can therefore name widgets that
        // are not active in this state.
        if (w->isEnabled() && w->isVisibleTo(m_main->window.get()) && (w->focusPolicy() & Qt::TabFocus))
            expected << name;
    }
    // Guards the filter itself: if it dropped too much, the comparison could pass with hardly
    // anything in it.
    QVERIFY(expected.contains(QStringLiteral("_update_sel_msgs_btn")));
    QStringList visited;
    // Stops at the Exit button, the last in the layout. The bound of 40 presses keeps a broken
    // order from looping for ever and leaves a list that can be compared.
    while (visited.size() < 40 && !visited.contains(QStringLiteral("_exit_btn"))) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    QCOMPARE(m_main->composer()->toPlainText(), QStringLiteral("Hello"));

    m_main->composer()->setFocus();
    QTest::keyClick(m_main->composer(), Qt::Key_Tab, Qt::ShiftModifier);
    // Shift+Tab has to reach the stop before the composer among those really reachable, not merely
    // the previous name in the full layout.
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.at(expected.indexOf("_messageEdit") - 1));
    QCOMPARE(m_main->composer()->toPlainText(), QStringLiteral("Hello"));
}

namespace {

// The letter Alt presses for a text ("&&" is a plain "&"); null for none.
QChar mnemonicOf(const QString &text)
{
    // The loop ends one short of the last character, since an ampersand there has no letter after
    // it.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // Lower case makes "&Add" and "&apply" count as the same key, as they are for Alt.
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        // Steps over the second half of a "&&" pair. In "A && &B" the pair is passed as a whole
        // and the result is "b"; otherwise the second ampersand would be taken for a mnemonic.
        ++i;
    }
    return {};
}

// What a menu entry or a button is called, without its mnemonic and ellipsis.
QString plainName(QString text)
{
    // Removing the ampersand and the three dots makes a menu entry like "&Name..." and a button
    // "Name" compare equal.
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

// Claims the mnemonic of text for owner; an error when it has none or is taken.
QString claim(QMap<QChar, QString> &keys, const QString &text, const QString &owner)
{
    // Looks the letter up before storing it, so on a clash the first owner keeps the key and both
    // are named in the message. An empty result means success.
    const QChar key = mnemonicOf(text);
    if (key.isNull())
        return owner + QStringLiteral(" has no mnemonic");
    if (keys.contains(key))
        return QStringLiteral("%1 and %2 share Alt+%3").arg(keys.value(key), owner, key);
    keys.insert(key, owner);
    return {};
}

} // namespace

void MainWindowTest::mnemonicsArePresentAndUnique()
{
    CorvaneAppDelegate *window = m_main->window.get();
    // Menu titles, buttons and labels all answer to Alt in the same window, so they share this one
    // map and a clash between any two of them is found.
    QMap<QChar, QString> windowKeys;
    QStringList inMenus;
    const QList<QAction *> titles = window->menuBar()->actions();
    QCOMPARE(titles.size(), 4);
    for (QAction *title : titles) {
        const QString error = claim(windowKeys, title->text(), QStringLiteral("menu ") + title->text());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The letters of entries count only while their menu is open, so each menu starts with an
        // empty map and may reuse the letters of another.
        QMap<QChar, QString> entryKeys;
        for (QAction *entry : title->menu()->actions()) {
            if (entry->isSeparator())
                continue;
            const QString owner = title->text() + QStringLiteral(" > ") + entry->text();
            const QString entryError = claim(entryKeys, entry->text(), owner);
            QVERIFY2(entryError.isEmpty(), qPrintable(entryError));
            inMenus << plainName(entry->text());
        }
    }

    // Every button and option has its own letter, or is pressed from the
    // menu; the no-device link does what Search Device does.
    int fromMenu = 0;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // Takes push buttons and check boxes of the main window alone. Dialogs that are its
        // children are found by findChildren() as well, but they have their own window() and their
        // own letters.
        if ((!qobject_cast<QPushButton *>(button) && !qobject_cast<QCheckBox *>(button)) || button->window() != window)
            continue;
        if (mnemonicOf(button->text()).isNull()) {
            // This button's text is not the name of an entry, so it is looked up under the entry
            // that does the same.
            const QString name = button->objectName() == QLatin1String("_NO_Device_Ticker")
                ? QStringLiteral("Search Device")
                : plainName(button->text());
            QVERIFY2(inMenus.contains(name), qPrintable(button->objectName() + " has no mnemonic and no menu entry"));
            ++fromMenu;
            continue;
        }
        const QString error = claim(windowKeys, button->text(), button->objectName());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Makes sure that some button was really checked against the menus, so a search that finds
    // none does not pass unnoticed.
    QVERIFY(fromMenu > 0);
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // A label's mnemonic works through its buddy, so labels without one need no letter.
        if (!label->buddy() || label->window() != window)
            continue;
        const QString error = claim(windowKeys, label->text(), label->objectName());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

// Each row names the keys, the widget and the kind of effect. "Alt+F, L" is a sequence of two
// presses: the first opens the menu, the second goes to the menu itself.
void MainWindowTest::altLetterActs_data()
{
    QTest::addColumn<QString>("keys");   // pressed in the composer; a second key goes to the menu opened
    QTest::addColumn<QString>("target"); // the widget that must act
    QTest::addColumn<QString>("effect"); // "click", "toggle" or "focus"

    QTest::newRow("Add") << "Alt+A" << "_add_btn" << "click";
    QTest::newRow("Reset") << "Alt+R" << "_reset_btn" << "click";
    QTest::newRow("Apply") << "Alt+P" << "_Fill_Msg_btn" << "click";
    QTest::newRow("Exclusion Lists") << "Alt+X" << "_exclusion_wizard_btn" << "click";
    QTest::newRow("Skip Duplicate Numbers") << "Alt+K" << "_Skip_Duplicate_Chk" << "toggle";
    QTest::newRow("Unicode SMS") << "Alt+G" << "_Unicode_SMS_Chk" << "toggle";
    QTest::newRow("Pause while sending") << "Alt+W" << "_Delayed_Delivry_Chk" << "toggle";
    QTest::newRow("Phone number") << "Alt+N" << "_numberEdit" << "focus";
    QTest::newRow("Home region") << "Alt+O" << "_region_combo" << "focus";
    QTest::newRow("Message type") << "Alt+Y" << "_Msg_TypeComboBox" << "focus";
    QTest::newRow("Wait for delivery reports") << "Alt+D" << "_wait_reports_spin" << "focus";
    QTest::newRow("Tries after a temporary refusal") << "Alt+E" << "_Retries_Spin" << "focus";
    QTest::newRow("File > Load Numbers") << "Alt+F, L" << "_load_btn" << "click";
    QTest::newRow("File > Export") << "Alt+F, E" << "_export_btn" << "click";
    QTest::newRow("File > Exit") << "Alt+F, X" << "_exit_btn" << "click";
    QTest::newRow("Send > Send") << "Alt+S, S" << "_sent_btn" << "click";
    QTest::newRow("Send > Select Not Delivered") << "Alt+S, D" << "_select_not_delivered_btn" << "click";
    QTest::newRow("Send > Send Selected") << "Alt+S, T" << "_send_selected_btn" << "click";
    QTest::newRow("Tools > Search Device") << "Alt+T, D" << "_search_device_btn" << "click";
    QTest::newRow("Tools > Sent Items") << "Alt+T, S" << "_sent_items_btn" << "click";
    QTest::newRow("Tools > Templates") << "Alt+T, T" << "_templates_btn" << "click";
    QTest::newRow("Help > About") << "Alt+H, A" << "_about_btn" << "click";
    QTest::newRow("Help > Help") << "Alt+H, H" << "_help_btn" << "click";
}

// Presses the keys from inside the composer, the place where a letter could most easily end up as
// text, and checks that the widget acts and the message stays as it was.
void MainWindowTest::altLetterActs()
{
    QFETCH(QString, keys);
    QFETCH(QString, target);
    QFETCH(QString, effect);
    // The spin box beside its label is off until reports are asked for.
    m_main->option("_Delivery_Reports_Chk")->setChecked(true);
    auto *widget = m_main->get<QWidget>(target.toLatin1().constData());
    auto *button = qobject_cast<QAbstractButton *>(widget);
    // "click" and "toggle" are observed through the button's signal, so the target must be a
    // button; for "focus" it can be any widget.
    QVERIFY(effect == QLatin1String("focus") || button);
    // What the press leads to is tested with each button: here only that it comes.
    if (effect == QLatin1String("click"))
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    // The spy is connected after the disconnection above, which removes every receiver of the
    // signal and would have taken the spy along.
    std::unique_ptr<QSignalSpy> pressed;
    if (button)
        pressed = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
    // The state is remembered because one of the options may already be on; a toggle is checked as
    // a change and not as a fixed value.
    const bool wasChecked = button && button->isChecked();

    m_main->composer()->setPlainText(QStringLiteral("Hello"));
    m_main->composer()->setFocus();
    const QKeySequence sequence = QKeySequence::fromString(keys);
    QVERIFY(sequence.count() >= 1);
    QTest::keyClick(m_main->composer(), sequence[0].key(), sequence[0].keyboardModifiers());
    if (sequence.count() > 1) {
        // The menu opens through the event loop, so the second key is held back until the popup is
        // there. Sent earlier, it would have no menu to go to.
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QTest::keyClick(QApplication::activePopupWidget(), sequence[1].key(), sequence[1].keyboardModifiers());
        // Waits for the menu to close, because while it is open it holds the keyboard and the
        // focus check below would not see the window's own state.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    if (effect == QLatin1String("focus"))
        QTRY_COMPARE(QApplication::focusWidget(), widget);
    else
        QTRY_COMPARE(pressed->size(), 1);
    if (effect == QLatin1String("toggle"))
        QCOMPARE(button->isChecked(), !wasChecked);
    // Nothing of it went into the message.
    QCOMPARE(m_main->composer()->toPlainText(), QStringLiteral("Hello"));
}

// The menu entry has no state of its own: it is enabled only while its button is both enabled and
// visible, and triggering it presses that button.
void MainWindowTest::menuFollowsItsButtons()
{
    QPushButton *sendSelected = m_main->button("_send_selected_btn");
    QAction *entry = nullptr;
    for (QAction *action : m_main->window->findChild<QMenu *>(QStringLiteral("_send_menu"))->actions()) {
        // Compares the name without ampersand and dots, so the test does not depend on which
        // letter the entry uses.
        if (plainName(action->text()) == QLatin1String("Send Selected"))
            entry = action;
    }
    QVERIFY(entry);
    QSignalSpy pressed(sendSelected, &QAbstractButton::clicked);
    // Removes just the window's own reaction, so no sending starts. The spy, connected before, has
    // another receiver and goes on counting.
    QObject::disconnect(sendSelected, &QAbstractButton::clicked, m_main->window.get(), nullptr);

    sendSelected->setEnabled(false);
    QVERIFY(!entry->isEnabled());
    // Triggering a disabled action does nothing, so the spy stays at 0.
    entry->trigger();
    QCOMPARE(pressed.size(), 0);
    sendSelected->setEnabled(true);
    // The button is enabled again but hidden, which shows that visibility alone is enough to
    // switch the entry off.
    sendSelected->hide();
    QVERIFY(!entry->isEnabled());
    sendSelected->show();
    QVERIFY(entry->isEnabled());
    entry->trigger();
    QCOMPARE(pressed.size(), 1);

    // A disabled Send takes its shortcut along.
    QPushButton *send = m_main->button("_sent_btn");
    QSignalSpy sent(send, &QAbstractButton::clicked);
    QObject::disconnect(send, &QAbstractButton::clicked, m_main->window.get(), nullptr);
    send->setEnabled(false);
    // The same Ctrl+Return is pressed twice in the composer, with Send off and then on, so the
    // difference in the count comes from the button's state alone.
    QTest::keyClick(m_main->composer(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(sent.size(), 0);
    send->setEnabled(true);
    QTest::keyClick(m_main->composer(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(sent.size(), 1);
}

// Sends the keys to the window itself, with no particular widget in mind, and checks that each
// leads to the same dialog as its button.
void MainWindowTest::windowShortcuts()
{
    // Ctrl+Q is Exit, with its question.
    m_prompter->answer(false);
    QTest::keyClick(m_main->window.get(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(m_prompter->questions(), QStringList{kExitQuestion});
    QVERIFY(m_main->window->isVisible());

    // F1 is Help.
    QString name;
    // The callback has to be in place before F1 is pressed: a modal dialog can hold up that call
    // until it is closed, and the Escape here is what closes it.
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        name = modal->objectName();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(m_main->window.get(), Qt::Key_F1);
    QTRY_VERIFY(driver.shown());
    QCOMPARE(name, QStringLiteral("Help_Support"));
}

void MainWindowTest::tableRowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("F2") << int(Qt::Key_F2);
}

// Follows the row keys of the table: opening the editor on the current row, then removing rows
// while the selection stays usable.
void MainWindowTest::tableRowKeys()
{
    QFETCH(int, key);
    for (const char *number : {"0044101", "0044102", "0044103", "0044104"})
        m_main->typeNumberAndAdd(QString::fromLatin1(number));
    m_main->table()->setFocus();
    m_main->table()->selectRow(1);

    // Return or F2 opens the row's editor on that row.
    QString opened;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        // The number shown in the editor tells which row it was opened on; index 1 holds 0044102.
        opened = modal->findChild<QLineEdit *>(QStringLiteral("m_num_str"))->text();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(m_main->table(), Qt::Key(key));
    QTRY_VERIFY(driver.shown());
    QCOMPARE(opened, QStringLiteral("0044102"));

    // Delete takes the row away and selects the one that came in its place.
    m_main->window->activateWindow();
    // The dialog took activation away from the window, so it is made active again before focus and
    // keys are used.
    QVERIFY(QTest::qWaitForWindowActive(m_main->window.get()));
    m_main->table()->setFocus();
    m_main->table()->selectRow(1);
    QTest::keyClick(m_main->table(), Qt::Key_Delete);
    QCOMPARE(m_main->numbers(), (QStringList{"0044101", "0044103", "0044104"}));
    QCOMPARE(corvane::selectedRows(m_main->table()), QList<int>{1});
    // Asks the window for its focus widget and not the application, so the answer holds even if
    // the window is not active at that moment.
    QCOMPARE(m_main->window->focusWidget(), m_main->table()); // Delete can go on
    // Index 2 is now the last of three rows. After removing it there is no row in its place, so
    // the selection moves up to index 1.
    m_main->table()->selectRow(2);
    QTest::keyClick(m_main->table(), Qt::Key_Delete);
    QCOMPARE(m_main->numbers(), (QStringList{"0044101", "0044103"}));
    QCOMPARE(corvane::selectedRows(m_main->table()), QList<int>{1}); // the last row went: the new last one
}

// Compares the smallest possible width before and after filling the list, because a label that
// grows with the row count would otherwise widen the window.
void MainWindowTest::fitsASmallScreenWhateverTheRows()
{
    const int before = m_main->window->minimumSizeHint().width();
    QVERIFY2(before <= 960, qPrintable(QString::number(before)));
    // Mobile numbers of one range, as a real list holds: they share how they are read.
    QList<RecipientEntry> rows;
    rows.reserve(100000);
    // 100000 + i runs from 100000 to 199999, so the ending always has six digits and no two
    // numbers are the same.
    for (int i = 0; i < 100000; ++i)
        rows.append(RecipientEntry{QStringLiteral("00447700%1").arg(100000 + i), QStringLiteral("Hi")});
    // The rows go straight into the model in one call, as typing them one by one would take far
    // too long.
    m_main->window->nsListDataObject()->append(rows);
    QCOMPARE(m_main->numbers().size(), 100000);
    QCOMPARE(m_main->window->minimumSizeHint().width(), before);
    // The count still shows whole.
    QLabel *count = m_main->countLabel();
    // The width must stay, yet the label may not cut off the larger number: its text is measured
    // in the label's own font.
    QVERIFY(count->width() >= count->fontMetrics().horizontalAdvance(count->text()));
    // The long button text must not have been broken into lines to save width.
    QCOMPARE(m_main->button("_Fill_Msg_btn")->text().count(QLatin1Char('\n')), 0);
}

// Opens the table's context menu and checks that the row actions are in it and that its entries
// have distinct letters.
void MainWindowTest::tableContextMenuHasTheRowActions()
{
    m_main->typeNumberAndAdd(QStringLiteral("0044101"));
    m_main->table()->selectRow(0);
    QStringList actions;
    // Emitting the signal below opens the menu and has to return after it has closed, so the timer
    // is set first and its callback runs while the menu is open.
    QTimer::singleShot(0, m_main->window.get(), [&] {
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QMap<QChar, QString> keys;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString error = claim(keys, action->text(), action->text());
            // Errors are added to the list as text and checked after the menu has gone. A failed
            // check at this point would leave just the callback, before it closes the menu.
            if (!error.isEmpty())
                actions << error;
            actions << action->text().remove(QLatin1Char('&'));
        }
        menu->close();
    });
    emit m_main->table()->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(actions.contains(QStringLiteral("Edit Row...")));
    QVERIFY(actions.contains(QStringLiteral("Clear Selected")));
    QVERIFY(actions.contains(QStringLiteral("Edit Messages...")));
    QVERIFY(actions.contains(QStringLiteral("Send Selected")));
    QVERIFY(actions.contains(QStringLiteral("Select Not Delivered")));
    // Looks for the words that claim() uses in its two error texts, so a missing or shared letter
    // fails here and shows the whole message.
    for (const QString &action : std::as_const(actions))
        QVERIFY2(!action.contains(QStringLiteral("mnemonic")) && !action.contains(QStringLiteral(" share ")),
                 qPrintable(action));
}

// --- loading numbers ---

void MainWindowTest::loadFile_data()
{
    QTest::addColumn<QString>("fixture");     // from the shared fixtures, or empty
    QTest::addColumn<QByteArray>("content");  // written to a file of this test otherwise
    QTest::addColumn<bool>("skipDuplicates");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    // The forms in a file are read like typed ones: the plus becomes 00, and the dash in "44-125"
    // is dropped, giving 44125.
    QTest::newRow("lines") << "" << QByteArray("0044123\n+44124\n44-125\n") << false
                           << QStringList{"0044123", "0044124", "44125"} << QStringList();
    QTest::newRow("windows line ends") << "" << QByteArray("0044123\r\n+44124\r\n44-125\r\n") << false
                                       << QStringList{"0044123", "0044124", "44125"} << QStringList();
    // The fixtures hold three lines that are no number: a name, a message, a price.
    const QString fixtureLines = QStringLiteral("\n3 lines of the file are not phone numbers and were not loaded. The "
                                                "first:\n\nline 5: John 0044127\nline 6: 0044128, hello\nline 7: "
                                                "Caf\u00E9 \u20AC5");
    // The number 0044123 occurs twice in the fixture. Without the option both are loaded; the next
    // row keeps the first and drops the last.
    QTest::newRow("text fixture") << "numbers.txt" << QByteArray() << false
                                  << QStringList{"0044123", "0044124", "44125", "0044126", "0044123"}
                                  << QStringList{fixtureLines};
    QTest::newRow("text fixture, skip duplicates") << "numbers.txt" << QByteArray() << true
                                                   << QStringList{"0044123", "0044124", "44125", "0044126"}
                                                   << QStringList{fixtureLines};
    // Expects the same rows and the same line numbers as from the plain text, so the markup must
    // not count as content or as lines.
    QTest::newRow("RTF fixture") << "numbers-textedit.rtf" << QByteArray() << false
                                 << QStringList{"0044123", "0044124", "44125", "0044126", "0044123"}
                                 << QStringList{fixtureLines};
    QTest::newRow("blank lines") << "" << QByteArray("\n\n  \n") << false << QStringList()
                                 << QStringList{kLoadNothing};
    // Lines that are no number are named, with their line numbers.
    QTest::newRow("lines that are no number") << "" << QByteArray("0044123\n\nBob\n5551002 5551003\n") << false
                                              << QStringList{"0044123"}
                                              << QStringList{"\n2 lines of the file are not phone numbers and were not "
                                                             "loaded. The first:\n\nline 3: Bob\nline 4: 5551002 5551003"};
    // When nothing is loaded there is one message, not two: the general text comes first and the
    // rejected line follows it, in the singular.
    QTest::newRow("nothing but a name") << "" << QByteArray("Bob\n") << false << QStringList()
                                        << QStringList{kLoadNothing + QStringLiteral("\n\n1 line of the file is not a "
                                                                                     "phone number and was not loaded:"
                                                                                     "\n\nline 1: Bob")};
    // The length of 12 is given because the content has zero bytes in it; taken as a plain C
    // string it would end at the first of them.
    QTest::newRow("image") << "" << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\xff\xfe", 12) << false << QStringList()
                           << QStringList{kLoadNothing};
}

// Loads a file into an empty list, so no question is asked, and checks the rows, the texts they
// carry and the messages.
void MainWindowTest::loadFile()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, content);
    QFETCH(bool, skipDuplicates);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);

    m_main->composer()->setPlainText(QStringLiteral("Loaded message"));
    m_main->option("_Skip_Duplicate_Chk")->setChecked(skipDuplicates);
    // A fixture is read where it lies in the source data; the macro is a string literal that the
    // compiler joins to the slash.
    const QString path = fixture.isEmpty() ? writeFile(QStringLiteral("numbers.txt"), content)
                                           : QStringLiteral(CORVANE_CORE_TEST_DATA "/") + fixture;
    loadAndWait(path);

    QCOMPARE(m_prompter->messages(), messages);
    QCOMPARE(m_main->numbers(), expected);
    QCOMPARE(m_main->countLabel()->text(), QStringLiteral("Total Numbers : %1").arg(expected.size()));
    // Loaded rows take the composer text of the moment, as typed ones do, although the file itself
    // supplies only numbers.
    for (const RecipientEntry &row : m_main->window->nsListDataObject()->list().rows())
        QCOMPARE(row.Message, QStringLiteral("Loaded message"));
    // Loaded rows record the composer text as applied, the way a typed row does.
    QCOMPARE(m_main->window->prev_composer_msg(), expected.isEmpty() ? QString() : QStringLiteral("Loaded message"));
    // The chooser opens a single time, even when the file turned out to hold nothing usable.
    QCOMPARE(m_chooser->asked, 1);
}

void MainWindowTest::loadIntoNonEmptyList_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("content"); // of the file chosen; null: the panel is cancelled
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("chooserAsked");
    QTest::addColumn<QStringList>("messages");
    const QByteArray two = "0044123\n+44124\n";
    // Yes gives up the existing 555 for the rows of the file, No puts them after it, and Cancel
    // ends before a file is asked for, so the chooser count is 0.
    QTest::newRow("Yes replaces") << "_Yes_Btn" << two << QStringList{"0044123", "0044124"} << 1 << QStringList();
    QTest::newRow("No appends") << "_No_Btn" << two << QStringList{"555", "0044123", "0044124"} << 1
                                << QStringList();
    QTest::newRow("Cancel loads nothing") << "_Cancel_Btn" << two << QStringList{"555"} << 0 << QStringList();
    // The rows go only for rows of the file.
    QTest::newRow("Yes, panel cancelled") << "_Yes_Btn" << QByteArray() << QStringList{"555"} << 1
                                          << QStringList();
    // Replacing is decided before the file is read, yet the old row stays when there is nothing to
    // take its place.
    QTest::newRow("Yes, no usable line") << "_Yes_Btn" << QByteArray("\n  \n\n") << QStringList{"555"} << 1
                                         << QStringList{kLoadNothing};
}

void MainWindowTest::loadIntoNonEmptyList()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QFETCH(int, chooserAsked);
    QFETCH(QStringList, messages);

    m_main->typeNumberAndAdd(QStringLiteral("555"));
    // Something is left in the number field because pressing the load button clears it, whatever
    // is answered afterwards.
    m_main->numberField()->setText(QStringLiteral("777"));
    // A null array means that no path is given to the chooser, so it behaves as cancelled. An
    // array that is empty but not null would still count as a file.
    if (!content.isNull())
        m_chooser->paths = {writeFile(QStringLiteral("two.txt"), content)};

    ModalDriver driver;
    QString dialogName;
    // The question is a modal dialog opened inside the click, so its answer has to be armed
    // beforehand. By the time the click returns, the file chooser has been dealt with too.
    driver.whenShown([&](QWidget *modal) {
        dialogName = modal->objectName();
        QVERIFY(ModalDriver::click(modal, answer));
    });
    QSignalSpy finished(m_main->window.get(), &CorvaneAppDelegate::loadFinished);
    QTest::mouseClick(m_main->button("_load_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QCOMPARE(dialogName, QStringLiteral("Load_Num_Info"));
    QCOMPARE(m_main->numberField()->text(), QString());
    QCOMPARE(m_chooser->asked, chooserAsked);
    // A load is under way only if the chooser was asked and had a file to give; in the other cases
    // there is no signal and the wait would run into its timeout.
    if (chooserAsked && !content.isNull())
        QVERIFY(finished.wait(10000));
    QCOMPARE(m_main->numbers(), expected);
    QCOMPARE(m_prompter->messages(), messages);
    QCOMPARE(m_main->countLabel()->text(), QStringLiteral("Total Numbers : %1").arg(expected.size()));
}

// Checks the order of events around a load and not only the end state: a panel that never
// appeared, or a Send button left on meanwhile, would not show up afterwards.
void MainWindowTest::loadRestoresSendButtonAndCoversWindow()
{
    // Record every change of the Send button and every showing of the please-wait panel.
    struct Recorder : QObject
    {
        QStringList events;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Qt sends this event after the change, so isEnabled() gives the new state.
            if (event->type() == QEvent::EnabledChange)
                events << QStringLiteral("send %1").arg(static_cast<QWidget *>(watched)->isEnabled() ? "on" : "off");
            else if (event->type() == QEvent::Show)
                events << QStringLiteral("panel shown");
            else if (event->type() == QEvent::Hide)
                events << QStringLiteral("panel hidden");
            // Returning false passes the event on, so the button and the panel behave as without
            // the recorder.
            return false;
        }
    } recorder;
    QPushButton *send = m_main->button("_sent_btn");
    send->setEnabled(true);
    // The filter is installed after the button is switched on, so that change is not among the
    // recorded events.
    send->installEventFilter(&recorder);
    auto *panel = m_main->window->findChild<PleaseWait_Modeless *>();
    QVERIFY(panel);
    panel->installEventFilter(&recorder);

    loadAndWait(writeFile(QStringLiteral("one.txt"), "0044123\n"));
    // Send goes off before the panel appears and comes back after it is gone, so at no time during
    // the load can a job be started from it.
    QCOMPARE(recorder.events, QStringList({"send off", "panel shown", "panel hidden", "send on"}));
    QVERIFY(send->isEnabled());
    QCOMPARE(m_main->numbers(), QStringList{"0044123"});

    // A button that was off stays off.
    send->setEnabled(false);
    recorder.events.clear();
    // The list holds a row by now, so the second load asks first; No keeps that row and goes on to
    // the file.
    ModalDriver keepRows;
    keepRows.whenShown([](QWidget *question) { QVERIFY(ModalDriver::click(question, "_No_Btn")); });
    // The file does not exist, but the load still has to report that it finished, or the wait in
    // the helper would fail.
    loadAndWait(m_dir->filePath(QStringLiteral("missing.txt")));
    QVERIFY(!send->isEnabled());
    // An unreadable file adds nothing and says nothing.
    QCOMPARE(m_prompter->messages(), QStringList());
    QCOMPARE(m_main->numbers(), QStringList{"0044123"});
    QVERIFY(!panel->isVisible());
}

// --- help, about, exit ---

void MainWindowTest::helpOpensGuide_data()
{
    QTest::addColumn<bool>("guideInResources");
    QTest::newRow("guide in the resource folder") << true;
    QTest::newRow("no guide anywhere") << false;
}

void MainWindowTest::helpOpensGuide()
{
    QFETCH(bool, guideInResources);
    // Only the resource folder counts here; the other places are tested with the help window.
    corvane::setHelpFolders({});
    // The folder list is global to the process. The guard puts it back even when a failed check
    // leaves the test early.
    const auto restore = qScopeGuard([] { corvane::resetHelpFolders(); });
    const QString guide = m_dir->filePath(QStringLiteral("Resources/Help.pdf"));
    // The file is closed at the end of this block, so it is complete before the help window looks
    // for it.
    if (guideInResources) {
        QFile file(guide);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    RecordingOpener opener;
    ModalDriver driver;
    QString name;
    QColor background;
    // Both clicks happen inside the callback: the link first, as the second click closes the
    // dialog and lets the outer click return.
    driver.whenShown([&](QWidget *modal) {
        name = modal->objectName();
        background = modal->palette().color(QPalette::Window);
        QVERIFY(ModalDriver::click(modal, "_Help_File_Label"));
        QVERIFY(ModalDriver::click(modal, "_close_btn"));
    });
    QTest::mouseClick(m_main->button("_help_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QCOMPARE(name, QStringLiteral("Help_Support"));
    QCOMPARE(background, QColor(241, 244, 250));
    if (guideInResources) {
        QCOMPARE(opener.opened, QStringList{guide});
        QCOMPARE(m_prompter->messages(), QStringList());
    } else {
        // With no guide to be found, nothing is handed to the opener and the user gets one message
        // instead.
        QCOMPARE(opener.opened, QStringList());
        QCOMPARE(m_prompter->messages(), QStringList{"\nHelp file does not exist!"});
    }
}

void MainWindowTest::aboutWindow()
{
    ModalDriver driver;
    QStringList labels;
    QColor background;
    driver.whenShown([&](QWidget *modal) {
        labels = ModalDriver::labelTexts(modal);
        background = modal->palette().color(QPalette::Window);
        // Window modality blocks the main window and leaves unrelated windows usable.
        QCOMPARE(modal->windowModality(), Qt::WindowModal);
        QVERIFY(ModalDriver::click(modal, "OK"));
    });
    QTest::mouseClick(m_main->button("_about_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QVERIFY(labels.join(' ').contains("Corvane"));
    QCOMPARE(background, QColor(241, 244, 250));
    QVERIFY(m_main->window->isVisible());
}

// Goes through both ways out, the button and closing the window: No keeps it open each time, and
// Yes at last closes it.
void MainWindowTest::exitNoKeepsRunning()
{
    CorvaneAppDelegate *window = m_main->window.get();
    m_prompter->answer(false);
    QTest::mouseClick(m_main->button("_exit_btn"), Qt::LeftButton);
    QCOMPARE(m_prompter->questions(), QStringList{kExitQuestion});
    QVERIFY(window->isVisible());

    // Closing the window asks the same; No keeps the window.
    m_prompter->answer(false);
    // close() returns false when the window refuses the close event, which is how a No shows to
    // the caller.
    QVERIFY(!window->close());
    QCOMPARE(m_prompter->questions().size(), 2);
    QCOMPARE(m_prompter->questions().last(), kExitQuestion);
    QVERIFY(window->isVisible());

    // Only the hiding is checked here. No event loop of the application is running, so nothing
    // quits, and the test can go on.
    m_prompter->answer(true);
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
}

void MainWindowTest::exitYesAsksOnce_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Exit button") << true;
    QTest::newRow("closing the window") << false;
}

// Exit and closing each lead to the other's path, so the same question could come up twice. Both
// ways are started and exactly one question is expected.
void MainWindowTest::exitYesAsksOnce()
{
    // Quitting closes every window, so this runs in a real event loop.
    QFETCH(bool, byButton);
    CorvaneAppDelegate *window = m_main->window.get();
    // A standing answer is used, not one for a single question: a second question would also be
    // answered and then show up in the recorded list.
    m_prompter->setDefaultAnswer(true);
    // The timer fires once exec() is running, so the quit has a loop to end. The callback refers
    // to local variables, which stay alive because exec() returns within this function.
    QTimer::singleShot(0, window, [&] {
        if (byButton)
            QTest::mouseClick(m_main->button("_exit_btn"), Qt::LeftButton);
        else
            window->close();
    });
    // If the window never quits, this ends the loop after five seconds with code 7, so the
    // comparison with 0 fails and the test run does not hang.
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    stuck.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(m_prompter->questions(), QStringList{kExitQuestion});
    QVERIFY(!window->isVisible());
}

// Destroys the window while a message is on its way to a simulated phone, and checks that this
// message still arrives whole.
void MainWindowTest::destroyedDuringSendFinishesTheMessageFirst()
{
    corvane::VirtualPhoneProfile profile;
    // Half a second per submission leaves time to destroy the window before the phone has
    // answered.
    profile.submissionLatencyMs = 500;
    corvane::VirtualPhone phone(profile);
    QString error;
    QVERIFY2(phone.start({}, &error), qPrintable(error));
    // The chosen device is held in globals, so setting them stands in for searching and selecting
    // one in the window.
    sel_port_bsd_str = phone.devicePath();
    sel_port_name_str = QStringLiteral("Virtual Phone");

    m_main->composer()->setPlainText(QStringLiteral("Closing soon"));
    m_main->typeNumberAndAdd(QStringLiteral("0044123"));
    QTest::mouseClick(m_main->button("_sent_btn"), Qt::LeftButton);
    // Waits until the phone has seen the submit command. Destroying the window any earlier could
    // stop the job before there was a message to finish.
    QTRY_VERIFY_WITH_TIMEOUT(phone.commandLog().join(' ').contains(QStringLiteral("AT+CMGS")), 30000);

    // The job uses the window's modem object: it ends before the window's parts go.
    m_main.reset();
    // The globals outlive the window and would name a device that is gone after this test, so they
    // are emptied before anything else reads them.
    sel_port_bsd_str.clear();
    sel_port_name_str.clear();
    // One submission with the full text means that the message was neither cut short nor sent a
    // second time.
    QCOMPARE(phone.submissions().size(), 1);
    QCOMPARE(phone.submissions().first().text, QStringLiteral("Closing soon"));
}

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
