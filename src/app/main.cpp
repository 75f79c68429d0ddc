// corvane: the window application. --help lists its options; a picture
// (--screenshot) is best taken with QT_QPA_PLATFORM=offscreen, off the screen.

#include "app/CorvaneAppDelegate.h"
#include "app/Screenshot.h"
#include "core/CommandLine.h"
#include "core/DataFolder.h"
#include "core/DeveloperLog.h"
#include "core/Prompter.h"
#include "core/ui/WidgetPrompter.h"
#include "device/DemoPhone.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// --help, --version and refused options are answered before any window is
// made; the other options are read where they are used.
std::optional<int> answerInformationOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sends text messages to many recipients through a mobile phone or GSM modem."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOptions({
        help,
        version,
        {QStringLiteral("resource-dir"),
         QStringLiteral("Keep the data folder CORVANE_DATA in <dir> instead of the usual place."), QStringLiteral("dir")},
        {QStringLiteral("demo"), QStringLiteral("Try everything against a virtual phone.")},
        {QStringLiteral("no-demo"), QStringLiteral("No virtual phone (undoes an earlier --demo).")},
        {QStringLiteral("log"), QStringLiteral("Write the line-by-line developer log to standard error as well.")},
        {QStringLiteral("screenshot"),
         QStringLiteral("Write a picture of a window in a sample state to <file> and exit."), QStringLiteral("file")},
        {QStringLiteral("screenshot-window"),
         QStringLiteral("The window that --screenshot pictures (default: main-window)."), QStringLiteral("name")},
        {QStringLiteral("screenshot-windows"), QStringLiteral("List the windows that --screenshot can picture.")},
    });
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "corvane: %s\nTry corvane --help.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("corvane %s\n", CORVANE_VERSION);
        return 0;
    }
    if (parser.isSet(QStringLiteral("screenshot-windows"))) {
        for (const QString &name : corvane::screenshotWindowNames())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    return std::nullopt;
}

// --help, --version and the list of pictures need no window system, so they
// work without a display.
bool asksForInformation(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version"
            || argument == "--screenshot-windows")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (asksForInformation(argc, argv)) {
        QCoreApplication app(argc, argv);
        return answerInformationOptions(QCoreApplication::arguments()).value_or(0);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    const QStringList arguments = QApplication::arguments();
    if (const std::optional<int> answered = answerInformationOptions(arguments))
        return *answered;

    corvane::WidgetPrompter prompter;
    corvane::setPrompter(&prompter);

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
            QString windowName = corvane::commandLineValue(arguments, QStringLiteral("--screenshot-window"));
            if (windowName.isEmpty())
                windowName = QStringLiteral("main-window");
            QString error;
            result = corvane::writeScreenshot(windowName, window, screenshot, &error) ? 0 : 1;
            if (result != 0)
                std::fprintf(stderr, "corvane: %s\n", qPrintable(error));
        } else {
            window.applicationDidFinishLaunching();
            result = QApplication::exec();
        }
    }
    corvane::setPrompter(nullptr);
    return result;
}
