#include "recipients/RecipientList.h"

#include <algorithm>

using corvane::RecipientList;

void RecipientList::indexAdd(const QString &number)
{
    ++m_numberCounts[number];
}

void RecipientList::indexRemove(const QString &number)
{
    const auto it = m_numberCounts.find(number);
    if (it == m_numberCounts.end())
        return;
    if (--it.value() <= 0)
        m_numberCounts.erase(it);
}

void RecipientList::append(const RecipientEntry &entry)
{
    m_rows.append(entry);
    indexAdd(entry.Number);
}

void RecipientList::removeRows(const QList<int> &indexes)
{
    QList<int> sorted;
    sorted.reserve(indexes.size());
    for (int i : indexes) {
        if (i >= 0 && i < m_rows.size())
            sorted.append(i);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // From the back, so the indexes still to remove keep their meaning.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        indexRemove(m_rows.at(*it).Number);
        m_rows.removeAt(*it);
    }
}

void RecipientList::clear()
{
    m_rows.clear();
    m_numberCounts.clear();
}

void RecipientList::replace(int index, const RecipientEntry &entry)
{
    if (index < 0 || index >= m_rows.size())
        return;
    indexRemove(m_rows.at(index).Number);
    m_rows[index] = entry;
    indexAdd(entry.Number);
}

void RecipientList::replaceMessage(int index, const QString &message)
{
    if (index >= 0 && index < m_rows.size())
        m_rows[index].Message = message;
}

bool RecipientList::containsNumberLinear(const QString &number) const
{
    for (const RecipientEntry &row : m_rows) {
        if (row.Number == number)
            return true;
    }
    return false;
}
