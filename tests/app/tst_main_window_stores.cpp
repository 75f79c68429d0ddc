// The sent items and templates buttons of the real main window: the windows
// they open, and a template used in the real composer with its length label.

#include "MainWindowFixture.h"

#include "core/DataFolder.h"
#include "recipients/ui/Long_SMS_Dlg.h"
#include "support/NoticeCloser.h"
#include "stores/ui/Sent_Items.h"
#include "stores/ui/StoreWindowLoad.h"
#include "stores/ui/Templates.h"
#include "support/FileContent.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QTableView>

using namespace std::chrono_literals;

class MainWindowStoresTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sentItemsButtonShowsTheRecords();
    void templateUsedInTheComposerUpdatesItsLabelOnce();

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
    m_main.reset();
    m_prompter.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(QStringLiteral("left open: ") + w->objectName()));
}

void MainWindowStoresTest::sentItemsButtonShowsTheRecords()
{
    writeFile(Sent_Item_Path, "\a111\vHi\a01/02/2013\v\n\a222\vYo\a01/02/2013\v\n");
    QVERIFY(m_main->button("_sent_items_btn")->isEnabled());
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        auto *window = qobject_cast<Sent_Items *>(modal);
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), m_main->window.get()); // a sheet over the main window
        QTRY_COMPARE(window->countText(), QStringLiteral("Total Items : 2"));
        ModalDriver::click(window, "_close_btn");
    });
    QTest::mouseClick(m_main->button("_sent_items_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
}

void MainWindowStoresTest::templateUsedInTheComposerUpdatesItsLabelOnce()
{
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
    QTest::qWait(50);
    QCOMPARE(notices.texts.size(), 1);
    QCOMPARE(m_main->composer()->toPlainText(), tmpl);
    QCOMPARE(m_main->lengthLabel()->text(), QStringLiteral("200 Characters (Each Message will now consume 2 SMS)"));
    QVERIFY(m_prompter->messages().isEmpty());
}

QTEST_MAIN(MainWindowStoresTest)
#include "tst_main_window_stores.moc"
