#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/DeveloperLog.h"
#include "core/SharedState.h"
#include "recipients/LanguageTablesChoice.h"
#include "recipients/MessageLength.h"
#include "ui/recipients/Long_SMS_Dlg.h"
#include "ui/recipients/MessageView.h"

void CorvaneAppDelegate::connectComposerControls()
{
    connect(m_ui->_messageEdit, &QPlainTextEdit::textChanged, this, &CorvaneAppDelegate::textDidChange);
    connect(m_ui->_Unicode_SMS_Chk, &QCheckBox::toggled, this, &CorvaneAppDelegate::Unicode_Chk);
    for (const corvane::gsm::NationalLanguage language : corvane::gsm::nationalLanguages())
        m_ui->_Language_Tables_Combo->addItem(corvane::gsm::languageName(language));
    m_ui->_Language_Tables_Combo->setCurrentText(corvane::gsm::languageName(corvane::readLanguageTablesChoice()));
    connect(m_ui->_Language_Tables_Combo, &QComboBox::currentTextChanged, this,
            &CorvaneAppDelegate::languageTablesChanged);
}

corvane::gsm::NationalLanguage CorvaneAppDelegate::languageTables() const
{
    return corvane::gsm::languageNamed(m_ui->_Language_Tables_Combo->currentText())
        .value_or(corvane::gsm::NationalLanguage::None);
}

void CorvaneAppDelegate::languageTablesChanged()
{
    QString error;
    if (!corvane::writeLanguageTablesChoice(languageTables(), &error))
        Show_NSLog_Message(corvane::logFiles(), QtWarningMsg,
                           QStringLiteral("The language tables choice is not kept: %1").arg(error));
    textDidChange();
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
    const QString previous = m_ui->_Msg_char_count->text();
    m_ui->_Msg_char_count->setText(Long_SMS_Calculation(composerText(), previous, true));
    showCharacterChanges(composerText());
}

// Apart from the length label, whose text the long-message notice reads.
void CorvaneAppDelegate::showCharacterChanges(const QString &text)
{
    const QString notice =
        corvane::characterChangeText(text, m_ui->_Unicode_SMS_Chk->checkState() == Qt::Checked, languageTables());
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
    // The edit dialogs count here too, so they count with the chosen tables.
    const corvane::gsm::PartRules rules = partRules();
    const corvane::gsm::NationalLanguage language = languageTables();
    Long_SMS_Dlg *notice = Long_SMS_Dlg::defaultInstance();
    const QString label = corvane::lengthLabelText(message, rules, language);
    if (open_dlg && corvane::longSmsNoticeDue(message, rules, msg_char_value, language))
        notice->Open_Dialog(corvane::longSmsNoticeText(message, rules, language));
    else if (notice->isPending() && corvane::smsShownIn(label) > 1)
        notice->Open_Dialog(corvane::longSmsNoticeText(message, rules, language)); // typed on while it waits
    else if (notice->isPending())
        notice->cancelPending();
    return label;
}
