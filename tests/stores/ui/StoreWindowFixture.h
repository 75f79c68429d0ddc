#pragma once
// Runs a store window the way its main-window button does, with the checks
// of a test acting on it while it is up.

#include "stores/ui/StoreWindowLoad.h"
#include "support/ModalDriver.h"

#include <QtTest>

#include <functional>

// Opens the window through open (its Open_..._Wnd), waits until it has loaded
// and runs body on it; a body that does not close it leaves that to the driver.
template<class Window>
void whileOpen(Window &window, void (Window::*open)(), const std::function<void()> &body)
{
    ModalDriver driver;
    driver.whenShown([&](QWidget *) {
        QTRY_VERIFY(!window.loading());
        body();
    });
    (window.*open)();
    QVERIFY(driver.shown());
}
