/*
 * Asks for a PIN in a modal dialog and gives it to the caller as an optional string. The validator
 * limits what can be typed, updateOk decides when OK may be pressed, and takePin moves the text
 * out of the field.
 */
#include "ui/sending/SimPinDialog.h"

#include "ui_SimPinDialog.h"

#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"

#include <QPushButton>
#include <QRegularExpressionValidator>

namespace corvane {

SimPinDialog::SimPinDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::SimPinDialog)
{
    m_ui->setupUi(this);
    applyApplicationBackground(this);
    // The pattern also accepts fewer than 4 digits, since a PIN is typed digit by digit; the lower
    // limit is left to updateOk.
    m_ui->_pinEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), m_ui->_pinEdit));
    connect(m_ui->_pinEdit, &QLineEdit::textChanged, this, &SimPinDialog::updateOk);
    connect(m_ui->_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The standard buttons come without letters of their own.
    m_ui->_buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    m_ui->_buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    setTriesLeft(-1);
    updateOk();
    m_ui->_pinEdit->setFocus();
}

SimPinDialog::~SimPinDialog()
{
    // Covers Cancel, where takePin is not called. Clearing a filled field emits textChanged and so
    // runs updateOk, which needs m_ui still alive.
    m_ui->_pinEdit->clear();
    delete m_ui;
}

void SimPinDialog::setTriesLeft(int triesLeft)
{
    // With -1 the label is hidden; 0 still shows it.
    m_ui->_Tries_Label->setVisible(triesLeft >= 0);
    m_ui->_Tries_Label->setText(
        triesLeft == 1 ? tr("One try is left: a wrong PIN now locks the SIM card, which then asks for its PUK.")
                       : tr("%1 tries are left.").arg(triesLeft));
}

QString SimPinDialog::takePin()
{
    const QString pin = m_ui->_pinEdit->text();
    m_ui->_pinEdit->clear();
    return pin;
}

void SimPinDialog::updateOk()
{
    m_ui->_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_ui->_pinEdit->text().size() >= 4);
}

std::optional<QString> askForSimPin(QWidget *parent, int triesLeft)
{
    SimPinDialog dialog(parent);
    dialog.setTriesLeft(triesLeft);
    if (runModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.takePin();
}

} // namespace corvane
