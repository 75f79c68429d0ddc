#pragma once
// The settings of loading a store window: the wait before the window
// shows and the size of the parts handed over; and the note on lines that
// could not be read.

#include <QString>

#include <chrono>

namespace corvane {

// The opener's wait between starting the load and showing the window (1 s
// unless changed). The application keeps drawing meanwhile but takes no input.
void waitBeforeShowingStoreWindow();
void setStoreWindowOpenDelay(std::chrono::milliseconds delay);

// The note beside the count: empty when everything was read.
QString unreadableNote(bool ok, const QString &error, int unreadableLines, const QString &fileName);

// Loaded records are handed to the window this many at a time; the first
// ten come at once, so a long file shows its first rows early.
inline constexpr int kFirstLoadPart = 10;
inline constexpr int kLoadPart = 5000;

} // namespace corvane
