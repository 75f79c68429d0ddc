#include "core/ui/FileChooser.h"

#include <QFileDialog>

namespace {

corvane::FileChooser *g_chooser = nullptr;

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
