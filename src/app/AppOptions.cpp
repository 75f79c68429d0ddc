#include "app/AppOptions.h"

#include "app/Screenshot.h"
#include "device/DemoPhone.h"
#include "recipients/HomeRegion.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kUsage = QStringLiteral(
    "Usage: corvane [OPTION]...\n"
    "Send one text message to each of many recipients through a mobile phone or\n"
    "GSM modem connected by USB cable or Bluetooth.\n"
    "\n"
    "Options:\n"
    "      --demo               list a virtual phone beside the real ones, to try\n"
    "                           everything on\n"
    "      --no-demo            no virtual phone (undoes an earlier --demo)\n"
    "      --resource-dir=DIR   keep the data folder CORVANE_DATA in DIR\n"
    "      --region=CC          read numbers written without \"+\" as numbers of the\n"
    "                           region CC (two letters, e.g. GB; \"none\" for none);\n"
    "                           default: the territory of the system locale\n"
    "      --log                write the line-by-line developer log (device\n"
    "                           dialogue, loaded lines) to standard error as well\n"
    "      --screenshot=FILE    write a picture of a window in a sample state to FILE\n"
    "                           and exit\n"
    "      --screenshot-window=NAME\n"
    "                           the window --screenshot pictures (default:\n"
    "                           main-window)\n"
    "      --screenshot-windows list the windows --screenshot can picture and exit\n"
    "  -h, --help               display this help and exit\n"
    "  -v, --version            output version information and exit\n"
    "\n"
    "Qt's own options (-platform, -display, -style) are passed on to Qt.\n"
    "Without --resource-dir the resource folder is $CORVANE_RESOURCE_DIR, or else\n"
    "~/.local/share/Corvane.\n");

// Qt's options that take a value; accepted and left to QApplication.
const QStringList kQtValueOptions = {QStringLiteral("platform"), QStringLiteral("display"), QStringLiteral("style"),
                                     QStringLiteral("stylesheet"), QStringLiteral("qwindowgeometry"),
                                     QStringLiteral("qwindowtitle")};

// The value of Qt's -name or --name VALUE, or the empty string.
QString qtOptionValue(const QStringList &arguments, const QString &name)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1Char('-') + name || argument == QStringLiteral("--") + name)
            return arguments.at(i + 1);
    }
    return {};
}

} // namespace

corvane::AppOptionsResult corvane::parseAppOptions(const QStringList &arguments, AppOptions *options, QString *text)
{
    QCommandLineParser parser;
    // Qt's own options come with a single dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption demo(QString::fromLatin1(kDemoOption).mid(2), QString());
    const QCommandLineOption noDemo(QString::fromLatin1(kNoDemoOption).mid(2), QString());
    const QCommandLineOption resourceDir(QStringLiteral("resource-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption screenshotWindow(QStringLiteral("screenshot-window"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption screenshotWindows(QStringLiteral("screenshot-windows"), QString());
    const QCommandLineOption log(QStringLiteral("log"), QString());
    const QCommandLineOption region(QStringLiteral("region"), QString(), QStringLiteral("CC"));
    parser.addOptions(
        {help, version, demo, noDemo, resourceDir, screenshot, screenshotWindow, screenshotWindows, log, region});
    for (const QString &name : kQtValueOptions)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    parser.addOption(QCommandLineOption(QStringLiteral("reverse"), QString()));

    if (!parser.parse(arguments)) {
        *text = parser.errorText();
        return AppOptionsResult::Error;
    }
    if (parser.isSet(help)) {
        *text = kUsage;
        return AppOptionsResult::Help;
    }
    if (parser.isSet(version)) {
        *text = QStringLiteral("corvane %1\n").arg(QStringLiteral(CORVANE_VERSION));
        return AppOptionsResult::Version;
    }
    if (parser.isSet(screenshotWindows)) {
        *text = screenshotWindowNames().join(QLatin1Char('\n')) + QLatin1Char('\n');
        return AppOptionsResult::Help;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *text = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
        return AppOptionsResult::Error;
    }
    for (const QCommandLineOption *withValue : {&resourceDir, &screenshot, &screenshotWindow}) {
        if (parser.isSet(*withValue) && parser.value(*withValue).isEmpty()) {
            *text = QStringLiteral("Option '%1' needs a value.").arg(withValue->names().first());
            return AppOptionsResult::Error;
        }
    }
    options->demo = demoRequested(arguments);
    options->resourceDir = parser.value(resourceDir);
    options->screenshot = parser.value(screenshot);
    if (parser.isSet(screenshotWindow))
        options->screenshotWindow = parser.value(screenshotWindow);
    options->developerLog = parser.isSet(log);
    if (parser.isSet(region)) {
        const QString code = parser.value(region).trimmed();
        options->regionGiven = true;
        options->region = code.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ? QString() : code.toUpper();
        if (!options->region.isEmpty() && !isKnownRegion(options->region)) {
            *text = QStringLiteral("--region: '%1' is no region (two letters, such as GB or US, or none).").arg(code);
            return AppOptionsResult::Error;
        }
    }
    return AppOptionsResult::Run;
}

bool corvane::hasGraphicalSession(const QStringList &arguments, QString *message)
{
    QString platform = qtOptionValue(arguments, QStringLiteral("platform"));
    if (platform.isEmpty())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // "xcb:arguments", or a list to try in turn: the first one decides.
    platform = platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();

    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY") || !qtOptionValue(arguments, QStringLiteral("display")).isEmpty();
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    bool reachable = true;
    if (platform.isEmpty())
        reachable = x11 || wayland;
    else if (platform.startsWith(QLatin1String("xcb")))
        reachable = x11;
    else if (platform.startsWith(QLatin1String("wayland")))
        reachable = wayland;
    if (!reachable) {
        *message = QStringLiteral("corvane needs a graphical session and none is set (no DISPLAY or WAYLAND_DISPLAY); "
                                  "to try the demo without one, run it under Xvfb (package xvfb): xvfb-run -a %1 --demo")
                       .arg(invocationForShell(arguments.value(0)));
    }
    return reachable;
}

QString corvane::invocationForShell(const QString &program)
{
    // Found on PATH (installed) it is named as typed; started by a path (from
    // a build tree, or through scripts/run.sh) it is named by its whole path,
    // so the command works from any folder.
    QString command = program.contains(QLatin1Char('/')) ? QFileInfo(program).absoluteFilePath() : program;
    if (command.isEmpty())
        command = QStringLiteral("corvane");
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (!plain.match(command).hasMatch())
        command = QLatin1Char('\'') + command.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    return command;
}
