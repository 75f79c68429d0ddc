#pragma once
// Where the user guide ("Help.pdf") is looked for, in order: the resource
// folder (on macOS the bundle's Resources), the installed data folder
// (share/corvane beside the program's bin folder) and the build tree's output
// folder, so that a program run from where it was built finds the guide too.

#include <QString>
#include <QStringList>

namespace corvane {

struct HelpFolders
{
    QString installed;
    QString build;
};

// The installed and build folders in force: the built-in ones unless replaced.
HelpFolders helpFolders();
// Replaces them for this process (tests); an empty entry is skipped.
void setHelpFolders(const HelpFolders &folders);
// Back to the built-in ones.
void resetHelpFolders();

// The folders searched for the guide, in order, with resourcePath first.
QStringList helpSearchFolders(const QString &resourcePath);

// The first existing file called fileName in folders; empty when none has it.
QString findInFolders(const QStringList &folders, const QString &fileName);

} // namespace corvane
