#pragma once
// The exclusion numbers in force, gathered from the applied exclusion lists.
// Empty until those lists are read. Each line is shown in the stored form of
// the numbers it holds; the lookup goes by number identity (NumberRules.h)
// over every number the line can be read as, so "+44 20 7946 0000" stops
// "(020) 7946 0000" and a line "5551002 5551003" stops both.

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace corvane {

class ExclusionNumbers
{
public:
    // Trims the line and appends it when something is left; repeats are kept.
    // A line that is no number at all is matched by its exact text.
    void Create_Exclusion_List(const QString &number);
    // Appends a line of a list file when it can be read as a number at all;
    // false (nothing appended) otherwise.
    bool appendListLine(const QString &line);
    // True when the number, in any of its forms, is excluded (for a line of
    // several numbers: any of them).
    bool Check_Exclusion_Number(const QString &number) const;
    void clear();
    // Works the lookup out again (after the home region changed).
    void reindex();
    void reserve(qsizetype count)
    {
        m_numbers.reserve(count);
        m_index.reserve(count);
    }
    const QStringList &numbers() const { return m_numbers; }
    int size() const { return int(m_numbers.size()); }

    // What could not be used when the list was built, one line per applied
    // list (which list, and why). Empty when every applied list was used whole.
    void noteUnusableList(const QString &line) { m_unusable.append(line); }
    const QStringList &unusableLists() const { return m_unusable; }

private:

    QStringList m_numbers;
    QHash<QString, int> m_index;
    QStringList m_unusable;
};

// The main window's exclusion table: one column "Number", read-only. Change it
// only on the thread it lives on.
class ExclusionTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ExclusionTableModel(QObject *parent = nullptr);

    const ExclusionNumbers &list() const { return m_list; }

    void Create_Exclusion_List(const QString &number);
    void clear();
    // Replaces the whole list in one reset (a rebuild from the applied lists).
    void setList(const ExclusionNumbers &numbers);
    // Reads the lines again in the home region (after it changed).
    void reindex();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    ExclusionNumbers m_list;
};

} // namespace corvane
