#include "export/ExportFile.h"

#include "core/DeveloperLog.h"
#include "core/WholeFile.h"

bool corvane::writeExportFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (replaceFileWhole(path, bytes, &error, WholeFileFallback::DirectWrite))
        return true;
    Show_NSLog_Message(corvane::logFiles(), QtWarningMsg, QStringLiteral("Export: ") + error);
    return false;
}
