#pragma once
// The numbers of the list being created or edited in the exclusion wizard,
// and whether they hold changes not saved yet: every add, load, edit or
// removal makes one, and leaving the numbers asks before dropping it.

#include "stores/ExclusionListModel.h"
#include "stores/ExclusionNumberFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

class ExclusionNumberDraft
{
public:
    ExclusionNumberDraft();

    ExclusionListModel *model() { return &m_numbers; }
    const ExclusionListModel &numbers() const { return m_numbers; }
    bool hasChanges() const { return back_flag; }
    // The count label's text.
    QString countText() const;

    // New content, with nothing to save.
    void start(const QStringList &numbers = {});
    void forgetChanges() { back_flag = false; }

    // Skip_Duplicate_Number: the list holds number in any form.
    bool holds(const QString &number) const { return m_numbers.contains(number); }
    // Adds a typed number by the exclusion number rule: the refusal, or an
    // empty string once it is added.
    QString addTyped(const QString &typed);
    // Adds what the file at path holds; the result also tells what could not be read.
    ExclusionNumberFile addFromFile(const QString &path);
    // The number dialog's OK for row: a change even when the number stayed.
    void setEdited(int row, const QString &number);
    void remove(const QList<int> &rows);

private:
    ExclusionListModel m_numbers;
    bool back_flag = false;
};

} // namespace corvane
