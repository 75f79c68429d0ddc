/*
 * Keeps a message view within the length cap and its count label in step with the text.
 * followMessageLength cuts first and counts afterwards, so the label describes the text that
 * remains.
 */
#include "ui/recipients/MessageView.h"

#include "recipients/MessageLength.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

QString corvane::cutMessageText(const QPlainTextEdit *view)
{
    return cutToMessageLimit(view->toPlainText());
}

bool corvane::cutInsertionToLimit(QPlainTextEdit *view)
{
    const QString text = view->toPlainText();
    const int excess = int(text.size()) - kMaxMessageLength;
    if (excess <= 0)
        return false;
    int end = std::clamp(view->textCursor().position(), 0, int(text.size()));
    // With 1605 units, a cap of 1600 and the cursor at 50, units 45 to 49 go. With the cursor at 3
    // there are not five units before it, so the last five go instead.
    if (end < excess)
        end = int(text.size()); // more over the cap than was inserted: the end goes
    int start = end - excess;
    // A start between the halves of a surrogate pair moves back one, so the text may end one unit
    // under the cap.
    if (start > 0 && text.at(start - 1).isHighSurrogate() && text.at(start).isLowSurrogate())
        --start;
    // The cut must not come back to the caller as a second edit.
    const QSignalBlocker blocker(view);
    QTextCursor cursor(view->document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    return true;
}

void corvane::followMessageLength(QPlainTextEdit *view, QLabel *countLabel, const LengthLabel &lengthLabel)
{
    cutInsertionToLimit(view);
    const QString text = view->toPlainText();
    const int count = int(text.size());
    // Read before the plain count overwrites it, since lengthLabel needs the earlier label text.
    const QString previous = countLabel->text();
    countLabel->setText(QStringLiteral("%1 Characters").arg(count));
    if (lengthLabel)
        countLabel->setText(lengthLabel(text, previous, true));
}

void corvane::prepareMessageView(QPlainTextEdit *view)
{
    view->setTabChangesFocus(true);
}
