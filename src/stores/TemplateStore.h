#pragma once
// The template file: one template per line, appended by the send job when a
// sent message is not a template yet, read and rewritten by the templates
// window.

#include "stores/StoreFile.h"

#include <QList>
#include <QString>

// True when a template in Templates_Path equals text exactly. The send job
// asks once per message, so this looks the text up in an index of the file's
// readable lines, made again only when the file has changed since.
bool Check_Duplicate_Template(const QString &text);

namespace corvane {

// The message with its line feeds escaped, then "\n".
QString templateLine(const QString &message);

// The send job's append: the message cut to the longest message, nothing when
// it is blank once trimmed or already a template. True when a line was added;
// false with *error set when the file could not be written.
bool appendTemplateIfNew(const QString &message, QString *error = nullptr);

// One template as the window holds it.
struct TemplateRecord
{
    QString Message;          // line feeds restored, trimmed, at most 1600 units
    QString loaded;           // Message as it was loaded (empty for a new one)
    QList<QByteArray> lines;  // the stored lines it was read from (none for a new one)

    bool changed() const { return lines.isEmpty() || Message != loaded; }
};

struct TemplatesFile
{
    bool ok = true;
    QString error;
    int unreadableLines = 0;
    QList<TemplateRecord> records;
};

// Reads the file as the window loads it: a line equal to an earlier one (before
// trimming) adds no template but belongs to the template it repeats.
TemplatesFile readTemplates(const QString &path);

// Brings the file as it stands now in line with the window's edits: the lines
// of removed templates go, an edited template's first line is written anew
// (its repeats go), new templates are appended. Every other line is kept byte
// for byte, lines that could not be read and lines appended meanwhile too.
bool writeTemplateChanges(const QString &path, const QList<TemplateRecord> &removed,
                          const QList<TemplateRecord> &current, QString *error = nullptr);

} // namespace corvane
