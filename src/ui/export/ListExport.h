#pragma once
// The export runs of the windows that show a list: the empty-list message,
// the option dialog (sent items and templates), the save panel, the write
// under the please-wait panel and the offer to open the file. Each window's
// two dialogs are made once, as its children, on first use.

#include "export/ExportRecords.h"

#include <QList>

class QWidget;
class Export_Option;
class Open_Export_Log;
struct RecipientEntry;

namespace corvane {

// The option dialog and the open-after-export dialog of window.
Export_Option *exportOptionDialog(QWidget *window);
Open_Export_Log *openExportDialog(QWidget *window);

// Each returns true when a file was written. focusWhenEmpty (may be null)
// gets the keyboard focus after the empty-list message.
bool exportRecipientList(QWidget *window, const QList<RecipientEntry> &rows, QWidget *focusWhenEmpty);
bool exportSentItems(QWidget *window, const QList<SentExportRecord> &records, QWidget *focusWhenEmpty);
bool exportTemplates(QWidget *window, const QList<TemplateExportRecord> &records, QWidget *focusWhenEmpty);

} // namespace corvane
