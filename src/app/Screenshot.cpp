#include "app/Screenshot.h"

#include "app/CorvaneAppDelegate.h"
#include "app/Help_Support.h"
#include "device/DemoPhone.h"
#include "device/DeviceNames.h"
#include "device/ui/Connection_Info.h"
#include "device/ui/Phone_List_Wnd.h"
#include "recipients/ui/Load_Num_Info.h"
#include "sending/ui/Send_Modeless.h"
#include "sending/ui/Send_Msg_Info.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kSampleMessage = QStringLiteral(
    "Hello from the Riverside Dental Practice: your check-up is booked for Monday at 10:30. "
    "Reply to this number if you need to change it.");

// Fictional numbers from the ranges set aside for drama and examples.
constexpr const char *kSampleNumbers[] = {"00447700900123", "00447700900456", "00447700900789",
                                          "00441632960001", "00441632960002", "00441632960003"};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// What a scene leaves to be pictured: the widget, and whatever keeps it alive.
struct Scene
{
    QWidget *widget = nullptr;
    std::shared_ptr<void> keepAlive;
    QString error;
};

template<class Window>
Scene ownedWindow(std::unique_ptr<Window> window)
{
    Scene scene;
    scene.widget = window.get();
    scene.keepAlive = std::shared_ptr<Window>(std::move(window));
    return scene;
}

Scene mainWindow(CorvaneAppDelegate &main)
{
    return {&main, nullptr, {}};
}

Scene helpWindow(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Help_Support>(QString(), &main));
}

Scene connectionNote(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Connection_Info>(&main));
}

// The wizard after a real probe of the demo phone, so every detail is one a
// phone gave.
Scene deviceWizard(CorvaneAppDelegate &main)
{
    auto phone = std::make_shared<corvane::DemoPhone>();
    Scene scene;
    if (!phone->start(&scene.error))
        return scene;
    auto wizard = std::make_shared<Phone_List_Wnd>(&main);
    wizard->resize(900, 560);
    wizard->show();
    wizard->Create_Port_List(corvane::deviceDisplayName(phone->devicePath()), phone->devicePath(), QString(),
                             QString());
    wizard->idPortList()->selectRow(0);
    wizard->idPortList()->resizeColumnToContents(0);
    const QDeadlineTimer deadline(15000);
    settle();
    while (wizard->isModemBusy() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (wizard->isModemBusy()) {
        scene.error = QStringLiteral("the demo phone did not answer the wizard");
        return scene;
    }
    scene.widget = wizard.get();
    // The wizard goes before the phone it talks to.
    scene.keepAlive = std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(phone, wizard);
    return scene;
}

Scene progressWindow(CorvaneAppDelegate &main)
{
    auto progress = std::make_unique<Send_Modeless>(&main);
    progress->showInitialising(6);
    progress->showSending();
    progress->showRow(3, 6, QString::fromLatin1(kSampleNumbers[2]));
    progress->setMessageProgress(60);
    return ownedWindow(std::move(progress));
}

Scene sendFillQuestion(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Send_Msg_Info>(&main));
}

Scene loadQuestion(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Load_Num_Info>(&main));
}

struct Entry
{
    const char *name;
    std::function<Scene(CorvaneAppDelegate &)> make;
};

// One entry per window the guide or the README shows; the main window behind
// them always holds the sample list.
const std::vector<Entry> &registry()
{
    static const std::vector<Entry> entries = {
        {"main-window", mainWindow},
        {"connection-note", connectionNote},
        {"device-wizard", deviceWizard},
        {"progress-window", progressWindow},
        {"send-fill-question", sendFillQuestion},
        {"load-question", loadQuestion},
        {"help-window", helpWindow},
    };
    return entries;
}

void fillSampleList(CorvaneAppDelegate &window)
{
    if (auto *composer = window.findChild<QPlainTextEdit *>(QStringLiteral("_messageEdit")))
        composer->setPlainText(kSampleMessage);
    for (const char *number : kSampleNumbers)
        window.Create_Num_Msg_List(QString::fromLatin1(number), kSampleMessage);
    window.resize(1000, 680);
    window.show();
    settle();
}

} // namespace

QStringList corvane::screenshotWindowNames()
{
    QStringList names;
    for (const Entry &entry : registry())
        names.append(QString::fromLatin1(entry.name));
    return names;
}

bool corvane::writeScreenshot(const QString &name, CorvaneAppDelegate &window, const QString &file, QString *error)
{
    for (const Entry &entry : registry()) {
        if (name != QLatin1String(entry.name))
            continue;
        fillSampleList(window);
        const Scene scene = entry.make(window);
        if (!scene.widget) {
            *error = name + QStringLiteral(": ") + scene.error;
            return false;
        }
        scene.widget->show();
        settle();
        if (!scene.widget->grab().save(file)) {
            *error = QStringLiteral("cannot write ") + file;
            return false;
        }
        return true;
    }
    *error = QStringLiteral("no window called \"") + name + QStringLiteral("\" (see --screenshot-windows)");
    return false;
}
