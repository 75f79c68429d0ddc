#include "stores/ExclusionStore.h"

#include "core/DataFolder.h"
#include "core/TextHelpers.h"
#include "stores/ExclusionRules.h"
#include "stores/ExclusionTexts.h"
#include "stores/StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QByteArray recordBytes(const QStringList &records)
{
    QByteArray bytes;
    for (const QString &record : records)
        bytes += record.toUtf8() + '\n';
    return bytes;
}

QString text(const char *format, const QString &name)
{
    return QString::fromUtf8(format).arg(name);
}

QStringList recordsOf(const corvane::StoreContent &content, int *unreadableLines)
{
    QStringList records;
    records.reserve(content.lines.size());
    int unreadable = 0;
    for (const corvane::StoreLine &line : content.lines) {
        if (!line.readable) {
            ++unreadable;
            continue;
        }
        const QString record = Trim_Str(line.text);
        if (!record.isEmpty())
            records.append(record);
    }
    if (unreadableLines)
        *unreadableLines = unreadable;
    return records;
}

} // namespace

QString corvane::exclusionListFilePath(const QString &listName)
{
    const QString name = Trim_Str(listName);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QString();
    QString folder = Exclusion_Folder_Path;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name + QStringLiteral(".KOLT");
}

QStringList corvane::readExclusionRecords(const QString &path, int *unreadableLines)
{
    StoreContent content;
    readStoreFile(path, &content);
    return recordsOf(content, unreadableLines);
}

QStringList corvane::readExclusionIndex()
{
    return readExclusionRecords(Exclusion_Index_Path);
}

QStringList corvane::readAppliedExclusionNames()
{
    return readExclusionRecords(Applied_Exclusion_Path);
}

corvane::ExclusionListContent corvane::readExclusionList(const QString &listName)
{
    ExclusionListContent list;
    const QString path = exclusionListFilePath(listName);
    StoreContent content;
    if (path.isEmpty() || !readStoreFile(path, &content)) {
        list.readable = false;
        return list;
    }
    list.numbers = recordsOf(content, &list.unreadableLines);
    return list;
}

bool corvane::openExclusionListForUpdate(const QString &listName)
{
    const QString path = exclusionListFilePath(listName);
    if (path.isEmpty())
        return false;
    // Nothing is created here: only Finish writes the list file, so an update
    // that is cancelled leaves a missing list missing (and named when applied).
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isFile() && info.isWritable();
}

bool corvane::createExclusionList(const QString &listName, const QStringList &numbers)
{
    const QString path = exclusionListFilePath(listName);
    if (path.isEmpty())
        return false;
    Check_Path_And_Create_Files();
    StoreLock lock;
    if (!lock.isLocked() || !writeStoreFile(path, recordBytes(numbers)))
        return false;
    return appendStoreLines(Exclusion_Index_Path, Trim_Str(listName).toUtf8() + '\n');
}

bool corvane::rewriteExclusionList(const QString &listName, const QStringList &numbers)
{
    const QString path = exclusionListFilePath(listName);
    if (path.isEmpty())
        return false;
    Check_Path_And_Create_Files();
    return writeStoreFile(path, recordBytes(numbers));
}

corvane::ExclusionDeletion corvane::deleteExclusionLists(const QStringList &deleted,
                                                         const QStringList &remainingLists)
{
    ExclusionDeletion result;
    Check_Path_And_Create_Files();
    StoreLock lock;
    if (!lock.isLocked())
        return result;
    for (const QString &name : deleted) {
        const QString path = exclusionListFilePath(name);
        if (!path.isEmpty())
            removeStoreFile(path);
    }
    result.indexWritten = writeStoreFile(Exclusion_Index_Path, recordBytes(remainingLists));
    const QSet<QString> gone(deleted.cbegin(), deleted.cend());
    result.appliedWritten = rewriteStoreFile(Applied_Exclusion_Path, [&gone](const StoreContent &current) {
        QByteArray bytes;
        for (const StoreLine &line : current.lines) {
            if (!line.readable || !gone.contains(Trim_Str(line.text)))
                bytes += line.bytes + '\n';
        }
        return bytes;
    });
    return result;
}

bool corvane::saveAppliedExclusionLists(const QStringList &names)
{
    Check_Path_And_Create_Files();
    return writeStoreFile(Applied_Exclusion_Path, recordBytes(names));
}

corvane::ExclusionNumbers corvane::readAppliedExclusionNumbers()
{
    ExclusionNumbers numbers;
    Check_Path_And_Create_Files();
    StoreContent applied;
    if (!readStoreFile(Applied_Exclusion_Path, &applied)) {
        numbers.noteUnusableList(QString::fromUtf8(texts::kAppliedFileUnreadable));
        return numbers;
    }
    if (const int lost = applied.unreadableLines())
        numbers.noteUnusableList(QString::fromUtf8(texts::kAppliedLinesUnreadable).arg(lost));

    for (const StoreLine &line : std::as_const(applied.lines)) {
        // A trailing carriage return or blank must not make a list silently apply nothing.
        const QString name = Trim_Str(line.text);
        if (!line.readable || name.isEmpty())
            continue;
        const QString path = exclusionListFilePath(name);
        if (path.isEmpty()) {
            numbers.noteUnusableList(text(texts::kNamesNoList, name));
            continue;
        }
        StoreContent list;
        if (!readStoreFile(path, &list)) {
            numbers.noteUnusableList(text(texts::kListFileUnreadable, name));
            continue;
        }
        if (!list.exists) {
            numbers.noteUnusableList(text(texts::kListFileMissing, name));
            continue;
        }
        int ignored = 0;
        const int before = numbers.size();
        numbers.reserve(numbers.size() + list.lines.size());
        for (const StoreLine &entry : std::as_const(list.lines)) {
            if (!entry.readable) {
                ++ignored;
                continue;
            }
            // A list saved with CR-only line ends arrives as one line holding them all.
            for (const QString &piece : entry.text.split(QLatin1Char('\r'))) {
                if (!Trim_Str(piece).isEmpty() && !numbers.appendListLine(piece))
                    ++ignored;
            }
        }
        if (ignored > 0)
            numbers.noteUnusableList(QString::fromUtf8(texts::kListLinesIgnored).arg(name, QString::number(ignored)));
        else if (numbers.size() == before)
            // Applied yet excluding nobody: most likely emptied by mistake.
            numbers.noteUnusableList(text(texts::kAppliedListEmpty, name));
    }
    return numbers;
}
