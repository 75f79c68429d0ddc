#pragma once
// The exclusion wizard's first screen: the available lists and the applied
// ones. Moving lists between the two tables changes nothing on disk; Save
// Applied and Delete write, and then emit saved.

#include "stores/ExclusionListModel.h"

#include <QObject>
#include <QString>

class QAbstractItemView;

namespace corvane {

class ExclusionListsScreen : public QObject
{
    Q_OBJECT

public:
    ExclusionListsScreen(QAbstractItemView *availableTable, QAbstractItemView *appliedTable, QObject *parent);

    ExclusionListModel *availableLists() { return &m_available; }
    ExclusionListModel *appliedLists() { return &m_applied; }

    // Both lists as stored, read afresh.
    void LoadItems();
    // The one list chosen in a table whose numbers may be edited, or an empty
    // string once the user was told why not. From the available table a
    // missing list file must be creatable; from the applied one it opens empty.
    QString listToOpenFromAvailable();
    QString listToOpenFromApplied();
    // A new list stored under name.
    void listCreated(const QString &name) { m_available.append(name); }

    void addChosenLists();
    void addAllLists();
    void removeChosenLists();
    void removeAllLists();
    void deleteChosenLists();
    void saveApplied();
    bool Save_Applied_List();

signals:
    void saved();

private:
    // Refuses a list that cannot be opened whole.
    bool canBeEdited(const QString &name);

    QAbstractItemView *m_availableTable;
    QAbstractItemView *m_appliedTable;
    ExclusionListModel m_available;
    ExclusionListModel m_applied;
};

} // namespace corvane
