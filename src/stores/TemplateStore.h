#pragma once
// The template file as the send job sees it: one template per line, appended
// when a sent message is not a template yet.

#include <QString>

// True when a template in Templates_Path equals text exactly. The file is read
// anew on every call; an unreadable file holds no templates.
bool Check_Duplicate_Template(const QString &text);

namespace corvane {

// The message with its line feeds escaped, then "\n".
QString templateLine(const QString &message);

// The send job's append: the message cut to the longest message, nothing when
// it is blank once trimmed or already a template. True when a line was added.
bool appendTemplateIfNew(const QString &message);

} // namespace corvane
