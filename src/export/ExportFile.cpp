#include "export/ExportFile.h"

#include "core/DeveloperLog.h"

#include <QSaveFile>

bool corvane::writeExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        Show_NSLog_Message(corvane::logFiles(), QtWarningMsg,
                           QStringLiteral("Export: cannot open %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        Show_NSLog_Message(corvane::logFiles(), QtWarningMsg,
                           QStringLiteral("Export: short write to %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        Show_NSLog_Message(corvane::logFiles(), QtWarningMsg,
                           QStringLiteral("Export: cannot finish %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
