/*
 * Runs a small modal choice between two export formats and leaves the answer in the shared
 * SENT_EXPORT_MODE, 0 for text and 1 for HTML. Each run starts from text, a radio click updates
 * the mode at once, and OK or Cancel closes the dialog with result 1 or 0.
 */
#include "ui/export/Export_Option.h"

#include "ui_Export_Option.h"

#include "ui/core/Appearance.h"
#include "ui/core/ModalRun.h"
#include "export/ExportState.h"

Export_Option::Export_Option(QWidget *parent) : QDialog(parent), m_ui(new Ui::Export_Option)
{
    m_ui->setupUi(this);
    connect(m_ui->_export_in_txt, &QRadioButton::clicked, this, &Export_Option::Export_In_Text_RD);
    connect(m_ui->_export_in_html, &QRadioButton::clicked, this, &Export_Option::Export_In_Html_RD);
    connect(m_ui->_ok_btn, &QPushButton::clicked, this, &Export_Option::OKPressed);
    connect(m_ui->_cancel_btn, &QPushButton::clicked, this, &Export_Option::CancelPressed);
    awakeFromNib();
}

Export_Option::~Export_Option()
{
    delete m_ui;
}

void Export_Option::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

int Export_Option::runChoice()
{
    SENT_EXPORT_MODE = 0;
    resetRadios();
    return corvane::runModal(this);
}

bool Export_Option::textChosen() const
{
    return m_ui->_export_in_txt->isChecked();
}

// Setting the radios from code does not emit clicked, so this never runs the slots above or
// changes SENT_EXPORT_MODE.
void Export_Option::resetRadios()
{
    m_ui->_export_in_txt->setChecked(true);
    m_ui->_export_in_html->setChecked(false);
}

void Export_Option::Export_In_Text_RD()
{
    SENT_EXPORT_MODE = 0;
    resetRadios();
}

void Export_Option::Export_In_Html_RD()
{
    SENT_EXPORT_MODE = 1;
    m_ui->_export_in_txt->setChecked(false);
    m_ui->_export_in_html->setChecked(true);
}

// Only the radios go back to text; after picking HTML the mode stays 1, so callers must read
// SENT_EXPORT_MODE, not textChosen().
void Export_Option::OKPressed()
{
    resetRadios();
    done(1);
}

void Export_Option::CancelPressed()
{
    SENT_EXPORT_MODE = 0;
    resetRadios();
    done(0);
}

void Export_Option::reject()
{
    // Escape and the close box cancel like the button.
    CancelPressed();
}
