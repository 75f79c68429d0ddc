#include "ui/stores/StoreWindowLoad.h"

#include "ui/core/InterfaceWait.h"

#include <atomic>

namespace {

std::atomic<long long> g_openDelayMs{1000};

} // namespace

void corvane::waitBeforeShowingStoreWindow()
{
    corvane::waitServingEvents(std::chrono::milliseconds(g_openDelayMs.load()));
}

void corvane::setStoreWindowOpenDelay(std::chrono::milliseconds delay)
{
    g_openDelayMs.store(delay.count());
}

QString corvane::unreadableNote(bool ok, const QString &error, int unreadableLines, const QString &fileName)
{
    if (!ok)
        return QStringLiteral("Could not be read: %1").arg(error);
    if (unreadableLines == 0)
        return QString();
    return unreadableLines == 1
        ? QStringLiteral("1 line of %1 could not be read; it is kept in the file as it is.").arg(fileName)
        : QStringLiteral("%1 lines of %2 could not be read; they are kept in the file as they are.")
              .arg(unreadableLines)
              .arg(fileName);
}
