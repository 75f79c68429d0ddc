#pragma once
// The rules of exclusion list names and numbers, and the wizard's reading of
// a number file. No files are touched here.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// The message refusing a new list name (already trimmed), or an empty string
// when it may be used. A name that differs only in letter case from
// "ExListIndex" or from one in existing is refused too: on a file system that
// ignores case it would name the index or that list's file.
QString exclusionListNameRefusal(const QString &name, const QStringList &existing);

// The wizard's rule for a typed or edited number. Returns the message refusing
// it, or an empty string and the stored form in *number ("-" removed, trimmed,
// a leading "+" as "00", 1 to 20 digits). isListed answers whether the number
// list already holds a number.
QString exclusionNumberRefusal(const QString &typed, const std::function<bool(const QString &)> &isListed,
                               QString *number);

// The numbers a number file adds to the wizard's list, in file order: RTF
// through the shared reader, anything else as UTF-8 (invalid content adds
// nothing); per line "\\", "{" and "}" are dropped, then the number rule
// applies, refused lines are skipped silently. Numbers already listed, or
// earlier in the same file, are skipped.
QStringList exclusionNumbersFromFile(const QByteArray &content, bool isRtf,
                                     const std::function<bool(const QString &)> &isListed);

// A list file's line in the recipient list's form, for the numbers in force:
// white space, "-", "(", ")" and "." removed, a leading "+" as "00". Empty
// when what is left is not 1 to 20 digits.
QString exclusionNumberForm(const QString &line);

} // namespace corvane
