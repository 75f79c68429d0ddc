// corvane: the window application.
//   --resource-dir DIR   keep the data folder in DIR instead of the usual place
//   --demo               try everything against a virtual phone
//   --no-demo            no virtual phone (undoes an earlier --demo)
//   --log                the line-by-line developer log as well (on standard error)
//   --screenshot FILE    write a picture of the main window with sample rows and exit
//                        (run with QT_QPA_PLATFORM=offscreen to keep it off the screen)

#include "app/CorvaneAppDelegate.h"
#include "app/Screenshot.h"
#include "core/CommandLine.h"
#include "core/DataFolder.h"
#include "core/DeveloperLog.h"
#include "core/Prompter.h"
#include "core/ui/WidgetPrompter.h"
#include "device/DemoPhone.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    corvane::WidgetPrompter prompter;
    corvane::setPrompter(&prompter);

    const QStringList arguments = QApplication::arguments();
    corvane::startDeveloperLog(arguments.contains(QStringLiteral("--log")));
    const QString screenshot = corvane::commandLineValue(arguments, QStringLiteral("--screenshot"));
    // A picture never touches the user's own data unless told where to work.
    QTemporaryDir scratch;
    const bool scratchData =
        !screenshot.isEmpty() && corvane::commandLineValue(arguments, QStringLiteral("--resource-dir")).isEmpty();
    const QString resourcePath = scratchData ? scratch.path() : corvane::resolveResourcePath(arguments);

    // Demo mode: a virtual phone that the device search lists like an attached one.
    std::unique_ptr<corvane::DemoPhone> demoPhone;
    if (screenshot.isEmpty() && corvane::demoRequested(arguments)) {
        demoPhone = std::make_unique<corvane::DemoPhone>();
        QString error;
        if (!demoPhone->start(&error))
            Show_NSLog_Message(corvane::logApp(), QtWarningMsg,
                               QStringLiteral("The demo phone did not start: ") + error);
    }

    int result = 1;
    {
        CorvaneAppDelegate window(resourcePath);
        if (!window.startedUp()) {
            result = 1;
        } else if (!screenshot.isEmpty()) {
            result = corvane::writeMainWindowPicture(window, screenshot) ? 0 : 1;
        } else {
            window.applicationDidFinishLaunching();
            result = QApplication::exec();
        }
    }
    corvane::setPrompter(nullptr);
    return result;
}
