// The sent items and templates buttons of the real main window: the windows
// they open, and a template used in the real composer with its length label.

#include "MainWindowFixture.h"

#include "core/DataFolder.h"
#include "ui/recipients/Long_SMS_Dlg.h"
#include "support/NoticeCloser.h"
#include "ui/stores/Sent_Items.h"
#include "ui/stores/StoreWindowLoad.h"
#include "ui/stores/Templates.h"
#include "ui/stores/UpdateTemp.h"
#include "support/FileContent.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>

using namespace std::chrono_literals;

// Opens the sent items and templates windows through the main window's own buttons, with store
// files written just before each click. Those windows are modal, so each test first arms a driver
// whose callback works inside the window and closes it; the click returns after that. Both opening
// delays are set to zero to keep the tests short. The composer and the template dialog are then
// judged by their length labels, which depend on the text, the language table and the Unicode
// option of the main window.
class MainWindowStoresTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sentItemsButtonShowsTheRecords();
    void templateUsedInTheComposerUpdatesItsLabelOnce();
    void templateDialogCountsWithTheLanguageTables();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindowFixture> m_main;
};

void MainWindowStoresTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prompter = std::make_unique<ScriptedPrompter>();
    Long_SMS_Dlg::setOpenDelay(0ms);
    corvane::setStoreWindowOpenDelay(0ms);
    m_main = std::make_unique<MainWindowFixture>(m_dir->filePath(QStringLiteral("Resources")));
    m_main->window->applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowActive(m_main->window.get()));
}

void MainWindowStoresTest::cleanup()
{
    // The main window goes before the prompter it reports to, and before the check below, so that
    // a window still visible afterwards is one that a test left open.
    m_main.reset();
    m_prompter.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(QStringLiteral("left open: ") + w->objectName()));
}

void MainWindowStoresTest::sentItemsButtonShowsTheRecords()
{
    // Two records, each holding number, text and date between \a and \v marks and ending with a
    // line feed. The escape \a is complete in itself, so the digits after it are not taken into
    // it.
    writeFile(Sent_Item_Path, "\a111\vHi\a01/02/2013\v\n\a222\vYo\a01/02/2013\v\n");
    QVERIFY(m_main->button("_sent_items_btn")->isEnabled());
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        auto *window = qobject_cast<Sent_Items *>(modal);
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), m_main->window.get()); // a sheet over the main window
        // The records may arrive after the window is shown, hence the retrying compare.
        QTRY_COMPARE(window->countText(), QStringLiteral("Total Items : 2"));
        ModalDriver::click(window, "_close_btn");
    });
    QTest::mouseClick(m_main->button("_sent_items_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
}

void MainWindowStoresTest::templateUsedInTheComposerUpdatesItsLabelOnce()
{
    // 200 characters exceed the 160 of a single SMS; in parts of 153 they make 153 + 47, so two
    // messages.
    const QString tmpl = QString(200, 't');
    writeFile(Templates_Path, tmpl.toUtf8() + "\n");
    ModalDriver templates;
    NoticeCloser notices;
    templates.whenShown([&](QWidget *modal) {
        auto *window = qobject_cast<Templates *>(modal);
        QVERIFY(window);
        QTRY_VERIFY(!window->loading());
        window->idTemplateList()->selectRow(0);
        ModalDriver::click(window, "_use_btn");
    });
    QTest::mouseClick(m_main->button("_templates_btn"), Qt::LeftButton);
    QVERIFY(templates.shown());
    // The composer grew past one SMS: the long-message notice comes, once.
    QTRY_COMPARE(notices.texts.size(), 1);
    // A second notice would come late, so the count is taken again after the event loop has run a
    // little longer.
    QTest::qWait(50);
    QCOMPARE(notices.texts.size(), 1);
    QCOMPARE(m_main->composer()->toPlainText(), tmpl);
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("200 Characters (Each Message will now consume 2 SMS)"));
    QVERIFY(m_prompter->messages().isEmpty());
}

// The template dialog counts as the composer would send the template: with
// the main window's language tables, and as Unicode once that is asked for a
// text they do not carry.
void MainWindowStoresTest::templateDialogCountsWithTheLanguageTables()
{
    // One language table header leaves 155 characters in a single SMS, so 156 need two; as
    // Unicode, in parts of 67, they need three.
    const QString turkish(156, u'\u0131');
    writeFile(Templates_Path, turkish.toUtf8() + "\n");
    m_main->get<QComboBox>("_Language_Tables_Combo")->setCurrentText(QStringLiteral("Turkish"));
    QStringList labels;
    ModalDriver templates;
    templates.whenShown([&](QWidget *modal) {
        auto *window = qobject_cast<Templates *>(modal);
        QVERIFY(window);
        QTRY_VERIFY(!window->loading());
        window->idTemplateList()->selectRow(0);
        // A second driver for the dialog nested in the templates window, armed before the click
        // that runs it.
        ModalDriver dialog;
        dialog.whenShown([&](QWidget *inner) {
            auto *update = qobject_cast<UpdateTemp *>(inner);
            QVERIFY(update);
            labels << update->m_st_msg_cnt()->text();
            // The option is changed in the main window while the dialog is up; the edit that
            // follows makes the dialog count anew.
            m_main->option("_Unicode_SMS_Chk")->setChecked(true);
            // appendPlainText starts a new paragraph, so the text grows by a line feed and one
            // letter: 156 + 2 = 158, still three Unicode parts.
            update->m_templ_msg_str()->appendPlainText(QStringLiteral("\u0416"));
            labels << update->m_st_msg_cnt()->text();
            ModalDriver::click(update, "_Cancel_Btn");
        }, 10000, "UpdateTemp");
        ModalDriver::click(window, "_update_btn");
        QVERIFY(dialog.shown());
        ModalDriver::click(window, "_close_btn");
    });
    QTest::mouseClick(m_main->button("_templates_btn"), Qt::LeftButton);
    QVERIFY(templates.shown());
    QCOMPARE(labels, QStringList({"156 Characters (2 SMS with Turkish tables, 3 as Unicode)",
                                  "158 Characters (Each Message will now consume 3 SMS)"}));
}

QTEST_MAIN(MainWindowStoresTest)
#include "tst_main_window_stores.moc"
