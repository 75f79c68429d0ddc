// The exclusion wizard through its real window: buttons clicked, fields typed,
// messages and questions answered by the scripted prompter, files compared
// byte for byte.

#include "core/DataFolder.h"
#include "ui/core/FileChooser.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "recipients/RecipientTexts.h"
#include "stores/ExclusionListModel.h"
#include "stores/ExclusionStore.h"
#include "stores/ExclusionTexts.h"
#include "ui/stores/Exclusion_Wizard.h"
#include "ui/stores/Update_Ex_Num.h"
#include "support/FileContent.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace texts = corvane::texts;

// Runs the exclusion wizard on real files in a new temporary folder for each test, and checks its
// screens, tables, prompts and stored bytes after the clicks. init sets the store paths and builds
// the prompter and the wizard; a test then writes the index, applied and list files it needs and
// only afterwards opens the window, which reads them. Most tests show the window without blocking
// and click in sequence. Those about closing it call Open_Exclusion_Wnd, which returns only once
// the wizard is closed, so their steps run in a ModalDriver callback registered beforehand.
class ExclusionWizardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createByTyping();
    void nameRule_data();
    void nameRule();
    void createByLoadingFile();
    void loadRefusals();
    void updateAList();
    void listWithUnreadableLinesIsNotOpened();
    void deletedListFileOpensEmptyFromTheAppliedTable();
    void cancelledUpdateOfAMissingListCreatesNothing();
    void editNumberInItsDialog();
    void deleteAList();
    void deleteKeepsAnUnsavedRemoveUnsaved();
    void applyAndSave();
    void backWithUnsavedChanges_data();
    void backWithUnsavedChanges();
    void finishRefusedWithoutNumbers();
    void cancelDropsUnsavedAppliedChanges();
    void cancelWithUnsavedNumbersAsksFirst_data();
    void cancelWithUnsavedNumbersAsksFirst();
    void tableRowsTakeTheirKeys();
    void walkThroughScreens_data();
    void walkThroughScreens();

private:
    // The name goes into the path unchanged, blanks included: "Sales team" gives "Sales team.KOLT"
    // in the exclusion folder.
    QString listPath(const QString &name) const { return Exclusion_Folder_Path + '/' + name + ".KOLT"; }
    QPushButton *button(const char *name) const { return m_wizard->findChild<QPushButton *>(name); }
    // isVisible is true only if all parents are shown as well, so every group counts as hidden
    // while the wizard is closed. Ask only after open() or inside a driver callback.
    bool visible(const char *name) const { return m_wizard->findChild<QWidget *>(name)->isVisible(); }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The text arrives as key presses, so the field's own limits apply as they do for a user;
    // nameRule relies on that for the length of a name.
    void typeInto(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Rows are added to the selection one at a time, which keeps the earlier ones. The current
    // index is not set.
    void select(QAbstractItemView *table, const QList<int> &rows)
    {
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Going to the first screen reads the lists again, so a test may rewrite the index and call
    // this a second time, as updateAList does.
    void open()
    {
        m_wizard->showFirstScreen();
        m_wizard->show();
    }
    // New list named name, on its number screen.
    void startNewList(const QString &name)
    {
        // Works from the first screen only, where the New button is. A refused name leaves the
        // wizard on the naming screen, which nameRule uses.
        click("m_addnew_btn");
        typeInto(m_wizard->m_ex_list_name_edit(), name);
        click("m_next_btn");
    }
    // Needs a number screen. It reports nothing itself: a refused number shows up in the
    // prompter's messages and an accepted one in the number table.
    void addNumber(const QString &typed)
    {
        typeInto(m_wizard->m_loadnum_edit(), typed);
        click("m_add_num_btn");
    }

    // From the first screen to screen, by the buttons.
    void goTo(Exclusion_Wizard::Screen screen)
    {
        // EditNumbers selects row 0, so the index must already name a list; NewNumbers names its
        // list "Vip", which must not be listed yet. For Lists no click is needed.
        open();
        if (screen == Exclusion_Wizard::Screen::Naming)
            click("m_addnew_btn");
        if (screen == Exclusion_Wizard::Screen::NewNumbers)
            startNewList("Vip");
        if (screen == Exclusion_Wizard::Screen::EditNumbers) {
            select(m_wizard->m_exclusion_list(), {0});
            click("m_update_btn");
        }
        QCOMPARE(m_wizard->screen(), screen);
    }

    // Members are destroyed in reverse order, so the wizard goes before the prompter and the
    // folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<Exclusion_Wizard> m_wizard;
};

// Qt Test calls this before every test function and every data row, so no row sees the files or
// answers of another.
void ExclusionWizardTest::init()
{
    // The new folder is made before the assignment drops the old one, which removes the previous
    // test's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Must come before the store files are checked and created, as that call takes no path and
    // works on the ones set here.
    corvane::setStorePaths(m_dir->path());
    Check_Path_And_Create_Files();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_wizard = std::make_unique<Exclusion_Wizard>();
}

void ExclusionWizardTest::cleanup()
{
    // The wizard goes first, so the prompter is still there while its window is torn down. The
    // folder stays until the next init replaces it.
    m_wizard.reset();
    m_prompter.reset();
}

void ExclusionWizardTest::createByTyping()
{
    open();
    QVERIFY(visible("m_first_screen"));
    QCOMPARE(m_wizard->helpText(), QString::fromUtf8(texts::kWizardHelp));
    // Attached after opening, so the count below covers only what the test's own clicks emit.
    QSignalSpy saved(m_wizard.get(), &Exclusion_Wizard::exclusionListsSaved);

    // The blanks around the name are trimmed: the label, the index line and the file name all use
    // "Sales team".
    startNewList("  Sales team ");
    QVERIFY(visible("m_number_screen"));
    QVERIFY(!visible("m_name_screen") && !visible("m_first_screen") && !visible("m_next_btn"));
    QCOMPARE(m_wizard->currentListLabel(), QStringLiteral("Currently using exclusion list : Sales team"));
    QCOMPARE(m_wizard->screen(), Exclusion_Wizard::Screen::NewNumbers);
    // Stored as 0044123, since the plus becomes 00 and the hyphen goes. That is why the third
    // entry is a duplicate. The fourth is refused as invalid, which leaves two numbers.
    addNumber("+44-123");
    addNumber("5551234");
    addNumber("0044123"); // already listed
    addNumber("+44 20 7946");
    QCOMPARE(m_prompter->messages(),
             (QStringList{"\nEntered number already exists.", "\nPlease enter a valid phone number."}));
    QCOMPARE(m_wizard->numberCountText(), QStringLiteral("Total Numbers : 2"));
    QVERIFY(m_wizard->hasUnsavedNumbers());

    // No answer was scripted, so the prompter's default Yes lets the save go on after the
    // question.
    click("m_finish_btn");
    QCOMPARE(m_prompter->questions(), QStringList{QString::fromUtf8(texts::kContinueQuestion)});
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("Sales team\n"));
    // Numbers are written in the order they were entered, one per line, in their normalised form.
    QCOMPARE(contentOf(listPath("Sales team")), QByteArray("0044123\n5551234\n"));
    QCOMPARE(saved.count(), 1);
    QVERIFY(visible("m_first_screen"));
    QVERIFY(!visible("m_number_screen"));
    QCOMPARE(m_wizard->m_exclusion_list_Data()->items(), QStringList{"Sales team"});
    // The number table is emptied after the save, so the next list does not start with these
    // numbers.
    QCOMPARE(m_wizard->m_ex_num_list_Data()->count(), 0);
}

void ExclusionWizardTest::nameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Trimming leaves nothing of this name, so it is treated as missing.
    QTest::newRow("blanks only") << "   " << texts::kEnterListName;
    QTest::newRow("already listed") << "Sales" << texts::kListNameExists;
    // The check ignores case: "sales" meets the listed "Sales".
    QTest::newRow("listed in other case") << "sales" << texts::kListNameExists;
    // Refused although the index of this test lists only "Sales", and with a message of its own
    // rather than the duplicate one.
    QTest::newRow("index name") << "ExListIndex" << texts::kAnotherListName;
    QTest::newRow("slash") << "a/b" << texts::kInvalidListName;
}

void ExclusionWizardTest::nameRule()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // Written before opening, so that the two duplicate rows have a listed name to collide with.
    writeFile(Exclusion_Index_Path, "Sales\n");
    open();
    startNewList(name);
    // The prompter records a newline in front of the text, while the data rows hold the bare text.
    QCOMPARE(m_prompter->messages(), QStringList{'\n' + message});
    QVERIFY(visible("m_name_screen"));
    QVERIFY(!visible("m_number_screen"));
    QCOMPARE(m_wizard->screen(), Exclusion_Wizard::Screen::Naming);

    // The field keeps at most 50 characters.
    typeInto(m_wizard->m_ex_list_name_edit(), QString(60, 'n'));
    // Sixty characters are typed and the last ten are dropped without a message.
    QCOMPARE(m_wizard->m_ex_list_name_edit()->text(), QString(50, 'n'));
}

void ExclusionWizardTest::createByLoadingFile()
{
    const QString file = m_dir->filePath("numbers.txt");
    // Four lines give two numbers. The first loses its carriage return, "+44123" becomes 0044123
    // and is already there, "12-34" becomes 1234, and "abc" holds no number. Duplicates and lines
    // without a number are skipped silently, unlike typed entries.
    writeFile(file, "0044123\r\n+44123\n12-34\nabc\n");
    open();
    startNewList("Loaded");
    typeInto(m_wizard->m_loadfile_edit(), file);
    // Return in the file field loads it, as the Load button does.
    QTest::keyClick(m_wizard->m_loadfile_edit(), Qt::Key_Return);
    QCOMPARE(m_wizard->m_ex_num_list_Data()->items(), (QStringList{"0044123", "1234"}));
    QVERIFY(m_prompter->messages().isEmpty());
    QVERIFY(m_wizard->hasUnsavedNumbers());
    click("m_finish_btn");
    // The loaded numbers are saved in normalised form with plain newlines, whatever line ends the
    // source file had.
    QCOMPARE(contentOf(listPath("Loaded")), QByteArray("0044123\n1234\n"));
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("Loaded\n"));
}

void ExclusionWizardTest::loadRefusals()
{
    open();
    startNewList("Loaded");
    // Browse fills the file field with the chosen path.
    struct Chooser final : corvane::FileChooser
    {
        QString path;
        QString chooseFileToOpen(QWidget *, const QString &) override { return path; }
    } chooser;
    // Nothing exists at this path. Browse still puts it in the field; the refusal comes only when
    // Load is clicked.
    chooser.path = m_dir->filePath("nowhere.txt");
    corvane::setFileChooser(&chooser);
    click("m_browse_btn");
    // The chooser is a local object, so the global pointer to it must be cleared before this
    // function ends. Doing it ahead of the next check matters, as a failing QCOMPARE returns at
    // once.
    corvane::setFileChooser(nullptr);
    QCOMPARE(m_wizard->m_loadfile_edit()->text(), chooser.path);
    click("m_load_btn");
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("\nPlease select a valid file.")});

    // A folder exists but gives nothing, and says so.
    m_prompter->clear();
    typeInto(m_wizard->m_loadfile_edit(), m_dir->path());
    click("m_load_btn");
    // The message names only the last part of the path, followed by the reason.
    QCOMPARE(m_prompter->messages(),
             QStringList{"\n" + QString::fromUtf8(texts::kNumberFileUnreadable)
                                     .arg(QFileInfo(m_dir->path()).fileName() + ": not a regular file")});
    QCOMPARE(m_wizard->m_ex_num_list_Data()->count(), 0);
    // A load that brings in nothing does not count as a change, so leaving would need no question.
    QVERIFY(!m_wizard->hasUnsavedNumbers());

    // One byte that is not UTF-8 costs its own line, and the wizard says which.
    m_prompter->clear();
    writeFile(m_dir->filePath("latin1.txt"), "111\nJos\xe9\n222\n");
    typeInto(m_wizard->m_loadfile_edit(), m_dir->filePath("latin1.txt"));
    click("m_load_btn");
    QCOMPARE(m_wizard->m_ex_num_list_Data()->items(), (QStringList{"111", "222"}));
    QCOMPARE(m_prompter->messages(),
             QStringList{"\n" + QString::fromUtf8(texts::kNumberFileLineUnreadable).arg(2).arg("latin1.txt")});
    // The please-wait panel went again after each load.
    QVERIFY(!m_wizard->findChild<PleaseWait_Modeless *>()->isVisible());
}

void ExclusionWizardTest::updateAList()
{
    writeFile(Exclusion_Index_Path, "Sales\n");
    // The mixed line ends are deliberate input: both lines must be read as plain numbers, and the
    // save below writes newlines only.
    writeFile(listPath("Sales"), "111\r\n222\n");
    open();
    select(m_wizard->m_exclusion_list(), {0});
    click("m_update_btn");
    QVERIFY(visible("m_number_screen"));
    QCOMPARE(m_wizard->screen(), Exclusion_Wizard::Screen::EditNumbers);
    QCOMPARE(m_wizard->currentListLabel(), QStringLiteral("Currently using exclusion list : Sales"));
    QCOMPARE(m_wizard->m_ex_num_list_Data()->items(), (QStringList{"111", "222"}));
    // Filling the table from the file is not a change; only the edits that follow are.
    QVERIFY(!m_wizard->hasUnsavedNumbers());

    // Appended at the end, giving 111, 222, 333. Removing row 0 then leaves 222 and 333, the
    // content expected in the file.
    addNumber("333");
    select(m_wizard->m_ex_num_list(), {0});
    click("m_del_num_btn");
    click("m_finish_btn");
    QCOMPARE(contentOf(listPath("Sales")), QByteArray("222\n333\n"));
    // Updating a listed name must not add it to the index a second time.
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("Sales\n"));
    QVERIFY(visible("m_first_screen"));

    // Refusals on the first screen.
    m_prompter->clear();
    m_wizard->m_exclusion_list()->clearSelection();
    click("m_update_btn");
    // A second list is needed to select two rows; the open() that follows reads it in.
    writeFile(Exclusion_Index_Path, "Sales\nVip\n");
    open();
    select(m_wizard->m_exclusion_list(), {0, 1});
    click("m_update_btn");
    QCOMPARE(m_prompter->messages(), (QStringList{QStringLiteral("\n") + texts::kSelectAvailable,
                                                  QStringLiteral("\n") + texts::kSelectOnlyOne}));
}

void ExclusionWizardTest::listWithUnreadableLinesIsNotOpened()
{
    writeFile(Exclusion_Index_Path, "Sales\n");
    // The literal is split because a hex escape takes in every hex digit after it: without the
    // break, the 2 would become part of the escape.
    const QByteArray content("111\n2\xff" "2\n333\n");
    writeFile(listPath("Sales"), content);
    open();
    select(m_wizard->m_exclusion_list(), {0});
    click("m_update_btn");
    // A file loaded into a list only loses its bad line, but a stored list is refused as a whole.
    // Opened with just its readable lines, it would lose the other one at the next save.
    QCOMPARE(m_prompter->messages(),
             QStringList{QStringLiteral("\n") + QString::fromUtf8(texts::kListHasUnreadableLines).arg("Sales")});
    QVERIFY(visible("m_first_screen"));
    QCOMPARE(m_wizard->screen(), Exclusion_Wizard::Screen::Lists);
    QCOMPARE(contentOf(listPath("Sales")), content);
}

void ExclusionWizardTest::deletedListFileOpensEmptyFromTheAppliedTable()
{
    // The index is left without this name, so the list is known only through the applied table and
    // has no file.
    writeFile(Applied_Exclusion_Path, "Gone\n");
    open();
    select(m_wizard->m_applied_axclusion_list(), {0});
    m_wizard->doubleClickInTable(m_wizard->m_applied_axclusion_list());
    QVERIFY(visible("m_number_screen"));
    QCOMPARE(m_wizard->m_ex_num_list_Data()->count(), 0);
    // Opening must not create the file; only a Finish with at least one number does.
    QVERIFY(!QFile::exists(listPath("Gone")));
    click("m_finish_btn");
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("\n") + texts::kExNumbersEmpty});
    addNumber("111");
    click("m_finish_btn");
    QCOMPARE(contentOf(listPath("Gone")), QByteArray("111\n"));
}

void ExclusionWizardTest::cancelledUpdateOfAMissingListCreatesNothing()
{
    writeFile(Exclusion_Index_Path, "Gone\n");
    // Listed and applied, but with no file behind it. Update opens it as an empty list, and Cancel
    // must leave that state as it was.
    writeFile(Applied_Exclusion_Path, "Gone\n");
    open();
    select(m_wizard->m_exclusion_list(), {0});
    click("m_update_btn");
    QVERIFY(visible("m_number_screen"));
    QCOMPARE(m_wizard->m_ex_num_list_Data()->count(), 0);
    click("m_cancel2_btn");
    // With no number added there is nothing unsaved, and the missing file is not reported on this
    // path either.
    QVERIFY(m_prompter->messages().isEmpty());
    QVERIFY(!QFile::exists(listPath("Gone")));
    // So a send still hears that the applied list is not there.
    QCOMPARE(corvane::readAppliedExclusionNumbers().unusableLists(),
             QStringList{QString::fromUtf8(texts::kListFileMissing).arg("Gone")});
}

void ExclusionWizardTest::editNumberInItsDialog()
{
    writeFile(Exclusion_Index_Path, "Sales\n");
    writeFile(listPath("Sales"), "111\n222\n");
    open();
    select(m_wizard->m_exclusion_list(), {0});
    click("m_update_btn");

    // One driver serves both dialog runs; each needs its own whenShown before the click that opens
    // the dialog.
    ModalDriver driver;
    // A duplicate is refused and the dialog stays; then a new number is taken.
    driver.whenShown([&](QWidget *modal) {
        auto *field = modal->findChild<QLineEdit *>("m_ex_num_str");
        QCOMPARE(field->text(), QStringLiteral("111"));
        // 222 is the other number in the list, so OK reports the duplicate and keeps the dialog
        // open. The next entry, "+44-9", is accepted as 00449.
        typeInto(field, "222");
        ModalDriver::click(modal, "m_ok_btn");
        QVERIFY(modal->isVisible());
        typeInto(field, "+44-9");
        ModalDriver::click(modal, "m_ok_btn");
    });
    select(m_wizard->m_ex_num_list(), {0});
    click("m_update_num_btn");
    QVERIFY(driver.shown());
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("\nEntered number already exists.")});
    // The new number takes the place of the old one, so the order of the list stays the same.
    QCOMPARE(m_wizard->m_ex_num_list_Data()->items(), (QStringList{"00449", "222"}));
    QVERIFY(m_wizard->hasUnsavedNumbers());

    // OK with the number unchanged still counts as a change; Cancel does not.
    click("m_back_btn"); // Yes by default: back without saving
    // Leaving dropped 00449, and the update reads the file again. Row 1 is therefore 222 from the
    // stored list.
    select(m_wizard->m_exclusion_list(), {0});
    click("m_update_btn");
    driver.whenShown([](QWidget *modal) { ModalDriver::click(modal, "m_ok_btn"); });
    select(m_wizard->m_ex_num_list(), {1});
    m_wizard->doubleClickInTable(m_wizard->m_ex_num_list());
    QVERIFY(driver.shown());
    QVERIFY(m_wizard->hasUnsavedNumbers());
    // Neither edit was followed by Finish, so the file still has its first content.
    QCOMPARE(contentOf(listPath("Sales")), QByteArray("111\n222\n"));
}

void ExclusionWizardTest::deleteAList()
{
    writeFile(Exclusion_Index_Path, "A\nB\n");
    writeFile(Applied_Exclusion_Path, "B\n");
    writeFile(listPath("A"), "111\n");
    writeFile(listPath("B"), "222\n");
    open();
    QSignalSpy saved(m_wizard.get(), &Exclusion_Wizard::exclusionListsSaved);
    select(m_wizard->m_exclusion_list(), {1});
    // Holds for one question only: the second delete is asked again and gets the default Yes.
    m_prompter->answer(false);
    click("m_delete_btn");
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("A\nB\n"));
    select(m_wizard->m_exclusion_list(), {1});
    click("m_delete_btn");
    QCOMPARE(m_prompter->questions(), QStringList(2, QString::fromUtf8(texts::kDeleteListQuestion)));
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("A\n"));
    // Deleting B also takes it out of the stored applied lists, so no applied entry points to a
    // removed file.
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray());
    QVERIFY(!QFile::exists(listPath("B")));
    QVERIFY(QFile::exists(listPath("A")));
    QCOMPARE(m_wizard->m_exclusion_list_Data()->items(), QStringList{"A"});
    QCOMPARE(m_wizard->m_applied_axclusion_list_Data()->count(), 0);
    // Only the delete that went through is announced; the declined one emits nothing.
    QCOMPARE(saved.count(), 1);
}

void ExclusionWizardTest::deleteKeepsAnUnsavedRemoveUnsaved()
{
    writeFile(Exclusion_Index_Path, "A\nB\n");
    writeFile(Applied_Exclusion_Path, "A\nB\n");
    writeFile(listPath("A"), "111\n");
    writeFile(listPath("B"), "222\n");
    open();
    // Row 0 is A. This takes it out of the applied table only, so table and file now differ, and
    // the delete of B has to leave that difference alone.
    select(m_wizard->m_applied_axclusion_list(), {0});
    click("m_dellist_btn"); // A no longer applied, not saved
    select(m_wizard->m_exclusion_list(), {1});
    click("m_delete_btn");
    QCOMPARE(m_wizard->m_applied_axclusion_list_Data()->count(), 0);
    // Only B left the file; A stays applied until Save Applied.
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("A\n"));
    click("m_cancel_btn");
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("A\n"));
    // A is still applied on disk, so its number is still read; the cancelled window had no effect
    // on it.
    QCOMPARE(corvane::readAppliedExclusionNumbers().numbers(), QStringList{"111"});
}

void ExclusionWizardTest::applyAndSave()
{
    // No list files are written, because applying works on the names alone.
    writeFile(Exclusion_Index_Path, "A\nB\nC\n");
    open();
    QSignalSpy saved(m_wizard.get(), &Exclusion_Wizard::exclusionListsSaved);
    // The applied table is still empty, which gives the first of the three expected messages.
    click("m_dellist_btn");
    select(m_wizard->m_exclusion_list(), {1});
    // The first click applies B. The second finds the whole selection applied already and says so.
    click("m_addlist_btn");
    click("m_addlist_btn");
    // A mixed selection is not refused: B is skipped and only A is added, without a message.
    select(m_wizard->m_exclusion_list(), {0, 1});
    click("m_addlist_btn");
    click("m_addAll_list_btn");
    click("m_addAll_list_btn");
    // The order is that of applying, not of the index: B first, then A, then C from the first Add
    // All. The second Add All has nothing left to add.
    QCOMPARE(m_wizard->m_applied_axclusion_list_Data()->items(), (QStringList{"B", "A", "C"}));
    QCOMPARE(m_prompter->messages(), (QStringList{QStringLiteral("\n") + texts::kAppliedEmpty,
                                                  QStringLiteral("\n") + texts::kSelectedInUse,
                                                  QStringLiteral("\n") + texts::kAllInUse}));
    // Nothing is stored until Save.
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray());
    // Row 1 is A in this order, so B and C remain for the save.
    select(m_wizard->m_applied_axclusion_list(), {1});
    click("m_dellist_btn");
    click("m_saveapplied_btn");
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("B\nC\n"));
    QCOMPARE(saved.count(), 1);
    click("m_delall_list_btn");
    QCOMPARE(m_wizard->m_applied_axclusion_list_Data()->count(), 0);
}

void ExclusionWizardTest::backWithUnsavedChanges_data()
{
    QTest::addColumn<bool>("updating");
    QTest::addColumn<bool>("leave");
    // Each way of changing a list is paired with both answers: leave is the reply to the question
    // and decides whether the number screen goes.
    QTest::newRow("new list, number added, stay") << false << false;
    QTest::newRow("new list, number added, leave") << false << true;
    QTest::newRow("update, number removed, stay") << true << false;
    QTest::newRow("update, number removed, leave") << true << true;
}

void ExclusionWizardTest::backWithUnsavedChanges()
{
    QFETCH(bool, updating);
    QFETCH(bool, leave);
    writeFile(Exclusion_Index_Path, "Sales\n");
    writeFile(listPath("Sales"), "111\n222\n");
    open();
    if (updating) {
        select(m_wizard->m_exclusion_list(), {0});
        click("m_update_btn");
        // Removing 111 is the unsaved change of the update rows, as adding 333 is that of the new
        // list.
        select(m_wizard->m_ex_num_list(), {0});
        click("m_del_num_btn");
        QCOMPARE(m_wizard->m_ex_num_list_Data()->items(), QStringList{"222"});
    } else {
        startNewList("Vip");
        click("m_back_btn"); // nothing changed yet: no question
        QVERIFY(m_prompter->questions().isEmpty());
        QVERIFY(visible("m_name_screen"));
        click("m_next_btn");
        addNumber("333");
    }
    m_prompter->answer(leave);
    click("m_back_btn");
    QCOMPARE(m_prompter->questions(), QStringList{QString::fromUtf8(texts::kBackQuestion)});
    QCOMPARE(visible("m_number_screen"), !leave);
    // Back leads to the screen the list was started from: the first screen for an update, the
    // naming screen for a new list.
    QCOMPARE(visible(updating ? "m_first_screen" : "m_name_screen"), leave);
    if (leave && !updating) {
        click("m_next_btn");
        // Going forward again starts with an empty table, so the 333 that was given up does not
        // come back.
        QCOMPARE(m_wizard->m_ex_num_list_Data()->count(), 0);
    }
    QCOMPARE(contentOf(listPath("Sales")), QByteArray("111\n222\n"));
    // Finish is never clicked, so whatever the answer, the stored list is unchanged and the new
    // one has no file.
    QVERIFY(!QFile::exists(listPath("Vip")));
}

void ExclusionWizardTest::finishRefusedWithoutNumbers()
{
    open();
    startNewList("Sales");
    // The empty list is refused before the question whether to continue, which is why no question
    // is recorded.
    click("m_finish_btn");
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("\n") + texts::kExNumbersEmpty});
    QVERIFY(m_prompter->questions().isEmpty());
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray());
    QVERIFY(!QFile::exists(listPath("Sales")));
}

void ExclusionWizardTest::cancelDropsUnsavedAppliedChanges()
{
    writeFile(Exclusion_Index_Path, "A\nB\n");
    writeFile(Applied_Exclusion_Path, "A\n");
    ModalDriver driver;
    // Runs while Open_Exclusion_Wnd is waiting. The Cancel at its end closes the window and lets
    // that call return.
    driver.whenShown([&](QWidget *modal) {
        QCOMPARE(modal, m_wizard.get());
        click("m_addAll_list_btn");
        QCOMPARE(m_wizard->m_applied_axclusion_list_Data()->items(), (QStringList{"A", "B"}));
        click("m_cancel_btn");
    });
    QCOMPARE(m_wizard->Open_Exclusion_Wnd(), 0);
    QVERIFY(driver.shown());
    QVERIFY(!m_wizard->isVisible());
    // B was added to the table only, so cancelling leaves A alone in the file.
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("A\n"));

    // Reopened: the applied file again, and Escape on a number screen is Cancel too.
    driver.whenShown([&](QWidget *) {
        QCOMPARE(m_wizard->m_applied_axclusion_list_Data()->items(), QStringList{"A"});
        startNewList("C");
        addNumber("111");
        // Escape with an unsaved number asks before it closes, so the Yes has to be scripted ahead
        // of the key press.
        m_prompter->answer(true);
        QTest::keyClick(m_wizard.get(), Qt::Key_Escape);
    });
    QCOMPARE(m_wizard->Open_Exclusion_Wnd(), 0);
    QVERIFY(driver.shown());
    // List C existed only in the window: neither its file nor an index line may appear.
    QVERIFY(!QFile::exists(listPath("C")));
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("A\nB\n"));
}

void ExclusionWizardTest::cancelWithUnsavedNumbersAsksFirst_data()
{
    QTest::addColumn<bool>("escape"); // else the number screen's Cancel
    QTest::addColumn<bool>("typed");  // a number added, not saved
    QTest::addColumn<bool>("discard");
    QTest::newRow("cancel, keep editing") << false << true << false;
    QTest::newRow("cancel, discard") << false << true << true;
    QTest::newRow("escape, keep editing") << true << true << false;
    QTest::newRow("escape, discard") << true << true << true;
    // With nothing typed no question comes and the window closes at once, so discard has to be
    // true here whatever would be answered.
    QTest::newRow("escape, nothing typed") << true << false << true;
}

void ExclusionWizardTest::cancelWithUnsavedNumbersAsksFirst()
{
    QFETCH(bool, escape);
    QFETCH(bool, typed);
    QFETCH(bool, discard);
    const QString question = QString::fromUtf8(texts::kCancelQuestion);
    ModalDriver driver;
    driver.whenShown([&](QWidget *) {
        startNewList("C");
        if (typed)
            addNumber("111");
        m_prompter->answer(discard);
        if (escape)
            QTest::keyClick(m_wizard.get(), Qt::Key_Escape);
        else
            click("m_cancel2_btn");
        // The question must come exactly once when a number was added, and not at all otherwise.
        QCOMPARE(m_prompter->defaultNoQuestions(), typed ? QStringList{question} : QStringList{});
        QCOMPARE(m_wizard->isVisible(), !discard);
        if (!discard) {
            // Still on the number screen, with what was typed.
            QVERIFY(visible("m_number_screen"));
            QCOMPARE(m_wizard->m_ex_num_list_Data()->items(), QStringList{"111"});
            // After the declined cancel the window is still up. This second one, answered Yes,
            // closes it so that Open_Exclusion_Wnd can return.
            m_prompter->answer(true);
            click("m_cancel2_btn");
        }
    });
    QCOMPARE(m_wizard->Open_Exclusion_Wnd(), 0);
    QVERIFY(driver.shown());
    QVERIFY(!m_wizard->isVisible());
    QVERIFY(!QFile::exists(listPath("C")));
}

void ExclusionWizardTest::tableRowsTakeTheirKeys()
{
    writeFile(Exclusion_Index_Path, "A\nB\n");
    writeFile(listPath("A"), "111\n222\n");
    writeFile(listPath("B"), "333\n");
    open();
    m_wizard->activateWindow();
    // Keyboard focus needs an active window, and activation may arrive late, so both this and the
    // focus are waited for.
    QVERIFY(QTest::qWaitForWindowActive(m_wizard.get()));
    QAbstractItemView *lists = m_wizard->m_exclusion_list();
    lists->setFocus();
    QTRY_VERIFY(lists->hasFocus());
    select(lists, {1});
    // Tab has to leave the table for the next control rather than move between its rows.
    QTest::keyClick(lists, Qt::Key_Tab);
    QVERIFY(!lists->hasFocus());

    m_prompter->answer(true);
    // The key is sent straight to the table, which takes it without having the focus. Row 1 is
    // still selected, so B is the list deleted.
    QTest::keyClick(lists, Qt::Key_Delete);
    QCOMPARE(m_prompter->questions(), QStringList{QString::fromUtf8(texts::kDeleteListQuestion)});
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("A\n"));

    // With B gone, A is the only row; Return opens it as the Update button would.
    select(lists, {0});
    QTest::keyClick(lists, Qt::Key_Return);
    QVERIFY(visible("m_number_screen"));
    QCOMPARE(m_wizard->m_ex_num_list_Data()->count(), 2);
    QAbstractItemView *numbers = m_wizard->m_ex_num_list();
    select(numbers, {0});
    // One of A's two numbers goes, and only from the table: the change stays unsaved.
    QTest::keyClick(numbers, Qt::Key_Delete);
    QCOMPARE(m_wizard->m_ex_num_list_Data()->count(), 1);
    QVERIFY(m_wizard->hasUnsavedNumbers());
}

void ExclusionWizardTest::walkThroughScreens_data()
{
    using Screen = Exclusion_Wizard::Screen;
    QTest::addColumn<Screen>("from");
    QTest::addColumn<QString>("press");
    QTest::addColumn<Screen>("to");
    QTest::addColumn<bool>("closed");
    QTest::newRow("lists, New") << Screen::Lists << "m_addnew_btn" << Screen::Naming << false;
    QTest::newRow("lists, Update") << Screen::Lists << "m_update_btn" << Screen::EditNumbers << false;
    // On rows that close the window, to repeats from, because closing does not change what
    // screen() returns.
    QTest::newRow("lists, Cancel") << Screen::Lists << "m_cancel_btn" << Screen::Lists << true;
    QTest::newRow("naming, Next") << Screen::Naming << "m_next_btn" << Screen::NewNumbers << false;
    QTest::newRow("naming, Back") << Screen::Naming << "m_back_btn" << Screen::Lists << false;
    QTest::newRow("naming, Cancel") << Screen::Naming << "m_cancel2_btn" << Screen::Naming << true;
    QTest::newRow("new numbers, Back") << Screen::NewNumbers << "m_back_btn" << Screen::Naming << false;
    QTest::newRow("new numbers, Cancel") << Screen::NewNumbers << "m_cancel2_btn" << Screen::NewNumbers << true;
    QTest::newRow("edit numbers, Back") << Screen::EditNumbers << "m_back_btn" << Screen::Lists << false;
    QTest::newRow("edit numbers, Cancel") << Screen::EditNumbers << "m_cancel2_btn" << Screen::EditNumbers << true;
}

// Each screen shows its own group and buttons and nothing of the others.
void ExclusionWizardTest::walkThroughScreens()
{
    using Screen = Exclusion_Wizard::Screen;
    QFETCH(Screen, from);
    QFETCH(QString, press);
    QFETCH(Screen, to);
    QFETCH(bool, closed);
    // Both files must be there before goTo, which opens row 0 for EditNumbers; the Update row
    // needs the list too.
    writeFile(Exclusion_Index_Path, "Sales\n");
    writeFile(listPath("Sales"), "111\n");
    goTo(from);
    // Next accepts only a valid, unused name. Back and Cancel do not depend on it.
    if (from == Screen::Naming)
        typeInto(m_wizard->m_ex_list_name_edit(), "Vip");
    // Update insists on exactly one selected list and would otherwise answer with a message.
    if (press == "m_update_btn")
        select(m_wizard->m_exclusion_list(), {0});
    QTest::mouseClick(button(press.toLatin1().constData()), Qt::LeftButton);
    QVERIFY(m_prompter->messages().isEmpty());
    // No row changes a number, so neither Back nor Cancel may ask anything.
    QVERIFY(m_prompter->questions().isEmpty());
    QCOMPARE(m_wizard->screen(), to);
    QCOMPARE(m_wizard->isVisible(), !closed);
    // In a closed window every child counts as invisible, so the checks below would say nothing
    // about the screen.
    if (closed)
        return;
    // New and edited lists share one number screen and its buttons; only the list name in the
    // label tells them apart.
    const bool numbers = to == Screen::NewNumbers || to == Screen::EditNumbers;
    QCOMPARE(visible("m_first_screen"), to == Screen::Lists);
    QCOMPARE(visible("m_cancel_btn"), to == Screen::Lists);
    QCOMPARE(visible("m_name_screen"), to == Screen::Naming);
    QCOMPARE(visible("m_next_btn"), to == Screen::Naming);
    QCOMPARE(visible("m_number_screen"), numbers);
    QCOMPARE(visible("m_finish_btn"), numbers);
    QCOMPARE(visible("m_st_msg_gp_box"), !numbers);
    QCOMPARE(visible("m_back_btn"), to != Screen::Lists);
    QCOMPARE(visible("m_cancel2_btn"), to != Screen::Lists);
    // The help text belongs to the first two screens. On a number screen the label names the list
    // instead: "Vip" as typed on the way, or the stored "Sales".
    if (!numbers)
        QCOMPARE(m_wizard->helpText(),
                 QString::fromUtf8(to == Screen::Lists ? texts::kWizardHelp : texts::kWizardNameHelp));
    else
        QCOMPARE(m_wizard->currentListLabel(),
                 QStringLiteral("Currently using exclusion list : ") + (to == Screen::NewNumbers ? "Vip" : "Sales"));
}

// Supplies main with the application object that widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(ExclusionWizardTest)
#include "tst_exclusion_wizard.moc"
