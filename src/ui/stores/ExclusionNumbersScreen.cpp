/*
 * Works on one draft of numbers, which the table shows directly through its model. Typing,
 * loading, editing and removing all change the draft, and the store is only read here, when a list
 * is opened. The count label does not follow the model by itself, so Update_Exclusion_Num_Count
 * has to run after each step that can change the number of rows.
 */
#include "ui/stores/ExclusionNumbersScreen.h"

#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/FileChooser.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/TableSelection.h"
#include "ui/recipients/NumberField.h"
#include "stores/ExclusionStore.h"
#include "stores/ExclusionTexts.h"
#include "ui/stores/ExclusionTables.h"
#include "ui/stores/Update_Ex_Num.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace corvane {

namespace {

constexpr RowChoiceTexts kNumberChoice{texts::kExNumbersEmpty, texts::kSelectExNumber};

} // namespace

ExclusionNumbersScreen::ExclusionNumbersScreen(const Controls &controls, QWidget *window)
    : QObject(window), m_controls(controls), m_window(window), m_updateDialog(new Update_Ex_Num(window)),
      plz_wait_Window(new PleaseWait_Modeless(window))
{
    m_controls.table->setModel(m_draft.model());
    // The check asks the live draft, so numbers added but not yet saved count as duplicates too.
    m_updateDialog->setDuplicateCheck([this](const QString &number) { return m_draft.holds(number); });
}

void ExclusionNumbersScreen::Update_Exclusion_Num_Count()
{
    m_controls.count->setText(m_draft.countText());
}

void ExclusionNumbersScreen::start()
{
    m_draft.start();
    Update_Exclusion_Num_Count();
}

void ExclusionNumbersScreen::openList(const QString &name)
{
    // Nothing may return between showing and hiding the panel, or it would stay up.
    plz_wait_Window->Show_Create_Modeless();
    m_draft.start(readExclusionList(name).numbers);
    Update_Exclusion_Num_Count();
    plz_wait_Window->Hide_Destroy_Modeless();
}

void ExclusionNumbersScreen::addTypedNumber()
{
    // An empty refusal means the number was added. When refused, the text stays in the field to be
    // corrected; when added, the field is emptied and keeps the focus for the next number.
    const QString refusal = m_draft.addTyped(m_controls.numberField->text());
    if (!refusal.isEmpty()) {
        Show_MessageBox(refusal);
        m_controls.numberField->setFocus(Qt::OtherFocusReason);
        return;
    }
    Update_Exclusion_Num_Count();
    m_controls.numberField->clear();
    m_controls.numberField->setFocus(Qt::OtherFocusReason);
}

void ExclusionNumbersScreen::browseForFile()
{
    // Cleared before the chooser opens, so cancelling leaves no earlier path behind for Load.
    m_controls.fileField->clear();
    const QString path = chooseFileToOpen(m_window);
    if (!path.isEmpty())
        m_controls.fileField->setText(path);
}

void ExclusionNumbersScreen::loadFile()
{
    const QString path = m_controls.fileField->text();
    // The path can also be typed by hand, so it is checked here and not only in the chooser.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return showRefusal(texts::kSelectValidFile, m_controls.fileField);
    plz_wait_Window->Show_Create_Modeless();
    const ExclusionNumberFile file = m_draft.addFromFile(path);
    Update_Exclusion_Num_Count();
    // The panel is taken down before the note's message box opens.
    plz_wait_Window->Hide_Destroy_Modeless();
    if (const QString note = exclusionNumberFileNote(file, path); !note.isEmpty())
        Show_MessageBox(note);
}

void ExclusionNumbersScreen::updateChosenNumber()
{
    // Only checks the choice and tells the user what is wrong with it; OnGetSelected reads the
    // selection again and does the edit.
    if (!usableRows(m_controls.table, m_draft.numbers(), kNumberChoice, true).isEmpty())
        OnGetSelected();
}

void ExclusionNumbersScreen::OnGetSelected()
{
    const QList<int> rows = selectedRows(m_controls.table);
    // Silent, unlike updateChosenNumber: with no row selected nothing happens.
    if (m_draft.numbers().count() == 0 || rows.isEmpty())
        return;
    const int row = rows.first();
    const std::optional<QString> edited = m_updateDialog->editNumber(Trim_Str(m_draft.numbers().at(row)));
    // No value means nothing to change. An edit replaces a row in place, so the count is not
    // refreshed.
    if (edited)
        m_draft.setEdited(row, *edited);
}

void ExclusionNumbersScreen::removeChosenNumbers()
{
    const QList<int> rows = usableRows(m_controls.table, m_draft.numbers(), kNumberChoice, false);
    if (rows.isEmpty())
        return;
    plz_wait_Window->Show_Create_Modeless();
    m_draft.remove(rows);
    selectFirstRow(m_controls.table);
    Update_Exclusion_Num_Count();
    m_controls.table->setFocus(Qt::OtherFocusReason);
    plz_wait_Window->Hide_Destroy_Modeless();
}

void ExclusionNumbersScreen::limitNumberField()
{
    // The qualifier picks the free function; the plain name would find this method.
    corvane::limitNumberField(m_controls.numberField);
}

} // namespace corvane
