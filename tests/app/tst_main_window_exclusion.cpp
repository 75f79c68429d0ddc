// The main window's side of the exclusion lists: the option, the numbers in
// force and their table, typing and loading against them, and the wizard
// opened from the window.

#include "MainWindowFixture.h"

#include "core/DataFolder.h"
#include "recipients/ExclusionNumbers.h"
#include "stores/ExclusionListModel.h"
#include "stores/ExclusionTexts.h"
#include "ui/stores/Exclusion_Wizard.h"
#include "support/FileContent.h"
#include "support/ModalDriver.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

// Runs the real main window against exclusion files written into a fresh temporary folder for each
// test. Switching the option on is what brings those files into force; after that a typed or
// loaded number is refused when its normalised form is in the list, so the files must be written
// before the click. The tests read the numbers in force back through the window's data object, and
// the messages through the scripted prompter. The last test changes the applied lists in the
// wizard and expects the window to follow the save, not the mere choice.
class MainWindowExclusionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void optionRefusesTypedAndLoadedNumbers();
    void optionOffLetsEveryNumberIn();
    void optionOnNamesAnUnusableList();
    void wizardOpensFromTheWindowAndItsSavesApply();

private:
    QStringList numbersInForce() const { return m_main->window->nsExclusionListDataObject()->list().numbers(); }
    void turnOptionOn() { QTest::mouseClick(m_main->option("_Exclusion_Chk"), Qt::LeftButton); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<ScriptedFileChooser> m_chooser;
    std::unique_ptr<MainWindowFixture> m_main;
};

void MainWindowExclusionTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_chooser = std::make_unique<ScriptedFileChooser>();
    m_main = std::make_unique<MainWindowFixture>(m_dir->filePath(QStringLiteral("Resources")));
    m_main->window->applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowActive(m_main->window.get()));
    // An applied list as an ordinary editor saves it.
    writeFile(Applied_Exclusion_Path, "Sales\r\n");
    // The entries are stored unnormalised on purpose: "+44123" has to come into force as "0044123"
    // and "555-1002" as "5551002", with the carriage returns dropped.
    writeFile(Exclusion_Folder_Path + "/Sales.KOLT", "+44123\r\n555-1002\r\n");
}

void MainWindowExclusionTest::cleanup()
{
    // The window goes first, while the chooser and the prompter that its code may still call
    // exist.
    m_main.reset();
    m_chooser.reset();
    m_prompter.reset();
}

void MainWindowExclusionTest::optionRefusesTypedAndLoadedNumbers()
{
    turnOptionOn();
    QCOMPARE(numbersInForce(), (QStringList{"0044123", "5551002"}));
    QCOMPARE(m_main->window->numberOfRowsInTableView(m_main->window->idExclusionTableView()), 2);
    QVERIFY(m_prompter->messages().isEmpty());
    QVERIFY(m_main->window->Check_Exclusion_Number("5551002"));

    // Typed with a plus but listed in force as "0044123", so the match works only if the typed
    // number is normalised as well. After the refusal the field keeps the text as typed.
    m_main->typeNumberAndAdd("+44123");
    QCOMPARE(m_prompter->messages(), QStringList{"\nEntered number is in exclusion list."});
    QCOMPARE(m_main->numbers(), QStringList{});
    QCOMPARE(m_main->numberField()->text(), QStringLiteral("+44123"));

    const QString file = m_dir->filePath("numbers.txt");
    writeFile(file, "0044123\n5551002\n777\n");
    // The spy must exist before the click. Its wait() counts only signals that arrive during the
    // wait, so the load has to end in a later turn of the event loop.
    QSignalSpy finished(m_main->window.get(), &CorvaneAppDelegate::loadFinished);
    m_chooser->paths = {file};
    QTest::mouseClick(m_main->button("_load_btn"), Qt::LeftButton);
    QVERIFY(finished.wait(10000));
    // Of the three numbers in the file two are in force as excluded, which leaves 777.
    QCOMPARE(m_main->numbers(), QStringList{"777"});

    // Reset turns the option off and leaves the numbers in force as they are.
    QTest::mouseClick(m_main->button("_reset_btn"), Qt::LeftButton);
    QVERIFY(!m_main->option("_Exclusion_Chk")->isChecked());
    QCOMPARE(numbersInForce(), (QStringList{"0044123", "5551002"}));
    m_main->typeNumberAndAdd("0044123");
    QCOMPARE(m_main->numbers(), QStringList{"0044123"});
}

void MainWindowExclusionTest::optionOffLetsEveryNumberIn()
{
    m_main->typeNumberAndAdd("0044123");
    QCOMPARE(m_main->numbers(), QStringList{"0044123"});
    QVERIFY(numbersInForce().isEmpty()); // nothing is read while the option is off
    QVERIFY(m_prompter->messages().isEmpty());
}

void MainWindowExclusionTest::optionOnNamesAnUnusableList()
{
    // "Sales" has its file from init(), "Gone" has none. The unusable list is named in one message
    // and does not keep the numbers of the usable one from coming into force.
    writeFile(Applied_Exclusion_Path, "Sales\nGone\n");
    turnOptionOn();
    QCOMPARE(numbersInForce(), (QStringList{"0044123", "5551002"}));
    const QString expected = QString::fromUtf8(corvane::texts::kExclusionListsUnusable)
                                 .arg(QStringLiteral("\"Gone\": its list file is missing."));
    QCOMPARE(m_prompter->messages(), QStringList{'\n' + expected});
}

void MainWindowExclusionTest::wizardOpensFromTheWindowAndItsSavesApply()
{
    writeFile(Exclusion_Index_Path, "Sales\nVip\n");
    writeFile(Exclusion_Folder_Path + "/Vip.KOLT", "999\n");
    turnOptionOn();
    QVERIFY(m_main->button("_exclusion_wizard_btn")->isEnabled());

    ModalDriver driver;
    QStringList beforeSave;
    // Set up before the click, because the wizard is modal and the click returns only once it has
    // closed.
    driver.whenShown([&](QWidget *modal) {
        auto *wizard = qobject_cast<Exclusion_Wizard *>(modal);
        QVERIFY(wizard);
        QCOMPARE(wizard->m_applied_axclusion_list_Data()->items(), QStringList{"Sales"});
        ModalDriver::click(modal, "m_addAll_list_btn");
        // Not saved yet: the numbers in force stay.
        beforeSave = numbersInForce();
        ModalDriver::click(modal, "m_saveapplied_btn");
        ModalDriver::click(modal, "m_cancel_btn");
    });
    QTest::mouseClick(m_main->button("_exclusion_wizard_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QCOMPARE(beforeSave, (QStringList{"0044123", "5551002"}));
    // Adding all lists does not double "Sales", which was applied already, and the save writes
    // plain line feeds in place of the earlier CRLF.
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("Sales\nVip\n"));
    QCOMPARE(numbersInForce(), (QStringList{"0044123", "5551002", "999"}));
    m_main->typeNumberAndAdd("999");
    QCOMPARE(m_main->numbers(), QStringList{});
}

QTEST_MAIN(MainWindowExclusionTest)
#include "tst_main_window_exclusion.moc"
