#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/DeveloperLog.h"
#include "core/SharedState.h"
#include "recipients/LanguageTablesChoice.h"
#include "recipients/MessageLength.h"
#include "recipients/ui/Long_SMS_Dlg.h"

#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace {

// The units [start, end) that take text past the cap, cut from the end of the
// insertion that ended at insertedEnd. A character of two code units goes whole.
std::pair<int, int> excessOfInsertion(const QString &text, int insertedEnd)
{
    const int excess = int(text.size()) - corvane::kMaxMessageLength;
    int end = std::clamp(insertedEnd, 0, int(text.size()));
    if (end < excess)
        end = int(text.size()); // more over the cap than was inserted: the end goes
    int start = end - excess;
    if (start > 0 && text.at(start - 1).isHighSurrogate() && text.at(start).isLowSurrogate())
        --start;
    return {start, end};
}

} // namespace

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
    const QString text = composerText();
    int n = int(text.size());
    if (n > corvane::kMaxMessageLength) {
        // The excess is taken from what was just typed or pasted, inside the
        // same undo step: the text already there and the undo history stay.
        // Typing and pasting leave the cursor right after what they inserted.
        const auto [start, end] = excessOfInsertion(text, m_ui->_messageEdit->textCursor().position());
        {
            // The cut must not come back here as a second edit.
            const QSignalBlocker blocker(m_ui->_messageEdit);
            QTextCursor cursor(m_ui->_messageEdit->document());
            cursor.joinPreviousEditBlock();
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.endEditBlock();
        }
        Message_IS = composerText();
        n = int(Message_IS.size());
    }
    const QString previous = m_ui->_Msg_char_count->text();
    // The plain count shows while the notice is up.
    m_ui->_Msg_char_count->setText(QStringLiteral("%1 Characters").arg(n));
    m_ui->_Msg_char_count->setText(Long_SMS_Calculation(composerText(), previous, true));
    // A message that needs the chosen tables shows its SMS both ways.
    const QString tablesLabel = corvane::tablesLengthLabelText(composerText(), languageTables(), partRules());
    if (!tablesLabel.isEmpty())
        m_ui->_Msg_char_count->setText(tablesLabel);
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
    const corvane::gsm::PartRules rules = partRules();
    if (open_dlg && corvane::longSmsNoticeDue(message, rules, msg_char_value))
        Long_SMS_Dlg::defaultInstance()->Open_Dialog(corvane::longSmsNoticeText(message, rules));
    return corvane::lengthLabelText(message, rules);
}
