#pragma once
// What the dialogs' message views share: the 1600-unit cut while typing and
// the count label, with the long-message notice from the main window's
// length rules.

#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace corvane {

// The main window's Long_SMS_Calculation: the label text for a message,
// given the label's previous text; open_dlg lets it show the long-message
// notice.
using LengthLabel = std::function<QString(const QString &message, const QString &msg_char_value, bool open_dlg)>;

// The view's text, cut to 1600 units.
QString cutMessageText(const QPlainTextEdit *view);

// textDidChange of a dialog: cuts the view's text to 1600 units in place when
// longer, then sets the label through lengthLabel (notice allowed).
void followMessageLength(QPlainTextEdit *view, QLabel *countLabel, const LengthLabel &lengthLabel);

// Sets up a message view as a field of a form: Tab moves on.
void prepareMessageView(QPlainTextEdit *view);

} // namespace corvane
