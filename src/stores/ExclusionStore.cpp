#include "stores/ExclusionStore.h"

#include "core/DataFolder.h"
#include "stores/StoreFile.h"

#include <QDir>
#include <QStringList>

QString corvane::exclusionListFilePath(const QString &appliedLine)
{
    // The line is used untrimmed, so one with a stray blank names no file; a
    // separator would make it a path of its own.
    if (appliedLine.isEmpty() || appliedLine.contains(QLatin1Char('/')) || appliedLine.contains(QChar(0)))
        return QString();
    QString folder = Exclusion_Folder_Path;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + appliedLine + QStringLiteral(".KOLT");
}

corvane::ExclusionNumbers corvane::readAppliedExclusionNumbers()
{
    ExclusionNumbers numbers;
    Check_Path_And_Create_Files();
    const QString applied = readUtf8File(Applied_Exclusion_Path);
    if (applied.isEmpty())
        return numbers;
    const QStringList names = applied.split(QLatin1Char('\n'));
    for (const QString &name : names) {
        const QString path = exclusionListFilePath(name);
        if (path.isEmpty())
            continue;
        const QString content = readUtf8File(path);
        if (content.isEmpty())
            continue;
        const QStringList lines = content.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            numbers.Create_Exclusion_List(line);
    }
    return numbers;
}
