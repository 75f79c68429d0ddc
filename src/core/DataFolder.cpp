#include "core/DataFolder.h"

#include "core/CommandLine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString Resource_Path;
QString Corvane_Data_Folder_Path;
QString Sent_Item_Path;
QString Templates_Path;
QString Applied_Exclusion_Path;
QString Exclusion_Folder_Path;
QString Exclusion_Index_Path;

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

QString appendComponent(const QString &parent, const QString &component)
{
    const QChar sep = QDir::separator();
    if (parent.endsWith(sep))
        return parent + component;
    return parent + sep + component;
}

bool isFolder(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Like "mkdir -p", but every folder it creates is user-only whatever the umask.
bool makeUserOnlyPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray full = QFile::encodeName(absolute);
    if (isFolder(full))
        return true;
    for (qsizetype i = 1; i <= full.size(); ++i) {
        if (i < full.size() && full.at(i) != '/')
            continue;
        const QByteArray prefix = full.left(i);
        if (isFolder(prefix))
            continue;
        if (::mkdir(prefix.constData(), kFolderMode) != 0) {
            // Someone else may have made it meanwhile.
            if (errno != EEXIST || !isFolder(prefix))
                return false;
            continue;
        }
        ::chmod(prefix.constData(), kFolderMode);
    }
    return isFolder(full);
}

// Creates an empty user-only file unless something already has that name.
void createEmptyFileIfMissing(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL: an existing file is left exactly as it is.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0)
        return;
    ::fchmod(fd, kFileMode);
    ::close(fd);
}

// Takes away what goes beyond the user's own permissions and never adds any:
// a folder the user made read-only stays read-only.
void removeWiderBits(const QByteArray &path, mode_t mode, mode_t allowed)
{
    const mode_t current = mode & 07777;
    if ((current & ~allowed) != 0)
        ::chmod(path.constData(), current & allowed);
}

// lstat, so a symbolic link is never followed to something of someone else's.
void tightenEntry(const QByteArray &path, uid_t user)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || st.st_uid != user)
        return;
    if (S_ISDIR(st.st_mode)) {
        removeWiderBits(path, st.st_mode, kFolderMode);
        const QStringList names = QDir(QFile::decodeName(path))
                                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names)
            tightenEntry(path + '/' + QFile::encodeName(name), user);
    } else if (S_ISREG(st.st_mode)) {
        removeWiderBits(path, st.st_mode, kFileMode);
    }
}

QString platformResourcePath()
{
#if defined(Q_OS_MACOS)
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#endif
}

} // namespace

QString corvane::resolveResourcePath(const QStringList &arguments)
{
    const QString fromOption = commandLineValue(arguments, QStringLiteral("--resource-dir"));
    if (!fromOption.isEmpty())
        return QFileInfo(fromOption).absoluteFilePath();
    const QString fromEnvironment = qEnvironmentVariable("CORVANE_RESOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return QFileInfo(fromEnvironment).absoluteFilePath();
    return platformResourcePath();
}

bool corvane::createResourceFolder(const QString &path)
{
    return makeUserOnlyPath(path);
}

void corvane::tightenDataFolder()
{
    if (Corvane_Data_Folder_Path.isEmpty())
        return;
    tightenEntry(QFile::encodeName(QDir::cleanPath(Corvane_Data_Folder_Path)), ::getuid());
}

void corvane::setStorePaths(const QString &resourcePath)
{
    Resource_Path = resourcePath;
    Corvane_Data_Folder_Path = appendComponent(Resource_Path, QStringLiteral("CORVANE_DATA"));
    Sent_Item_Path = appendComponent(Corvane_Data_Folder_Path, QStringLiteral("SentItem.KOLT"));
    Templates_Path = appendComponent(Corvane_Data_Folder_Path, QStringLiteral("Templates.KOLT"));
    Applied_Exclusion_Path = appendComponent(Corvane_Data_Folder_Path, QStringLiteral("AppExclusion.KOLT"));
    Exclusion_Folder_Path = appendComponent(Corvane_Data_Folder_Path, QStringLiteral("Exclusion"));
    Exclusion_Index_Path = appendComponent(Exclusion_Folder_Path, QStringLiteral("ExListIndex.KOLT"));
}

void Check_Path_And_Create_Files()
{
    if (Corvane_Data_Folder_Path.isEmpty())
        return;
    makeUserOnlyPath(Corvane_Data_Folder_Path);
    createEmptyFileIfMissing(Sent_Item_Path);
    createEmptyFileIfMissing(Templates_Path);
    createEmptyFileIfMissing(Applied_Exclusion_Path);
    makeUserOnlyPath(Exclusion_Folder_Path);
    createEmptyFileIfMissing(Exclusion_Index_Path);
}
