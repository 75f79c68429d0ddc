#include "app/HelpLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

std::optional<corvane::HelpFolders> g_override;

} // namespace

corvane::HelpFolders corvane::helpFolders()
{
    if (g_override)
        return *g_override;
    HelpFolders folders;
    folders.installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                        + QStringLiteral(CORVANE_INSTALLED_DATA_RELATIVE));
    folders.build = QStringLiteral(CORVANE_BUILD_DATA_DIR);
    return folders;
}

void corvane::setHelpFolders(const HelpFolders &folders)
{
    g_override = folders;
}

void corvane::resetHelpFolders()
{
    g_override.reset();
}

QStringList corvane::helpSearchFolders(const QString &resourcePath)
{
    const HelpFolders folders = helpFolders();
    QStringList result;
    for (const QString &folder : {resourcePath, folders.installed, folders.build}) {
        if (!folder.isEmpty())
            result.append(folder);
    }
    return result;
}

QString corvane::findInFolders(const QStringList &folders, const QString &fileName)
{
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
