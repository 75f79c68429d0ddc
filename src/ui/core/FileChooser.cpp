#include "ui/core/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

corvane::FileChooser *g_chooser = nullptr;
corvane::SaveFileChooser *g_saveChooser = nullptr;

} // namespace

void corvane::setFileChooser(FileChooser *chooser)
{
    g_chooser = chooser;
}

QString corvane::chooseFileToOpen(QWidget *parent, const QString &nameFilter)
{
    if (g_chooser)
        return g_chooser->chooseFileToOpen(parent, nameFilter);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), nameFilter);
}

void corvane::setSaveFileChooser(SaveFileChooser *chooser)
{
    g_saveChooser = chooser;
}

QString corvane::chooseFileToSave(QWidget *parent, const QString &proposedName)
{
    if (g_saveChooser)
        return g_saveChooser->chooseFileToSave(parent, proposedName);
    // A bare name starts in the user's documents, not wherever the program was started.
    QString start = proposedName;
    if (!proposedName.isEmpty() && QFileInfo(proposedName).isRelative()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        start = QDir(folder).filePath(proposedName);
    }
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save"), start);
}
