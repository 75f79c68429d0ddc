#pragma once
// Installs itself as the save panel: hands out the scripted paths in turn
// (an empty one, or none left, is Cancel) and records the proposed names.

#include "ui/core/FileChooser.h"

#include <QStringList>

class ScriptedSaveChooser final : public corvane::SaveFileChooser
{
public:
    ScriptedSaveChooser() { corvane::setSaveFileChooser(this); }
    ~ScriptedSaveChooser() override { corvane::setSaveFileChooser(nullptr); }

    QString chooseFileToSave(QWidget *, const QString &proposedName) override
    {
        proposed << proposedName;
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }

    QStringList paths;
    QStringList proposed;
};
