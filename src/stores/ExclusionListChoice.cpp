#include "stores/ExclusionListChoice.h"

#include "core/TextHelpers.h"
#include "stores/ExclusionListModel.h"

#include <QSet>

namespace corvane {

RowChoice checkRowChoice(const ExclusionListModel &list, const QList<int> &rows, bool oneRowOnly)
{
    if (list.count() == 0)
        return RowChoice::ListEmpty;
    if (rows.isEmpty() || list.at(rows.first()).isEmpty())
        return RowChoice::NothingChosen;
    if (oneRowOnly && rows.size() > 1)
        return RowChoice::SeveralChosen;
    return RowChoice::Usable;
}

QStringList namesNotApplied(const QStringList &names, const ExclusionListModel &applied)
{
    QStringList missing;
    QSet<QString> taken;
    for (const QString &name : names) {
        if (applied.contains(name) || taken.contains(name))
            continue;
        taken.insert(name);
        missing.append(name);
    }
    return missing;
}

QStringList appliedWithout(QStringList applied, const QStringList &deleted)
{
    for (const QString &name : deleted) {
        for (qsizetype i = applied.size() - 1; i >= 0; --i) {
            if (Trim_Str(applied.at(i)) == name) {
                applied.removeAt(i);
                break;
            }
        }
    }
    return applied;
}

} // namespace corvane
