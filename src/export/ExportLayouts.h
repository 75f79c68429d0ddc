#pragma once
// The export layouts: the recipient list as UTF-8 text; the sent items and
// the templates as text or HTML, each piece (the header, then every record,
// then for HTML the closing tags) in UTF-16 little-endian behind a byte-order
// mark of its own.

#include "export/ExportRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct RecipientEntry;

namespace corvane {

enum class ExportMode { Text = 0, Html = 1 };

// The separator line of the text layouts: 76 "=".
QString exportSeparator();

// Header and one line per row holding its number; messages are left out.
QByteArray recipientListExport(const QList<RecipientEntry> &rows);

QByteArray sentItemsExport(const QList<SentExportRecord> &records, ExportMode mode);
QByteArray templatesExport(const QList<TemplateExportRecord> &records, ExportMode mode);

// A field made safe for the page: "&", "<" and ">" escaped.
QString htmlEscaped(const QString &text);
// A message for the page: escaped, then every "\n" as "<br>" and every space as "&nbsp;".
QString htmlMessage(const QString &text);

// path with "." and extension appended unless its suffix, lower-cased, is
// extension already (list -> list.txt, list.TXT stays, list.csv -> list.csv.txt).
QString withExportExtension(const QString &path, const QString &extension);

} // namespace corvane
