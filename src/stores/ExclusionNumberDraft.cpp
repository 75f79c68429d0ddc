#include "stores/ExclusionNumberDraft.h"

#include "recipients/RecipientTexts.h"
#include "stores/ExclusionRules.h"

namespace corvane {

ExclusionNumberDraft::ExclusionNumberDraft() : m_numbers(QStringLiteral("Exclusion_Num_List"))
{
}

QString ExclusionNumberDraft::countText() const
{
    return QString::fromUtf8(texts::kTotalNumbers).arg(m_numbers.count());
}

void ExclusionNumberDraft::start(const QStringList &numbers)
{
    m_numbers.setItems(numbers);
    back_flag = false;
}

QString ExclusionNumberDraft::addTyped(const QString &typed)
{
    QString number;
    const QString refusal =
        exclusionNumberRefusal(typed, [this](const QString &n) { return holds(n); }, &number);
    if (!refusal.isEmpty())
        return refusal;
    back_flag = true;
    m_numbers.append(number);
    return {};
}

ExclusionNumberFile ExclusionNumberDraft::addFromFile(const QString &path)
{
    // Only a regular file is read: a FIFO must not hang the window.
    ExclusionNumberFile file = readExclusionNumberFile(path, [this](const QString &n) { return holds(n); });
    if (!file.numbers.isEmpty()) {
        back_flag = true;
        m_numbers.appendAll(file.numbers);
    }
    return file;
}

void ExclusionNumberDraft::setEdited(int row, const QString &number)
{
    if (m_numbers.at(row) != number)
        m_numbers.replace(row, number);
    back_flag = true;
}

void ExclusionNumberDraft::remove(const QList<int> &rows)
{
    m_numbers.removeRowsAt(rows);
    back_flag = true;
}

} // namespace corvane
