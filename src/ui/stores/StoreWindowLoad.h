#pragma once
// What the sent items and templates windows share: the wait before the
// window shows, the note on lines that could not be read, and the hand-over
// from their loading worker (a corvane::Worker).

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QTableView;

namespace corvane {

// The opener's wait between starting the load and showing the window (1 s
// unless changed). The application keeps drawing meanwhile but takes no input.
void waitBeforeShowingStoreWindow();
void setStoreWindowOpenDelay(std::chrono::milliseconds delay);

// The note beside the count: empty when everything was read.
QString unreadableNote(bool ok, const QString &error, int unreadableLines, const QString &fileName);

// The selected rows of a table, in ascending order.
QList<int> selectedRowsOf(const QTableView *table);

// A queued hand-over from a window's loader to the window: change runs on the
// interface thread, and only while the window is there and still showing
// the load numbered generation (generationOf reads the window's own number).
template<class Window, class Generation>
auto loadPoster(Window *window, int generation, Generation generationOf)
{
    const QPointer<Window> guard(window);
    return [guard, generation, generationOf](std::function<void(Window *)> change) {
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, generation, generationOf, change = std::move(change)] {
                if (guard && generationOf(guard.data()) == generation)
                    change(guard.data());
            },
            Qt::QueuedConnection);
    };
}

// Loaded records are handed to the window this many at a time; the first
// ten come at once, so a long file shows its first rows early.
inline constexpr int kFirstLoadPart = 10;
inline constexpr int kLoadPart = 5000;

} // namespace corvane
