#pragma once
// Acts on the next modal dialog from a timer while the code under test runs
// it: optionally clicks a radio button, then clicks a button, both by object
// name. Records whether a dialog came and what its radio buttons showed.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTimer>

#include <memory>

struct ModalClicker
{
    ModalClicker(const QString &radioName, const QString &buttonName) : radio(radioName), button(buttonName) {}

    QString radio;               // clicked first when not empty
    QString button;              // then this one
    bool seen = false;
    bool allWasChosen = false;   // "_fill_msg_all" as the dialog came up
    QString dialogName;

    // Starts watching; gives up after timeoutMs.
    void arm(int timeoutMs = 20000)
    {
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, clock, timeoutMs] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible() && dialog->findChild<QAbstractButton *>(button)) {
                timer->stop();
                timer->deleteLater();
                seen = true;
                dialogName = dialog->objectName();
                if (auto *all = dialog->findChild<QRadioButton *>(QStringLiteral("_fill_msg_all")))
                    allWasChosen = all->isChecked();
                if (!radio.isEmpty())
                    dialog->findChild<QAbstractButton *>(radio)->click();
                dialog->findChild<QAbstractButton *>(button)->click();
            } else if (clock->elapsed() > timeoutMs) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
    }
};
