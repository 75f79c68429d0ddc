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

// After an edit took the view's text past 1600 units: the excess is taken
// from what was just typed or pasted (which leaves the cursor after it),
// inside the same undo step, so the text already there stays. A character of
// two code units goes whole. No change signal. False when nothing was over.
bool cutInsertionToLimit(QPlainTextEdit *view);

// textDidChange of a dialog: cuts what was inserted past 1600 units
// (cutInsertionToLimit), then sets the label through lengthLabel (notice
// allowed).
void followMessageLength(QPlainTextEdit *view, QLabel *countLabel, const LengthLabel &lengthLabel);

// Sets up a message view as a field of a form: Tab moves on.
void prepareMessageView(QPlainTextEdit *view);

} // namespace corvane
