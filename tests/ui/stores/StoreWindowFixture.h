#pragma once
// Runs a store window the way its main-window button does, with the checks
// of a test acting on it while it is up.

#include "ui/stores/StoreWindowLoad.h"
#include "support/ModalDriver.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <functional>

// Clicks the window's button with that object name.
inline void clickButton(QWidget *window, const char *name)
{
    QTest::mouseClick(window->findChild<QPushButton *>(name), Qt::LeftButton);
}

// Selects exactly these rows, the first of them current, as clicks would.
inline void selectRows(QTableView *table, const QList<int> &rows)
{
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!rows.isEmpty())
        table->selectionModel()->setCurrentIndex(table->model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
}

// The rows of a test over the keys that open a table's row: column "key".
inline void addOpenKeyRows()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("F2") << int(Qt::Key_F2);
}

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

// As whileOpen, on the active window with table focused, as a keyboard user
// finds it; the window's Close button ends it after body.
template<class Window>
void whileOpenWithTableFocused(Window &window, void (Window::*open)(), QTableView *table,
                               const std::function<void()> &body)
{
    whileOpen<Window>(window, open, [&] {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        table->setFocus();
        body();
        clickButton(&window, "_close_btn");
    });
}
