#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/SharedState.h"
#include "recipients/MessageLength.h"
#include "recipients/ui/Long_SMS_Dlg.h"

#include <QSignalBlocker>
#include <QTextCursor>

void CorvaneAppDelegate::connectComposerControls()
{
    connect(m_ui->_messageEdit, &QPlainTextEdit::textChanged, this, &CorvaneAppDelegate::textDidChange);
    connect(m_ui->_Unicode_SMS_Chk, &QCheckBox::toggled, this, &CorvaneAppDelegate::Unicode_Chk);
}

QString CorvaneAppDelegate::composerText() const
{
    return m_ui->_messageEdit->toPlainText();
}

void CorvaneAppDelegate::textDidChange()
{
    QString text = composerText();
    int n = int(text.size());
    if (n > corvane::kMaxMessageLength) {
        text = corvane::cutToMessageLimit(text);
        Message_IS = text;
        {
            // The cut must not come back here as a second edit.
            const QSignalBlocker blocker(m_ui->_messageEdit);
            m_ui->_messageEdit->setPlainText(text);
        }
        m_ui->_messageEdit->moveCursor(QTextCursor::End);
        n = int(text.size());
    }
    const QString previous = m_ui->_Msg_char_count->text();
    // The plain count shows while the notice is up.
    m_ui->_Msg_char_count->setText(QStringLiteral("%1 Characters").arg(n));
    m_ui->_Msg_char_count->setText(Long_SMS_Calculation(n, previous, true));
    showCharacterChanges(text);
}

// Apart from the length label, whose text the long-message notice reads.
void CorvaneAppDelegate::showCharacterChanges(const QString &text)
{
    const QString notice =
        corvane::characterChangeText(text, m_ui->_Unicode_SMS_Chk->checkState() == Qt::Checked);
    m_ui->_Msg_changes_label->setText(notice);
    m_ui->_Msg_changes_label->setVisible(!notice.isEmpty());
}

void CorvaneAppDelegate::Unicode_Chk()
{
    textDidChange();
}

QString CorvaneAppDelegate::Long_SMS_Calculation(int count, const QString &msg_char_value, bool open_dlg)
{
    const bool unicode = m_ui->_Unicode_SMS_Chk->checkState() == Qt::Checked;
    if (open_dlg && corvane::longSmsNoticeDue(count, unicode, msg_char_value))
        Long_SMS_Dlg::defaultInstance()->Open_Dialog(unicode);
    return corvane::lengthLabelText(count, unicode);
}
