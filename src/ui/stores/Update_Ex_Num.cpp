#include "ui/stores/Update_Ex_Num.h"

#include "ui_Update_Ex_Num.h"

#include "core/Prompter.h"
#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "ui/recipients/NumberField.h"
#include "stores/ExclusionRules.h"

#include <utility>

Update_Ex_Num::Update_Ex_Num(QWidget *parent) : QDialog(parent), m_ui(new Ui::Update_Ex_Num)
{
    m_ui->setupUi(this);
    corvane::applyApplicationBackground(this);
    connect(m_ui->m_ok_btn, &QPushButton::clicked, this, &Update_Ex_Num::OKPressed);
    connect(m_ui->m_cancel_btn, &QPushButton::clicked, this, &Update_Ex_Num::CancelPressed);
    connect(m_ui->m_ex_num_str, &QLineEdit::textChanged, this,
            [this] { controlTextDidChange(m_ui->m_ex_num_str); });
}

Update_Ex_Num::~Update_Ex_Num()
{
    delete m_ui;
}

void Update_Ex_Num::setDuplicateCheck(std::function<bool(const QString &)> isDuplicate)
{
    m_isDuplicate = std::move(isDuplicate);
}

std::optional<QString> Update_Ex_Num::editNumber(const QString &number)
{
    m_answer.reset();
    m_ui->m_ex_num_str->setText(number);
    m_ui->m_s_number->setText(number);
    corvane::runModal(this);
    return std::exchange(m_answer, std::nullopt);
}

QString Update_Ex_Num::numberText() const
{
    return m_ui->m_ex_num_str->text();
}

void Update_Ex_Num::clearFields()
{
    m_ui->m_ex_num_str->clear();
    m_ui->m_s_number->clear();
}

void Update_Ex_Num::OKPressed()
{
    if (m_ui->m_ex_num_str->text() == m_ui->m_s_number->text()) {
        m_answer = m_ui->m_s_number->text();
        clearFields();
        done(1);
        return;
    }
    QString number;
    const QString refusal = corvane::exclusionNumberRefusal(
        m_ui->m_ex_num_str->text(), [this](const QString &n) { return m_isDuplicate && m_isDuplicate(n); }, &number);
    if (!refusal.isEmpty()) {
        Show_MessageBox(refusal);
        m_ui->m_ex_num_str->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_answer = number;
    clearFields();
    done(1);
}

void Update_Ex_Num::CancelPressed()
{
    clearFields();
    done(0);
}

void Update_Ex_Num::controlTextDidChange(QObject *control)
{
    if (control == m_ui->m_ex_num_str)
        corvane::limitNumberField(m_ui->m_ex_num_str);
}
