#include "recipients/ui/MessageView.h"

#include "recipients/MessageLength.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

QString corvane::cutMessageText(const QPlainTextEdit *view)
{
    return cutToMessageLimit(view->toPlainText());
}

void corvane::followMessageLength(QPlainTextEdit *view, QLabel *countLabel, const LengthLabel &lengthLabel)
{
    QString text = view->toPlainText();
    if (text.size() > kMaxMessageLength) {
        text = cutToMessageLimit(text);
        {
            // The cut must not come back here as a second edit.
            const QSignalBlocker blocker(view);
            view->setPlainText(text);
        }
        view->moveCursor(QTextCursor::End);
    }
    const int count = int(text.size());
    const QString previous = countLabel->text();
    countLabel->setText(QStringLiteral("%1 Characters").arg(count));
    if (lengthLabel)
        countLabel->setText(lengthLabel(text, previous, true));
}

void corvane::prepareMessageView(QPlainTextEdit *view)
{
    view->setTabChangesFocus(true);
}
