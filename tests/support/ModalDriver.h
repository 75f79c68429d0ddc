#pragma once
// Acts on the next modal window (dialog or message box) while the code under
// test runs it (the please-wait panel, which nobody answers, is passed over): a timer looks for it, hands it to the test's action and, if it
// is still up afterwards, ends it so a failed check cannot hang the test. When
// none comes in time the test fails and any visible dialog is ended. The
// driver stops watching when it goes out of scope, so an action never runs
// after the test's own variables are gone.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

class ModalDriver
{
public:
    using Action = std::function<void(QWidget *modal)>;

    ModalDriver() = default;
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;
    ~ModalDriver() { delete m_timer.data(); }

    // Arms the driver for one modal window; call before the code that shows it.
    // With className, only a window of that class counts (one shown over
    // another modal window, such as the progress window).
    void whenShown(Action action, int timeoutMs = 10000, const char *className = nullptr)
    {
        delete m_timer.data();
        auto state = m_state;
        state->shown = false;
        state->timedOut = false;
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        auto *timer = new QTimer(qApp);
        m_timer = timer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [=] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && (modal->inherits("PleaseWait_Modeless") || (className && !modal->inherits(className))))
                modal = nullptr;
            if (modal && modal->isVisible()) {
                timer->stop();
                timer->deleteLater();
                state->shown = true;
                QPointer<QWidget> guard(modal);
                action(modal);
                if (auto *dialog = qobject_cast<QDialog *>(guard.data()); dialog && dialog->isVisible())
                    dialog->done(-99);
            } else if (clock->elapsed() > timeoutMs) {
                timer->stop();
                timer->deleteLater();
                state->timedOut = true;
                QTest::qFail("no modal window appeared", __FILE__, __LINE__);
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                        d->done(-99);
                }
            }
        });
        timer->start();
    }

    bool shown() const { return m_state->shown; }
    bool timedOut() const { return m_state->timedOut; }

    // Clicks the button with that object name, or failing that, that text.
    static bool click(QWidget *modal, const QString &nameOrText)
    {
        QAbstractButton *button = modal->findChild<QAbstractButton *>(nameOrText);
        if (!button) {
            for (QAbstractButton *b : modal->findChildren<QAbstractButton *>()) {
                if (b->text().remove(QLatin1Char('&')) == nameOrText) {
                    button = b;
                    break;
                }
            }
        }
        if (!button)
            return false;
        button->click();
        return true;
    }

    // Every label's text, in the order of the window's children.
    static QStringList labelTexts(QWidget *modal)
    {
        QStringList texts;
        for (QLabel *label : modal->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }

    static QStringList buttonTexts(QWidget *modal)
    {
        QStringList texts;
        for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
            texts << b->text().remove(QLatin1Char('&'));
        return texts;
    }

private:
    struct State {
        bool shown = false;
        bool timedOut = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    QPointer<QTimer> m_timer;
};
