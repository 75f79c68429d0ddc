#pragma once
// Renders the main window, with a few sample rows and a composed message, to
// a picture file (for the documentation).

#include <QString>

class CorvaneAppDelegate;

namespace corvane {

bool writeMainWindowPicture(CorvaneAppDelegate &window, const QString &file);

} // namespace corvane
