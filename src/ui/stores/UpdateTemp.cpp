#include "ui/stores/UpdateTemp.h"

#include "ui_UpdateTemp.h"

#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "recipients/MessageLength.h"

#include <QSignalBlocker>
#include <QTextCursor>

#include <utility>

UpdateTemp::UpdateTemp(QWidget *parent) : QDialog(parent), m_ui(new Ui::UpdateTemp)
{
    m_ui->setupUi(this);
    corvane::applyApplicationBackground(this);
    connect(m_ui->_OK_Btn, &QPushButton::clicked, this, &UpdateTemp::OKPressed);
    connect(m_ui->_Cancel_Btn, &QPushButton::clicked, this, &UpdateTemp::CancelPressed);
    connect(m_ui->m_templ_msg_str, &QPlainTextEdit::textChanged, this, &UpdateTemp::textDidChange);
}

UpdateTemp::~UpdateTemp()
{
    delete m_ui;
}

void UpdateTemp::setDuplicateCheck(std::function<bool(const QString &)> isDuplicate)
{
    m_isDuplicate = std::move(isDuplicate);
}

std::optional<QString> UpdateTemp::addTemplate()
{
    m_updating = false;
    return run(QStringLiteral("Add Templates"));
}

std::optional<QString> UpdateTemp::editTemplate(const QString &text)
{
    m_updating = true;
    {
        const QSignalBlocker blocker(m_ui->m_templ_msg_str);
        m_ui->m_templ_msg_str->setPlainText(text);
    }
    m_ui->m_s_temp_str->setText(text);
    showLength(text);
    return run(QStringLiteral("Update Templates"));
}

std::optional<QString> UpdateTemp::run(const QString &title)
{
    m_answer.reset();
    setWindowTitle(title);
    corvane::runModal(this);
    return std::exchange(m_answer, std::nullopt);
}

QPlainTextEdit *UpdateTemp::m_templ_msg_str() const
{
    return m_ui->m_templ_msg_str;
}

QLineEdit *UpdateTemp::m_s_temp_str() const
{
    return m_ui->m_s_temp_str;
}

QLabel *UpdateTemp::m_st_msg_cnt() const
{
    return m_ui->m_st_msg_cnt;
}

void UpdateTemp::setLengthLabel(std::function<QString(const QString &)> lengthLabel)
{
    m_lengthLabel = std::move(lengthLabel);
}

void UpdateTemp::showLength(const QString &text)
{
    m_ui->m_st_msg_cnt->setText(m_lengthLabel ? m_lengthLabel(text) : QStringLiteral("%1 Characters").arg(text.size()));
}

void UpdateTemp::textDidChange()
{
    QString text = m_ui->m_templ_msg_str->toPlainText();
    if (text.size() > corvane::kMaxMessageLength) {
        text = corvane::cutToMessageLimit(text);
        const QSignalBlocker blocker(m_ui->m_templ_msg_str);
        m_ui->m_templ_msg_str->setPlainText(text);
        m_ui->m_templ_msg_str->moveCursor(QTextCursor::End);
    }
    showLength(text);
}

void UpdateTemp::OKPressed()
{
    const QString full = m_ui->m_templ_msg_str->toPlainText();
    const QString text = corvane::cutToMessageLimit(full);
    const QString t = Trim_Str(text);
    const auto refuse = [this](const QString &message) {
        Show_MessageBox(message);
        m_ui->m_templ_msg_str->setFocus();
    };
    if (t.isEmpty())
        return refuse(QStringLiteral("Please type template message."));
    const QString exists = QStringLiteral("Entered template already exists.");
    // Left as it was, an edited template is not a duplicate of itself.
    if (isDuplicate(t) && !(m_updating && m_ui->m_s_temp_str->text() == full))
        return refuse(exists);
    m_answer = t;
    emptyControls();
    done(1);
}

void UpdateTemp::CancelPressed()
{
    emptyControls();
    done(0);
}

void UpdateTemp::emptyControls()
{
    m_updating = false;
    {
        const QSignalBlocker blocker(m_ui->m_templ_msg_str);
        m_ui->m_templ_msg_str->clear();
    }
    m_ui->m_s_temp_str->clear();
    m_ui->m_st_msg_cnt->setText(QStringLiteral("0 Characters"));
}
