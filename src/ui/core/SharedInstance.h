#pragma once
// The one instance of a window class the program shares, as a base of that
// class. The first window made records itself; asking before any exists
// makes one without a parent. The record goes when that window does, so a
// later one can take its place.

#include <QPointer>

namespace corvane {

template<class Window>
class SharedInstance
{
public:
    // The recorded window; one made without a parent when there is none.
    static Window *defaultInstance()
    {
        if (!s_window)
            recordInstance(new Window());
        return s_window;
    }

    // The recorded window as it is: null when there is none. A constant
    // expression, so that a global can name it from the start.
    static constexpr const QPointer<Window> &current() { return s_window; }

protected:
    // From the window's constructor.
    static void recordInstance(Window *window)
    {
        if (!s_window)
            s_window = window;
    }

private:
    static inline QPointer<Window> s_window;
};

} // namespace corvane
