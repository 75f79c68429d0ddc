/*
 * Keeps two name models, available and applied, behind the two tables and carries out the first
 * screen's actions on them. An action first gets its rows from usableRows or checks that the model
 * is not empty; an empty answer means the user has already been told, so the action just ends.
 * Adding and removing touch the models alone, while deleting and saving go through the exclusion
 * store and emit saved once the applied names are written.
 */
#include "ui/stores/ExclusionListsScreen.h"

#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "stores/ExclusionListChoice.h"
#include "stores/ExclusionStore.h"
#include "stores/ExclusionTexts.h"
#include "ui/stores/ExclusionTables.h"

#include <QAbstractItemView>

namespace corvane {

namespace {

constexpr RowChoiceTexts kAvailableChoice{texts::kAvailableEmpty, texts::kSelectAvailable};
constexpr RowChoiceTexts kAppliedChoice{texts::kAppliedEmpty, texts::kSelectApplied};

} // namespace

ExclusionListsScreen::ExclusionListsScreen(QAbstractItemView *availableTable, QAbstractItemView *appliedTable,
                                           QObject *parent)
    : QObject(parent), m_availableTable(availableTable), m_appliedTable(appliedTable),
      m_available(QStringLiteral("Avail_List")), m_applied(QStringLiteral("Exclude_List"))
{
    m_availableTable->setModel(&m_available);
    m_appliedTable->setModel(&m_applied);
}

// Replaces the contents of both models, so moves between the tables that were not saved are lost
// here.
void ExclusionListsScreen::LoadItems()
{
    m_available.setItems(readExclusionIndex());
    m_applied.setItems(readAppliedExclusionNames());
    scrollToFirstRow(m_availableTable);
    scrollToFirstRow(m_appliedTable);
}

bool ExclusionListsScreen::canBeEdited(const QString &name)
{
    // The file is read here just to judge it; the numbers are read again when the list is opened.
    // One unreadable line is enough to refuse.
    const ExclusionListContent list = readExclusionList(name);
    if (!list.readable) {
        showRefusal(texts::kFileAccessError);
        return false;
    }
    // Finish rewrites the whole file: it must not lose the lines it could not read.
    if (list.unreadableLines > 0) {
        Show_MessageBox(QString::fromUtf8(texts::kListHasUnreadableLines).arg(name));
        return false;
    }
    return true;
}

QString ExclusionListsScreen::listToOpenFromAvailable()
{
    const QList<int> rows = usableRows(m_availableTable, m_available, kAvailableChoice, true);
    if (rows.isEmpty())
        return {};
    // Exactly one row is chosen at this point, as usableRows was asked for one row only.
    const QString name = m_available.at(rows.first());
    // Must come before canBeEdited, which reads the file and refuses one that is not readable.
    if (!openExclusionListForUpdate(name)) {
        showRefusal(texts::kFileAccessError);
        return {};
    }
    return canBeEdited(name) ? name : QString();
}

QString ExclusionListsScreen::listToOpenFromApplied()
{
    const QList<int> rows = usableRows(m_appliedTable, m_applied, kAppliedChoice, true);
    if (rows.isEmpty())
        return {};
    // No file is created here: a list whose file is missing opens empty.
    const QString name = m_applied.at(rows.first());
    return canBeEdited(name) ? name : QString();
}

void ExclusionListsScreen::addChosenLists()
{
    const QList<int> rows = usableRows(m_availableTable, m_available, kAvailableChoice, false);
    if (rows.isEmpty())
        return;
    QStringList chosen;
    for (const int row : rows)
        chosen.append(m_available.at(row));
    // Names already applied are left out. With A and B chosen and B applied, A is appended without
    // a word; the refusal comes only when no name is left to add.
    const QStringList added = namesNotApplied(chosen, m_applied);
    if (added.isEmpty())
        return showRefusal(texts::kSelectedInUse);
    m_applied.appendAll(added);
}

void ExclusionListsScreen::addAllLists()
{
    if (m_available.count() == 0)
        return showRefusal(texts::kAvailableEmpty);
    const QStringList added = namesNotApplied(m_available.items(), m_applied);
    if (added.isEmpty())
        return showRefusal(texts::kAllInUse);
    m_applied.appendAll(added);
}

void ExclusionListsScreen::removeChosenLists()
{
    const QList<int> rows = usableRows(m_appliedTable, m_applied, kAppliedChoice, false);
    if (rows.isEmpty())
        return;
    m_applied.removeRowsAt(rows);
    // The removed rows took the selection with them, so the first remaining row is selected and
    // the keyboard stays in the table.
    selectFirstRow(m_appliedTable);
    m_appliedTable->setFocus(Qt::OtherFocusReason);
}

void ExclusionListsScreen::removeAllLists()
{
    if (m_applied.count() == 0)
        return showRefusal(texts::kAppliedEmpty);
    m_applied.clear();
}

void ExclusionListsScreen::deleteChosenLists()
{
    const QList<int> rows = usableRows(m_availableTable, m_available, kAvailableChoice, false);
    if (rows.isEmpty())
        return;
    if (Show_YES_NO_MessageBox(QString::fromUtf8(texts::kDeleteListQuestion))) {
        QStringList deleted;
        // The names are collected while the row numbers still fit the model; after removeRowsAt
        // they would point at other lists.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row)
            deleted.append(Trim_Str(m_available.at(*row)));
        m_available.removeRowsAt(rows);
        m_applied.setItems(appliedWithout(m_applied.items(), deleted));
        // The index is written from the names that remain in the available table, so the rows must
        // be gone from it by now. The applied table's names are not passed.
        const ExclusionDeletion done = deleteExclusionLists(deleted, m_available.items());
        if (!done.indexWritten)
            Show_MessageBox(QString::fromUtf8(texts::kFileAccessError));
        // Index and applied names are reported apart: if both writes fail, two messages appear,
        // and if only the index fails, saved is still emitted.
        if (done.appliedWritten)
            emit saved();
        else
            Show_MessageBox(QString::fromUtf8(texts::kFileAccessError));
    }
    m_availableTable->setFocus(Qt::OtherFocusReason);
}

bool ExclusionListsScreen::Save_Applied_List()
{
    if (!saveAppliedExclusionLists(m_applied.items())) {
        Show_MessageBox(QString::fromUtf8(texts::kFileAccessError));
        return false;
    }
    emit saved();
    return true;
}

void ExclusionListsScreen::saveApplied()
{
    // The result can be ignored, since Save_Applied_List has already reported a failure itself.
    if (Show_YES_NO_MessageBox(QString::fromUtf8(texts::kContinueQuestion)))
        Save_Applied_List();
}

} // namespace corvane
