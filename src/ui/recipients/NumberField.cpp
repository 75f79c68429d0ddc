/*
 * Writes the limited text back only when it differs, and restores the cursor, which setText moves
 * to the end.
 */
#include "ui/recipients/NumberField.h"

#include "recipients/NumberRules.h"

#include <QLineEdit>

#include <algorithm>

void corvane::limitNumberField(QLineEdit *field)
{
    const QString limited = limitNumberField(field->text());
    if (limited == field->text())
        return;
    const int cursor = std::min(field->cursorPosition(), int(limited.size()));
    field->setText(limited);
    field->setCursorPosition(cursor);
}
