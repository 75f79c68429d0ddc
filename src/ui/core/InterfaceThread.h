#pragma once
// Hands work to the interface thread. callOnInterfaceThread waits for the
// result (a blocking queued call from a worker, a plain call on the interface
// thread itself); postToInterfaceThread and updateOnInterfaceThread only queue
// it. The forms with a context bind the work to the window it concerns, so
// that Qt drops it when that window is gone.

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane {

bool onInterfaceThread();

template<class F>
auto callOnInterfaceThread(F &&f)
{
    using Result = std::invoke_result_t<F &>;
    if (onInterfaceThread())
        return f();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&f] { f(); },
                                  Qt::BlockingQueuedConnection);
    } else {
        std::optional<Result> result;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&f, &result] { result.emplace(f()); },
                                  Qt::BlockingQueuedConnection);
        return std::move(*result);
    }
}

void postToInterfaceThread(std::function<void()> f);

// Runs f for context (the window it updates; alive at the call): at once on
// the interface thread, otherwise queued. A queued f is dropped when context
// is destroyed before it runs.
void updateOnInterfaceThread(QObject *context, std::function<void()> f);

// callOnInterfaceThread bound to context. When context is gone, or goes
// before f could run, f is not run and the result is ifGone: give the answer
// that stops the work (No, Cancel), so that the worker ends.
template<class F, class R>
auto callOnInterfaceThread(const QPointer<QObject> &context, F &&f, R ifGone)
{
    using Result = std::invoke_result_t<F &>;
    if (!context)
        return Result(std::move(ifGone));
    if (onInterfaceThread())
        return f();
    std::optional<Result> result;
    // A call whose context is destroyed first is discarded, and the wait ends.
    QMetaObject::invokeMethod(context.data(), [&f, &result] { result.emplace(f()); },
                              Qt::BlockingQueuedConnection);
    return result ? std::move(*result) : Result(std::move(ifGone));
}

// The same for work without a result: nothing runs when context is gone.
template<class F>
void callOnInterfaceThread(const QPointer<QObject> &context, F &&f)
{
    callOnInterfaceThread(context, [&f] { f(); return true; }, false);
}

} // namespace corvane
