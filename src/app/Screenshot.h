#pragma once
// Pictures of the application's windows in sample states, for the user guide
// and the README (scripts/screenshots.sh writes them all). Each window is one
// entry of the registry in Screenshot.cpp: a name and a function that puts
// the window into its state.

#include <QString>
#include <QStringList>

class CorvaneAppDelegate;

namespace corvane {

// The names --screenshot-window accepts, in registry order.
QStringList screenshotWindowNames();

// Writes the picture of the named window to file. The main window is the
// live one (it holds the sample rows every other picture sits over); a false
// result comes with a reason in error.
bool writeScreenshot(const QString &name, CorvaneAppDelegate &window, const QString &file, QString *error);

} // namespace corvane
