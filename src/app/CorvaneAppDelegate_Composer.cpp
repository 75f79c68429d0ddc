#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "recipients/MessageLength.h"
#include "recipients/ui/Long_SMS_Dlg.h"
#include "recipients/ui/MessageView.h"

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
    // Typing, pasting and a template all come here, so the 1600 cut, the
    // label and the notice happen once for each edit.
    if (corvane::cutInsertionToLimit(m_ui->_messageEdit))
        Message_IS = composerText();
    const QString text = composerText();
    const QString previous = m_ui->_Msg_char_count->text();
    m_ui->_Msg_char_count->setText(Long_SMS_Calculation(text, previous, true));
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

corvane::gsm::PartRules CorvaneAppDelegate::partRules() const
{
    corvane::gsm::PartRules rules;
    rules.unicode = m_ui->_Unicode_SMS_Chk->checkState() == Qt::Checked;
    return rules;
}

QString CorvaneAppDelegate::Long_SMS_Calculation(const QString &message, const QString &msg_char_value,
                                                 bool open_dlg)
{
    const corvane::gsm::PartRules rules = partRules();
    Long_SMS_Dlg *notice = Long_SMS_Dlg::defaultInstance();
    const QString label = corvane::lengthLabelText(message, rules);
    if (open_dlg && corvane::longSmsNoticeDue(message, rules, msg_char_value))
        notice->Open_Dialog(corvane::longSmsNoticeText(message, rules));
    else if (notice->isPending() && Find_Str(label, QStringLiteral("SMS")))
        notice->Open_Dialog(corvane::longSmsNoticeText(message, rules)); // typed on while it waits
    else if (notice->isPending())
        notice->cancelPending();
    return label;
}
