#pragma once
// The resource folder, the data folder inside it and the paths of every store
// file. The paths are set once at start-up, before any worker thread exists,
// and only read afterwards.

#include <QString>
#include <QStringList>

extern QString Resource_Path;
extern QString Corvane_Data_Folder_Path;
extern QString Sent_Item_Path;
extern QString Templates_Path;
extern QString Applied_Exclusion_Path;
extern QString Exclusion_Folder_Path;
extern QString Exclusion_Index_Path;

namespace corvane {

// "--resource-dir DIR" (or "--resource-dir=DIR") in arguments, else the
// environment variable CORVANE_RESOURCE_DIR, else the platform's place: the
// bundle's resource folder on macOS, the per-user application data folder on
// Linux. arguments[0] is the program name, as in QCoreApplication::arguments().
QString resolveResourcePath(const QStringList &arguments);

// Creates path with its intermediate folders, user-only (0700). An existing
// folder counts as success; a file in the way, or no permission, is a failure.
bool createResourceFolder(const QString &path);

// At start-up: an existing data folder, and every folder and file in it that
// belongs to this user, lose every permission beyond 0700 (folders) and 0600
// (files), the modes new ones get. Nothing is widened: a folder or file the
// user made read-only stays so. Contents are not touched; symbolic links and
// what they point to are left alone.
void tightenDataFolder();

// Sets Resource_Path and every path built from it.
void setStorePaths(const QString &resourcePath);

} // namespace corvane

// Creates whatever part of the data folder is missing, in a fixed order:
// data folder, sent items, templates, applied exclusions, exclusion folder,
// exclusion index. Folders are 0700 and files 0600, since they hold private
// numbers and messages. Existing files are never touched; a failed step does
// not stop the next one and is not reported.
void Check_Path_And_Create_Files();
