#pragma once
// The reading half of Fill_Exclusion_Num_List: the numbers of every applied
// exclusion list, in applied-file order and list order.

#include "recipients/ExclusionNumbers.h"

#include <QString>

namespace corvane {

// The list file of a list named as a line of the applied file: the exclusion
// folder, the name and ".KOLT". Empty for a line that names no list (empty,
// or holding a path separator, so it cannot reach outside the folder).
QString exclusionListFilePath(const QString &appliedLine);

// Makes sure the data folder exists, then reads Applied_Exclusion_Path and the
// list file of each applied list. Missing or unreadable files contribute
// nothing; numbers are trimmed, not validated and not de-duplicated.
ExclusionNumbers readAppliedExclusionNumbers();

} // namespace corvane
