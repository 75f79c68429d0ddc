#pragma once
// Waits on the interface thread without sleeping it: a nested event loop runs
// for the time given, windows keep drawing and workers' calls are served.
// Keys and clicks are held until the wait is over, then delivered in order.

#include <chrono>

class QWindow;

namespace corvane {

void waitServingEvents(std::chrono::milliseconds delay);

// Waits, as above, until the window system has put window on the screen, or
// at most delay.
void waitUntilExposed(QWindow *window, std::chrono::milliseconds delay);

} // namespace corvane
