#include "core/DeveloperLog.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <syslog.h>

namespace {

QMutex &sinkMutex()
{
    static QMutex m;
    return m;
}

std::function<void(const QString &)> &sinkSlot()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

void openOnce()
{
    // syslog adds the time stamp; LOG_PID with the identity gives the process name.
    static const bool opened = [] {
        openlog(nullptr, LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
}

} // namespace

void Show_NSLog_Message(const QString &text)
{
    openOnce();
    const QByteArray bytes = text.toUtf8();
    // One call per line, with the text as an argument: a percent sign in it is
    // never read as a format directive, and lines from two threads never mix.
    syslog(LOG_NOTICE, "%s", bytes.constData());
    std::function<void(const QString &)> sink;
    {
        QMutexLocker lock(&sinkMutex());
        sink = sinkSlot();
    }
    if (sink)
        sink(text);
}

void corvane::setDeveloperLogSink(std::function<void(const QString &)> sink)
{
    QMutexLocker lock(&sinkMutex());
    sinkSlot() = std::move(sink);
}
