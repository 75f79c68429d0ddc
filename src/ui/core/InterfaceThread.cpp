#include "ui/core/InterfaceThread.h"

bool corvane::onInterfaceThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void corvane::postToInterfaceThread(std::function<void()> f)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
}

void corvane::updateOnInterfaceThread(QObject *context, std::function<void()> f)
{
    if (onInterfaceThread())
        f();
    else
        QMetaObject::invokeMethod(context, std::move(f), Qt::QueuedConnection);
}
