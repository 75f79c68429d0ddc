#include "recipients/RecipientList.h"

#include "recipients/NumberRules.h"

#include <algorithm>

using corvane::RecipientList;

void RecipientList::indexAdd(const QString &identity)
{
    ++m_numberCounts[identity];
}

void RecipientList::indexRemove(int row)
{
    const auto it = m_numberCounts.find(m_identities.at(row));
    if (it == m_numberCounts.end())
        return;
    if (--it.value() <= 0)
        m_numberCounts.erase(it);
}

void RecipientList::append(const RecipientEntry &entry)
{
    append(entry, numberIdentity(entry.Number));
}

void RecipientList::append(const RecipientEntry &entry, const QString &identity)
{
    m_rows.append(entry);
    m_identities.append(identity);
    indexAdd(identity);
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
        indexRemove(*it);
        m_rows.removeAt(*it);
        m_identities.removeAt(*it);
    }
}

void RecipientList::clear()
{
    m_rows.clear();
    m_identities.clear();
    m_numberCounts.clear();
}

void RecipientList::replace(int index, const RecipientEntry &entry)
{
    if (index < 0 || index >= m_rows.size())
        return;
    indexRemove(index);
    m_rows[index] = entry;
    m_identities[index] = numberIdentity(entry.Number);
    indexAdd(m_identities.at(index));
}

void RecipientList::replaceMessage(int index, const QString &message)
{
    if (index >= 0 && index < m_rows.size())
        m_rows[index].Message = message;
}

bool RecipientList::Check_Duplicate_Number(const QString &number) const
{
    return m_numberCounts.contains(numberIdentity(number));
}

bool RecipientList::containsNumberLinear(const QString &number) const
{
    const QString identity = numberIdentity(number);
    for (const QString &row : m_identities) {
        if (row == identity)
            return true;
    }
    return false;
}

void RecipientList::reserve(qsizetype count)
{
    m_rows.reserve(count);
    m_identities.reserve(count);
    m_numberCounts.reserve(count);
}

void RecipientList::reindex()
{
    m_numberCounts.clear();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_identities[i] = numberIdentity(m_rows.at(i).Number);
        indexAdd(m_identities.at(i));
    }
}
