// The main window and its please-wait panel on a real X server with a window
// manager: keyboard focus after the panel, and the panel drawn before the work
// it covers. Runs only when CORVANE_TEST_DISPLAY names such a display (see
// DEVELOPERS.md), and is skipped otherwise.

#include "app/CorvaneAppDelegate.h"
#include "core/ui/PleaseWait_Modeless.h"
#include "recipients/RecipientTableModel.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

bool g_haveDisplay = false;

// Whether the window was drawn with more than the background in its body.
bool showsMoreThanBackground(const QImage &image)
{
    if (image.isNull())
        return false;
    const QRgb background = image.pixel(image.width() / 2, 2);
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

} // namespace

class WindowManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keyboardComesBackAfterThePanel();
    void panelIsDrawnBeforeTheWorkStarts();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<CorvaneAppDelegate> m_window;
};

void WindowManagerTest::initTestCase()
{
    if (!g_haveDisplay)
        QSKIP("CORVANE_TEST_DISPLAY names no X display with a window manager");
    // Without a window manager nothing gives focus or draws frames.
    QWidget probe;
    probe.resize(100, 60);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QTRY_VERIFY_WITH_TIMEOUT(probe.frameGeometry() != probe.geometry(), 3000);
}

void WindowManagerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_window = std::make_unique<CorvaneAppDelegate>(m_dir->filePath(QStringLiteral("Resources")));
    m_window->applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void WindowManagerTest::cleanup()
{
    m_window.reset();
    m_prompter.reset();
    m_dir.reset();
}

void WindowManagerTest::keyboardComesBackAfterThePanel()
{
    // Pressed and typed through the X server, as a person does.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    auto xdotool = [](const QStringList &arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments); };
    auto clickOn = [&](QWidget *widget) {
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                        QStringLiteral("click"), QStringLiteral("1")});
    };
    auto *number = m_window->findChild<QLineEdit *>(QStringLiteral("_numberEdit"));
    auto *table = m_window->findChild<QTableView *>(QStringLiteral("idTableView"));
    QCOMPARE(clickOn(number), 0);
    for (const char *typed : {"0044101", "0044102"}) {
        QCOMPARE(xdotool({QStringLiteral("type"), QString::fromLatin1(typed)}), 0);
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_window->nsListDataObject()->rowCount(), 2, 3000);
    const QRect firstRow = table->visualRect(table->model()->index(0, 0));
    const QPoint rowAt = table->viewport()->mapToGlobal(firstRow.center());
    QCOMPARE(xdotool({QStringLiteral("mousemove"), QString::number(rowAt.x()), QString::number(rowAt.y()),
                      QStringLiteral("click"), QStringLiteral("1")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(table->selectionModel()->isRowSelected(0, QModelIndex()), 3000);
    QCOMPARE(clickOn(m_window->findChild<QPushButton *>(QStringLiteral("_clear_sel_btn"))), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->nsListDataObject()->rowCount(), 1, 3000);

    // The keyboard is back with the window the panel covered.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 3000);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(clickOn(number), 0);
    QCOMPARE(xdotool({QStringLiteral("type"), QStringLiteral("0044103")}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(number->text(), QStringLiteral("0044103"), 3000);
}

void WindowManagerTest::panelIsDrawnBeforeTheWorkStarts()
{
    auto *panel = m_window->findChild<PleaseWait_Modeless *>();
    QVERIFY(panel);
    // The work that follows holds the interface thread: what the screen shows
    // now is all the user sees until it ends.
    panel->Show_Create_Modeless();
    QScreen *screen = panel->screen();
    const QImage shown = screen->grabWindow(panel->winId()).toImage();
    panel->Hide_Destroy_Modeless();
    QVERIFY2(showsMoreThanBackground(shown), "the panel's body was blank");
}

int main(int argc, char **argv)
{
    const QByteArray display = qgetenv("CORVANE_TEST_DISPLAY");
    g_haveDisplay = !display.isEmpty();
    if (g_haveDisplay) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // only to report the skip
    }
    QApplication app(argc, argv);
    WindowManagerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_manager.moc"
