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

// The wizard's rule for a typed or edited number (the one number rule,
// NumberRules.h). Returns the message refusing it, or an empty string and the
// stored form in *number. isListed answers whether the number list already
// holds that number in any form.
QString exclusionNumberRefusal(const QString &typed, const std::function<bool(const QString &)> &isListed,
                               QString *number);

// The numbers a number file adds to the wizard's list, in file order: RTF
// through the shared reader, anything else as UTF-8 (invalid content adds
// nothing), lines ended by LF, CRLF or CR; per line "\\", "{" and "}" are
// dropped, then each number the line can be read as is added (numbersInLine);
// other lines are skipped. Numbers already listed, or earlier in the same
// file, in any form, are skipped.
QStringList exclusionNumbersFromFile(const QByteArray &content, bool isRtf,
                                     const std::function<bool(const QString &)> &isListed);

} // namespace corvane
