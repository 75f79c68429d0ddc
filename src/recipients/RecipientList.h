#pragma once
// The recipient list: rows in insertion order, with an index of how many rows
// hold each number kept beside them, so the duplicate test is one lookup
// instead of a walk over every row. Not thread-safe: one thread changes it at
// a time, and nobody reads it meanwhile.

#include "recipients/RecipientEntry.h"

#include <QHash>
#include <QList>

namespace corvane {

class RecipientList
{
public:
    void append(const RecipientEntry &entry);
    // Removes the rows at these indexes in one step; indexes out of range and
    // repeated indexes are ignored.
    void removeRows(const QList<int> &indexes);
    void clear();
    // Replaces the row at index (out of range: nothing happens).
    void replace(int index, const RecipientEntry &entry);
    // Gives the row at index a new message; its number stays (out of range: nothing happens).
    void replaceMessage(int index, const QString &message);

    const RecipientEntry &at(int index) const { return m_rows.at(index); }
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QList<RecipientEntry> &rows() const { return m_rows; }

    // True when a row holds exactly this number (same characters, no trimming).
    bool Check_Duplicate_Number(const QString &number) const { return m_numberCounts.contains(number); }
    // The same answer by walking every row; kept as the baseline for the benchmark.
    bool containsNumberLinear(const QString &number) const;

private:
    void indexAdd(const QString &number);
    void indexRemove(const QString &number);

    QList<RecipientEntry> m_rows;
    QHash<QString, int> m_numberCounts;
};

} // namespace corvane
