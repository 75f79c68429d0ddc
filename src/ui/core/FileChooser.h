#pragma once
// The open and save panels behind replaceable choosers, so that tests can
// script which file the user picks (or that the user cancels).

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

class SaveFileChooser
{
public:
    virtual ~SaveFileChooser() = default;
    // The path to write, or an empty string when the user cancelled.
    virtual QString chooseFileToSave(QWidget *parent, const QString &proposedName) = 0;
};

// Installs the chooser (not owned); null restores the system's save panel.
void setSaveFileChooser(SaveFileChooser *chooser);

// proposedName is the file name the panel offers first; the panel asks before
// it lets the user pick a file that exists.
QString chooseFileToSave(QWidget *parent, const QString &proposedName = QString());

} // namespace corvane
