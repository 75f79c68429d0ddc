#pragma once
// Hands work to the interface thread. callOnInterfaceThread waits for the
// result (a blocking queued call from a worker, a plain call on the interface
// thread itself); postToInterfaceThread only queues it.

#include <QCoreApplication>
#include <QMetaObject>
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

} // namespace corvane
