#pragma once
// What the exclusion wizard's list buttons may act on, worked out on the
// names alone: whether a choice of rows is usable, which names Add list and
// Add all append, and what Delete leaves of the applied lists.

#include <QList>
#include <QStringList>

namespace corvane {

class ExclusionListModel;

enum class RowChoice {
    Usable,
    ListEmpty,
    NothingChosen, // no row, or the first one chosen holds nothing
    SeveralChosen, // only where one row is wanted
};

RowChoice checkRowChoice(const ExclusionListModel &list, const QList<int> &rows, bool oneRowOnly);

// The names that applied does not hold yet, in the given order, each once.
QStringList namesNotApplied(const QStringList &names, const ExclusionListModel &applied);

// applied without the last entry of each deleted name (names compared trimmed).
QStringList appliedWithout(QStringList applied, const QStringList &deleted);

} // namespace corvane
