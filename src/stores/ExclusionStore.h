#pragma once
// The exclusion store: the index of list names, one file of numbers per list
// and the file naming the applied lists, all under the data folder. Every
// write takes the store lock; every rewrite is atomic, so a failure leaves
// the old file whole.

#include "recipients/ExclusionNumbers.h"

#include <QString>
#include <QStringList>

namespace corvane {

// The list file of a list: the exclusion folder, the name (trimmed) and
// ".KOLT". Empty for a name that names no list (empty, or holding a path
// separator or NUL, so it cannot reach outside the folder).
QString exclusionListFilePath(const QString &listName);

// The records of a store file by the reading rule: each readable line
// trimmed, empty ones skipped. A missing or unreadable file has none.
// *unreadableLines (may be null) counts the lines that are not valid UTF-8.
QStringList readExclusionRecords(const QString &path, int *unreadableLines = nullptr);

QStringList readExclusionIndex();
QStringList readAppliedExclusionNames();

struct ExclusionListContent
{
    bool readable = true;  // false when the file is there but cannot be read
    QStringList numbers;   // the records, as the reading rule gives them
    int unreadableLines = 0;
};
ExclusionListContent readExclusionList(const QString &listName);

// Whether a list may be opened for update: its file is missing (it opens
// empty) or a writable regular file. Nothing is created. False otherwise (the
// caller reports "Error in file accessing.").
bool openExclusionListForUpdate(const QString &listName);

// Writes the list file, and only once it is written appends the name to the
// index, so a failure never leaves a name whose list reads as empty. False
// when either step failed.
bool createExclusionList(const QString &listName, const QStringList &numbers);

// Replaces the numbers of a list; the index and the applied file stay.
bool rewriteExclusionList(const QString &listName, const QStringList &numbers);

struct ExclusionDeletion
{
    bool indexWritten = false;
    bool appliedWritten = false;
};
// Deletes the list files of deleted (a failure to delete is ignored), then
// rewrites the index with remainingLists and takes the deleted names out of
// the applied file as it stands on disk, all under one lock. Applied changes
// the wizard has not saved stay unsaved: only Save Applied stores them.
ExclusionDeletion deleteExclusionLists(const QStringList &deleted, const QStringList &remainingLists);

// Save_Applied_List's write: the applied file holds exactly these names.
bool saveAppliedExclusionLists(const QStringList &names);

// Fill_Exclusion_Num_List's reading: makes sure the data folder exists, then
// reads the applied file (each line trimmed) and the list file of each applied
// list. Each list line (ended by LF, CRLF or CR alone) counts with every
// number it can be read as (ExclusionNumbers::appendListLine); lines that are
// no number or cannot be read are left out. Every applied list that is
// missing, unreadable, lost lines or holds no number is named in the result's
// unusableLists().
ExclusionNumbers readAppliedExclusionNumbers();

} // namespace corvane
