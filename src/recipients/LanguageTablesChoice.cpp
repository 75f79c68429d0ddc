#include "recipients/LanguageTablesChoice.h"

#include "core/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString corvane::languageTablesChoicePath()
{
    if (Corvane_Data_Folder_Path.isEmpty())
        return {};
    return QDir(Corvane_Data_Folder_Path).filePath(QStringLiteral("LanguageTables.KOLT"));
}

corvane::gsm::NationalLanguage corvane::readLanguageTablesChoice()
{
    const QString path = languageTablesChoicePath();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return gsm::NationalLanguage::None;
    const QString name = QString::fromUtf8(file.readLine(64));
    return gsm::languageNamed(name).value_or(gsm::NationalLanguage::None);
}

bool corvane::writeLanguageTablesChoice(gsm::NationalLanguage language, QString *error)
{
    const QString path = languageTablesChoicePath();
    if (path.isEmpty()) {
        *error = QStringLiteral("no data folder");
        return false;
    }
    Check_Path_And_Create_Files();
    QSaveFile file(path);
    // User-only, as everything in the data folder.
    const bool opened = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!opened || file.write(gsm::languageName(language).toUtf8() + '\n') < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
