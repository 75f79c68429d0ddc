/*
 * Takes a list from a window to a written file, stopping with false at an empty list, a cancelled
 * dialog or a failed write. Sent items and templates share one path that first asks for the
 * format; recipients skip that question and are always text. Both paths end in the same write
 * step, which receives the layout as a callback, so the content is built only once the target path
 * is settled.
 */
#include "ui/export/ListExport.h"

#include "core/Prompter.h"
#include "ui/core/FileChooser.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/ScopedPleaseWait.h"
#include "export/ExportFile.h"
#include "export/ExportLayouts.h"
#include "export/ExportState.h"
#include "export/ExportTexts.h"
#include "ui/export/Export_Option.h"
#include "ui/export/Open_Export_Log.h"
#include "recipients/RecipientEntry.h"
#include "recipients/RecipientTexts.h"

#include <QFileInfo>
#include <QWidget>

#include <functional>

namespace {

// The window's direct child of this type is reused, whatever its object name; searching direct
// children only keeps a nested window's dialog from being picked up. A new dialog belongs to
// window, which deletes it, so callers must not.
template<class Dialog>
Dialog *childDialog(QWidget *window)
{
    if (auto *dialog = window->findChild<Dialog *>(QString(), Qt::FindDirectChildrenOnly))
        return dialog;
    return new Dialog(window);
}

// True means the caller must stop. Focus moves only after the message call returns, and a null
// focusWhenEmpty leaves it alone.
bool refuseEmpty(bool empty, const char *message, QWidget *focusWhenEmpty)
{
    if (!empty)
        return false;
    Show_MessageBox(QString::fromLatin1(message));
    if (focusWhenEmpty)
        focusWhenEmpty->setFocus();
    return true;
}

void bringToFront(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

// From the chosen path on: extension, write under the please-wait panel, and
// the offer to open the file.
bool writeChosen(QWidget *window, const QString &chosen, const QString &extension,
                 const std::function<QByteArray()> &layout)
{
    const QString path = corvane::withExportExtension(chosen, extension);
    // The save panel asked about the name it showed; a file under the name
    // with the extension added has not been asked about yet.
    if (path != chosen && QFileInfo::exists(path)
        && !Show_YES_NO_MessageBox(QString::fromLatin1(corvane::texts::kReplaceQuestion).arg(QFileInfo(path).fileName())))
        return false;
    PleaseWait_Modeless panel(window);
    corvane::ScopedPleaseWait wait(panel);
    Export_File_Path = path;
    // layout() runs here, before the file is written and while the panel is up, so building the
    // content is covered by the wait too.
    const bool written = corvane::writeExportFile(path, layout());
    // Hidden before either outcome, so the panel does not stay up during the error message or the
    // offer to open the file.
    wait.hide();
    if (!written) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kFileAccessError));
        return false;
    }
    bringToFront(window);
    corvane::openExportDialog(window)->runOffer();
    return true;
}

template<class Record>
bool exportStoreList(QWidget *window, const QList<Record> &records, QWidget *focusWhenEmpty, const char *emptyText,
                     const QString &proposedBase,
                     QByteArray (*layout)(const QList<Record> &, corvane::ExportMode))
{
    if (refuseEmpty(records.isEmpty(), emptyText, focusWhenEmpty))
        return false;
    bringToFront(window);
    if (corvane::exportOptionDialog(window)->runChoice() != 1)
        return false;
    // The mode is read after runChoice() because OK has already put the radios back to text. With
    // HTML chosen it is 1, so sent items are proposed as "Sent Items.html" and laid out with
    // ExportMode::Html.
    const bool html = SENT_EXPORT_MODE == 1;
    const QString extension = QLatin1String(html ? "html" : "txt");
    const QString chosen = corvane::chooseFileToSave(window, proposedBase + QLatin1Char('.') + extension);
    if (chosen.isEmpty())
        return false;
    const corvane::ExportMode mode = html ? corvane::ExportMode::Html : corvane::ExportMode::Text;
    // The lambda refers to this function's locals and the caller's records, which is sound because
    // writeChosen calls it before returning and does not keep it.
    return writeChosen(window, chosen, extension, [&] { return layout(records, mode); });
}

} // namespace

Export_Option *corvane::exportOptionDialog(QWidget *window)
{
    return childDialog<Export_Option>(window);
}

Open_Export_Log *corvane::openExportDialog(QWidget *window)
{
    return childDialog<Open_Export_Log>(window);
}

// No format is asked for, so SENT_EXPORT_MODE is neither read nor changed here.
bool corvane::exportRecipientList(QWidget *window, const QList<RecipientEntry> &rows, QWidget *focusWhenEmpty)
{
    if (refuseEmpty(rows.isEmpty(), texts::kListEmpty, focusWhenEmpty))
        return false;
    const QString chosen = chooseFileToSave(window, QStringLiteral("Contact List.txt"));
    if (chosen.isEmpty())
        return false;
    return writeChosen(window, chosen, QStringLiteral("txt"), [&] { return recipientListExport(rows); });
}

bool corvane::exportSentItems(QWidget *window, const QList<SentExportRecord> &records, QWidget *focusWhenEmpty)
{
    return exportStoreList(window, records, focusWhenEmpty, texts::kSentItemsEmpty, QStringLiteral("Sent Items"),
                           &sentItemsExport);
}

bool corvane::exportTemplates(QWidget *window, const QList<TemplateExportRecord> &records, QWidget *focusWhenEmpty)
{
    return exportStoreList(window, records, focusWhenEmpty, texts::kTemplatesEmpty, QStringLiteral("Templates"),
                           &templatesExport);
}
