#pragma once
// What every field that takes a phone number shares.

class QLineEdit;

namespace corvane {

// Cuts the field's text to what a number field may hold (limitNumberField of
// NumberRules.h); the cursor stays where it was, or at the new end.
void limitNumberField(QLineEdit *field);

} // namespace corvane
