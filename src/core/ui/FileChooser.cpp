#include "core/ui/FileChooser.h"

#include <QFileDialog>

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
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save"), proposedName);
}
