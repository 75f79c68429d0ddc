#pragma once
// corvane's command line, read before any window or application object exists,
// so that --help and --version work without a display and touch nothing.

#include <QString>
#include <QStringList>

namespace corvane {

struct AppOptions
{
    bool demo = false;      // --demo, undone by a later --no-demo
    QString resourceDir;    // --resource-dir DIR
    QString screenshot;     // --screenshot FILE
    QString screenshotWindow = QStringLiteral("main-window"); // --screenshot-window NAME
    bool developerLog = false; // --log
    bool regionGiven = false;  // --region CC
    QString region;            // upper case; empty for none
};

enum class AppOptionsResult { Run, Help, Version, Error };

// arguments[0] is the program name. For Help and Version, text is what to
// print on standard output (the window names, for --screenshot-windows); for
// Error, the reason in one line.
AppOptionsResult parseAppOptions(const QStringList &arguments, AppOptions *options, QString *text);

// Whether the window system Qt will pick can be reached, judged from the
// arguments (-platform, -display) and the environment before Qt is started.
// False with the one line to tell the user instead of Qt's plugin failure.
bool hasGraphicalSession(const QStringList &arguments, QString *message);

// How to start this program again from a shell, given its arguments[0]: the
// name as typed when it came from PATH, else the absolute path, quoted for
// the shell where needed.
QString invocationForShell(const QString &program);

} // namespace corvane
