#include "ui/core/InterfaceWait.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

class ExposeWatch : public QObject
{
public:
    explicit ExposeWatch(QEventLoop *loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            m_loop->quit();
        return false;
    }

private:
    QEventLoop *m_loop;
};

} // namespace

void corvane::waitServingEvents(std::chrono::milliseconds delay)
{
    if (delay.count() <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(delay, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void corvane::waitUntilExposed(QWindow *window, std::chrono::milliseconds delay)
{
    if (!window || window->isExposed())
        return;
    QEventLoop loop;
    ExposeWatch watch(&loop);
    QPointer<QWindow> guard(window);
    window->installEventFilter(&watch);
    QTimer::singleShot(delay, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (guard)
        guard->removeEventFilter(&watch);
}
