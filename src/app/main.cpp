// corvane: the window application. Its options are listed by --help
// (AppOptions.cpp); without a display it says so in one line and ends. A
// picture (--screenshot) is best taken with QT_QPA_PLATFORM=offscreen.

#include "app/AppOptions.h"
#include "app/CorvaneAppDelegate.h"
#include "app/Screenshot.h"
#include "core/DataFolder.h"
#include "core/DeveloperLog.h"
#include "core/Prompter.h"
#include "ui/core/WidgetPrompter.h"
#include "device/DemoPhone.h"
#include "recipients/HomeRegion.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    corvane::AppOptions options;
    QString text;
    switch (corvane::parseAppOptions(arguments, &options, &text)) {
    case corvane::AppOptionsResult::Help:
    case corvane::AppOptionsResult::Version:
        std::fputs(qPrintable(text), stdout);
        return 0;
    case corvane::AppOptionsResult::Error:
        std::fprintf(stderr, "corvane: %s\nTry 'corvane --help' for more information.\n", qPrintable(text));
        return 2;
    case corvane::AppOptionsResult::Run:
        break;
    }
    if (!corvane::hasGraphicalSession(arguments, &text)) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    corvane::startDeveloperLog(options.developerLog);
    corvane::setHomeRegion(options.regionGiven ? options.region : corvane::defaultHomeRegion());

    corvane::WidgetPrompter prompter;
    corvane::setPrompter(&prompter);

    const QString &screenshot = options.screenshot;
    // A picture never touches the user's own data unless told where to work.
    QTemporaryDir scratch;
    const bool scratchData = !screenshot.isEmpty() && options.resourceDir.isEmpty();
    const QString resourcePath = scratchData ? scratch.path() : corvane::resolveResourcePath(arguments);

    // Demo mode: a virtual phone that the device search lists like an attached one.
    std::unique_ptr<corvane::DemoPhone> demoPhone;
    if (screenshot.isEmpty() && options.demo) {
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
            QString error;
            result = corvane::writeScreenshot(options.screenshotWindow, window, screenshot, &error) ? 0 : 1;
            if (result != 0)
                std::fprintf(stderr, "corvane: %s\n", qPrintable(error));
        } else {
            window.setDemoMode(demoPhone && demoPhone->started());
            window.applicationDidFinishLaunching();
            result = QApplication::exec();
        }
    }
    corvane::setPrompter(nullptr);
    return result;
}
