#pragma once
// The open panel behind one replaceable chooser, so that tests can script
// which file the user picks (or that the user cancels).

#include <QString>

class QWidget;

namespace corvane {

class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen file's path, or an empty string when the user cancelled.
    virtual QString chooseFileToOpen(QWidget *parent, const QString &nameFilter) = 0;
};

// Installs the chooser (not owned); null restores the system's open panel.
void setFileChooser(FileChooser *chooser);

// nameFilter is in the open panel's form, e.g. "Numbers (*.txt *.rtf)"; empty: any file.
QString chooseFileToOpen(QWidget *parent, const QString &nameFilter = QString());

} // namespace corvane
