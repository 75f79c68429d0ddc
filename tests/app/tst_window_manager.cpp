// The main window and its please-wait panel on a real X server with a window
// manager: keyboard focus after the panel, the panel drawn before the work it
// covers, and a whole session made with the keyboard alone. Runs only when
// CORVANE_TEST_DISPLAY names such a display (see DEVELOPERS.md), and is
// skipped otherwise.

#include "app/CorvaneAppDelegate.h"
#include "core/DataFolder.h"
#include "core/SharedState.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/WidgetPrompter.h"
#include "device/DemoPhone.h"
#include "device/DeviceTableModel.h"
#include "ui/device/Connection_Info.h"
#include "ui/device/Phone_List_Wnd.h"
#include "ui/export/Export_Option.h"
#include "ui/export/Open_Export_Log.h"
#include "recipients/RecipientTableModel.h"
#include "ui/sending/Send_Modeless.h"
#include "ui/stores/Sent_Items.h"
#include "ui/stores/StoreWindowLoad.h"
#include "ui/stores/Templates.h"
#include "ui/stores/UpdateTemp.h"
#include "support/FileContent.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTimer>

#include <functional>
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

// Drives the real main window through an X server, with xdotool sending the clicks and keys, to
// check what an offscreen run cannot show: focus, painting and window manager behaviour. main()
// picks the display from the environment before the application object exists and records it in
// this flag, which initTestCase() reads to skip the run. Two tests deal with the please-wait
// panel. The third queues a list of steps in a KeyWalk, whose timer goes on firing inside nested
// modal loops and so can answer the dialogs that its own keys open.
bool g_haveDisplay = false;

// Blocks until xdotool ends and gives its exit code, or a negative value when it cannot start or
// crashes, so only 0 means success. The events it causes wait in the queue until the event loop
// runs again.
int xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Presses the keys (xdotool names, "alt+t", "Return") one after the other.
bool press(const QString &keys)
{
    // Each space-separated part becomes its own argument: "alt+t d" is the chord alt+t followed by
    // a plain d.
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")}
                   + keys.split(QLatin1Char(' '))) == 0;
}

bool typeText(const QString &text)
{
    // The text stays a single argument, so spaces in it are typed and not taken as separators.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}) == 0;
}

QString focusName()
{
    // Nothing has the focus while another application's window is active; that gives the empty
    // name, as does a widget without a name.
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Keys for a walk through the windows: each step waits until ready() holds
// (what the step before should have brought about), then types its text and
// presses its keys. A timer drives it, so it goes on inside the modal runs
// that the keys open. A step that does not come about ends the walk and
// every dialog still up.
class KeyWalk
{
public:
    // Only queues the step; ready() runs later, repeatedly, so whatever it captures must live
    // until the walk is over. Text is typed before the keys are pressed, and a step with neither
    // just waits.
    void step(const QString &what, std::function<bool()> ready, const QString &keysAfter, const QString &typed = {})
    {
        m_steps.append(Step{what, std::move(ready), keysAfter, typed});
    }

    void start(int stepTimeoutMs)
    {
        m_clock.start();
        // The timer is also the context of the connection, so the lambda, which holds this, cannot
        // run once the walk is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, stepTimeoutMs] {
            if (m_next >= m_steps.size())
                return finish({});
            const Step &step = m_steps.at(m_next);
            if (!step.ready()) {
                // The clock restarts after each step, so the limit applies to one step and not to
                // the whole walk.
                if (m_clock.elapsed() > stepTimeoutMs) {
                    const QWidget *modal = QApplication::activeModalWidget();
                    finish(QStringLiteral("step %1 (%2) did not come about; on top: %3")
                               .arg(m_next + 1)
                               .arg(step.what, modal ? QString::fromLatin1(modal->metaObject()->className())
                                                     : QStringLiteral("the main window")));
                }
                return;
            }
            // The keys are handled only after this slot has returned to the event loop. A modal
            // window they open therefore runs outside the slot, and the timer can keep firing
            // within it.
            if ((!step.typed.isEmpty() && !typeText(step.typed)) || (!step.keys.isEmpty() && !press(step.keys)))
                return finish(QStringLiteral("xdotool failed at step %1 (%2)").arg(m_next + 1).arg(step.what));
            ++m_next;
            m_clock.restart();
        });
        m_timer.start(20);
    }

    bool over() const { return m_over; }
    QString failure() const { return m_failure; }

private:
    struct Step
    {
        QString what;
        std::function<bool()> ready;
        QString keys;
        QString typed;
    };

    // An empty text means that the walk reached its end; any other is the reason it broke off.
    void finish(const QString &failure)
    {
        m_timer.stop();
        m_failure = failure;
        m_over = true;
        if (failure.isEmpty())
            return;
        // done() ends the modal loops that are still running. Without that, control would not get
        // back to the test function waiting for over().
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
                dialog->done(-99);
        }
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_over = false;
    QString m_failure;
};

// The modal window on top, when it is of class T.
template<class T>
T *modalOf()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

// Whether the window was drawn with more than the background in its body.
bool showsMoreThanBackground(const QImage &image)
{
    if (image.isNull())
        return false;
    // A pixel near the top edge, at half the width, serves as the background colour. One sampled
    // pixel that differs from it is enough to count as drawn content.
    const QRgb background = image.pixel(image.width() / 2, 2);
    // Every second row and column is enough, as text or a progress bar covers far more than single
    // pixels.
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
    void aWholeSessionWithTheKeyboardAlone();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<CorvaneAppDelegate> m_window;
};

void WindowManagerTest::initTestCase()
{
    // A skip in initTestCase() skips all the tests of the class.
    if (!g_haveDisplay)
        QSKIP("CORVANE_TEST_DISPLAY names no X display with a window manager");
    // Without a window manager nothing gives focus or draws frames.
    QWidget probe;
    probe.resize(100, 60);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    // A window manager puts a frame around the window, which makes the two geometries differ. It
    // does so some time after the window is shown, hence the retry.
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
    // The window is destroyed before the prompter and the folder it works with.
    m_window.reset();
    m_prompter.reset();
    m_dir.reset();
}

void WindowManagerTest::keyboardComesBackAfterThePanel()
{
    // Pressed and typed through the X server, as a person does.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    // Hides the function of the same name. The tests compare its result with 0, so a failure shows
    // the exit code.
    auto xdotool = [](const QStringList &arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments); };
    auto clickOn = [&](QWidget *widget) {
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                        QStringLiteral("click"), QStringLiteral("1")});
    };
    auto *number = m_window->findChild<QLineEdit *>(QStringLiteral("_numberEdit"));
    auto *table = m_window->findChild<QTableView *>(QStringLiteral("idTableView"));
    QCOMPARE(clickOn(number), 0);
    // The field is clicked once only: after Return it has to be empty and still hold the focus for
    // the second number.
    for (const char *typed : {"0044101", "0044102"}) {
        QCOMPARE(xdotool({QStringLiteral("type"), QString::fromLatin1(typed)}), 0);
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_window->nsListDataObject()->rowCount(), 2, 3000);
    // visualRect() is in viewport coordinates, so the viewport and not the table must map it to
    // the screen; the table's headers would shift the point.
    const QRect firstRow = table->visualRect(table->model()->index(0, 0));
    const QPoint rowAt = table->viewport()->mapToGlobal(firstRow.center());
    QCOMPARE(xdotool({QStringLiteral("mousemove"), QString::number(rowAt.x()), QString::number(rowAt.y()),
                      QStringLiteral("click"), QStringLiteral("1")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(table->selectionModel()->isRowSelected(0, QModelIndex()), 3000);
    // Removing the selected row is the work that brings up the panel; of the two rows one is left.
    QCOMPARE(clickOn(m_window->findChild<QPushButton *>(QStringLiteral("_clear_sel_btn"))), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->nsListDataObject()->rowCount(), 1, 3000);

    // The keyboard is back with the window the panel covered.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 3000);
    QVERIFY(!QApplication::activeModalWidget());
    // Clicked and typed again to prove that the keys really arrive. The exact text also shows that
    // nothing of the earlier numbers stayed in the field.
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
    // Grabbed from the screen without running the event loop in between, so only what
    // Show_Create_Modeless() itself got painted can be in the picture.
    QScreen *screen = panel->screen();
    const QImage shown = screen->grabWindow(panel->winId()).toImage();
    // Hidden before the check, since a failing check leaves the function at once and the panel
    // would stay up.
    panel->Hide_Destroy_Modeless();
    QVERIFY2(showsMoreThanBackground(shown), "the panel's body was blank");
}

void WindowManagerTest::aWholeSessionWithTheKeyboardAlone()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    // Real message boxes, answered with keys; no viewer starts after the export.
    m_prompter.reset();
    corvane::WidgetPrompter boxes;
    corvane::setPrompter(&boxes);
    // Declared after the boxes, so it runs before they are destroyed and no pointer to a dead
    // prompter stays behind.
    const auto scripted = qScopeGuard([] { corvane::setPrompter(nullptr); });
    RecordingOpener opener;
    corvane::DemoPhone demo;
    QString error;
    QVERIFY2(demo.start(&error), qPrintable(error));
    corvane::setStoreWindowOpenDelay(std::chrono::milliseconds(0));
    Phone_List_Wnd *wizard = Phone_List_Wnd::defaultInstance(m_window.get());
    // The wizard's pauses are cut down; the steps wait for states and not for fixed times.
    wizard->setPauseBeforeWizard(0);
    wizard->setProbeDelay(50);
    auto *composer = m_window->findChild<QPlainTextEdit *>(QStringLiteral("_messageEdit"));
    auto *rows = m_window->nsListDataObject();
    auto checked = [this](const char *name) { return m_window->findChild<QCheckBox *>(QLatin1String(name))->isChecked(); };
    auto status = [rows](int row) { return rows->index(row, 2).data().toString(); };
    auto mainWindowBack = [this] { return !QApplication::activeModalWidget() && m_window->isActiveWindow(); };
    // Tells the stop question from the message at the end of the job, as both are message boxes.
    auto isQuestion = [] {
        auto *box = modalOf<QMessageBox>();
        return box && box->text().contains(QLatin1String("Are you sure"));
    };
    const QString exported = m_dir->filePath(QStringLiteral("sent-by-keys"));
    const QStringList numbers{"00447700900101", "00447700900102", "00447700900103", "00447700900104"};
    // Filled by the sent items step and read by the one that checks the deletion, so it has to
    // outlive both lambdas.
    qsizetype records = 0;

    KeyWalk walk;
    // The message first, so that every number added takes it.
    walk.step("main window", [&] { return m_window->isActiveWindow(); }, "alt+y");
    // Two steps back in the tab order lead from the message type to the composer.
    walk.step("message type", [] { return focusName() == u"_Msg_TypeComboBox"; }, "shift+Tab shift+Tab");
    walk.step("composer", [] { return focusName() == u"_messageEdit"; }, {}, "Walked by keys");
    walk.step("message typed", [&] { return composer->toPlainText() == u"Walked by keys"; }, "alt+n");
    // The index is captured by value because ready() runs long after this loop has ended. Waiting
    // for exactly i rows makes sure that the number before was added: the third number is typed
    // once two rows exist.
    for (int i = 0; i < numbers.size(); ++i)
        walk.step("number field", [&, i] { return focusName() == u"_numberEdit" && rows->rowCount() == i; }, "Return",
                  numbers.at(i));
    walk.step("numbers added with the message",
              [&] { return rows->rowCount() == 4 && rows->index(3, 1).data().toString() == u"Walked by keys"; },
              "alt+i alt+v");
    walk.step("options on", [&] { return checked("_Save_Sent_Item_Chk") && checked("_Save_Templates_Chk"); },
              "alt+t d");
    // The demo phone is listed last.
    walk.step("before the search", [] { return modalOf<Connection_Info>() != nullptr; }, "Return");
    // ctrl+End moves to the last row, where the demo phone is.
    walk.step("device wizard", [] { return modalOf<Phone_List_Wnd>() && focusName() == u"idPortList"; }, "ctrl+End");
    walk.step("demo phone probed",
              [&] {
                  // The size is tested first: for an empty list, size() - 1 would turn into
                  // 4294967295 as uint32_t. Return is held back until the probe of that row is
                  // over and no message box is in the way.
                  return wizard->nsPortListData()->size() > 0
                      && wizard->Prev_Index() == uint32_t(wizard->nsPortListData()->size() - 1)
                      && !wizard->isModemBusy() && !modalOf<QMessageBox>();
              },
              "Return");
    walk.step("demo phone selected", [&] { return sel_port_bsd_str == demo.devicePath() && mainWindowBack(); },
              "ctrl+Return");
    // Stop once the first message has gone.
    walk.step("sending", [] { return modalOf<Send_Modeless>() && modalOf<Send_Modeless>()->overallValue() >= 2; },
              "alt+s");
    walk.step("stop question", isQuestion, "alt+y");
    // This condition also acts: polled again and again, it answers a closing message with Return
    // before the main window can come back.
    walk.step("stopped part way", [&] {
        // A message at the end of the job goes with Return.
        if (modalOf<QMessageBox>() && !isQuestion())
            press(QStringLiteral("Return"));
        // The first row sent and the last one not sent proves that the stop took effect between
        // the two.
        return mainWindowBack() && status(0).startsWith(u"Sent") && !status(3).startsWith(u"Sent");
    }, "alt+t s");
    // Sent Items: a record deleted with Delete, the rest exported.
    walk.step("sent items", [&] {
        auto *sent = modalOf<Sent_Items>();
        // Taken anew at each poll; the value of the last poll, just before the step's keys go out,
        // is the count that the deletion is measured against.
        records = sent ? sent->nsSendListData().size() : 0;
        return sent && !sent->loading() && records > 0 && focusName() == u"idSendList";
    }, "Down");
    // The please-wait panel may cover the window for a moment: ask the window itself.
    walk.step("record shown", [] { return SENT_WND->detailsText().contains(u"Walked by keys"); }, "Delete");
    // The count must be one lower, and the sent items window on top again, before alt+e may open
    // the export.
    walk.step("record deleted",
              [&] { return modalOf<Sent_Items>() && SENT_WND->nsSendListData().size() == records - 1; }, "alt+e");
    walk.step("export options", [] { return modalOf<Export_Option>() != nullptr; }, "Return");
    // The path is typed without an ending; the export is expected to add ".txt", as the step after
    // next checks.
    walk.step("file name", [] { return modalOf<QFileDialog>() != nullptr; }, "Return", exported);
    walk.step("exported", [] { return modalOf<Open_Export_Log>() != nullptr; }, "Return");
    walk.step("back in sent items", [&] { return modalOf<Sent_Items>() && QFile::exists(exported + QStringLiteral(".txt")); },
              "alt+c");
    // Templates: the sent message, changed through F2.
    walk.step("sent items closed", mainWindowBack, "alt+t t");
    // The four rows share one text, and the list must hold it a single time.
    walk.step("templates", [] {
        auto *templates = modalOf<Templates>();
        return templates && !templates->loading() && templates->nsTemplateListData().size() == 1
            && focusName() == u"idTemplateList";
    }, "Down space F2");
    walk.step("template dialog", [] { return modalOf<UpdateTemp>() != nullptr; }, "ctrl+a");
    // Waits for the selection, since only then does the typing replace the old text instead of
    // adding to it.
    walk.step("template text selected",
              [] { return Template_Window->Update_temp_Window()->m_templ_msg_str()->textCursor().hasSelection(); }, {},
              "Changed by keys");
    walk.step("template typed",
              [] { return Template_Window->Update_temp_Window()->m_templ_msg_str()->toPlainText() == u"Changed by keys"; },
              "alt+o");
    // The dialog must have closed and the list must show the new text; alt+c sent earlier would go
    // to the wrong window.
    walk.step("template changed", [] {
        return modalOf<Templates>() && Template_Window->nsTemplateListData().first().Message == u"Changed by keys";
    }, "alt+c");
    // Sends nothing: it only makes the walk wait until the last window has closed.
    walk.step("templates closed", mainWindowBack, {});

    walk.start(20000);
    // The dialogs run nested inside this wait, so its own limit can take effect only after they
    // have returned. The 20 seconds allowed per step are what ends a stuck walk.
    QTRY_VERIFY_WITH_TIMEOUT(walk.over(), 300000);
    QVERIFY2(walk.failure().isEmpty(), qPrintable(walk.failure()));
    // The changed text replaces the old line in the file; it is not added as a second template.
    QCOMPARE(contentOf(Templates_Path), QByteArray("Changed by keys\n"));
    const QByteArray listed = contentOf(exported + QStringLiteral(".txt"));
    QVERIFY(!listed.isEmpty());
}

// Written out instead of QTEST_MAIN because the platform and the display have to be in the
// environment before QApplication is built, which reads them once.
int main(int argc, char **argv)
{
    const QByteArray display = qgetenv("CORVANE_TEST_DISPLAY");
    g_haveDisplay = !display.isEmpty();
    if (g_haveDisplay) {
        // Both are set whatever the caller's environment holds, so the keys sent by xdotool, which
        // inherits DISPLAY, go to the same server as the windows.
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
