#pragma once
// Runs a dialog as a window-modal sheet over its parent window.

class QDialog;

namespace corvane {

// Returns the run's result code (1 for OK or Yes, 0 for the second choice,
// anything else for a third); the dialog is hidden afterwards.
int runModal(QDialog *dialog);

} // namespace corvane
