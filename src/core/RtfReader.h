#pragma once
// A small RTF reader that yields a document's plain text, one line per
// paragraph. It knows groups, control words and symbols, \par and \line,
// \'hh in the document's code page (\ansicpg, 1252 by default), \uN with its
// \ucN fallback skipping, and drops the destinations that carry no body text
// (font and colour tables, style sheet, info, pictures, \* groups).

#include <QByteArray>
#include <QString>

namespace corvane {

// Line ends in the result are "\n". Content that does not begin as an RTF
// document ("{\rtf") gives no text.
QString rtfToPlainText(const QByteArray &rtf);

} // namespace corvane
