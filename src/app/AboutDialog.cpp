#include "app/AboutDialog.h"

#include "ui_AboutDialog.h"

#include "ui/core/Appearance.h"


corvane::AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::AboutDialog)
{
    m_ui->setupUi(this);
    m_ui->_version_label->setText(QStringLiteral("Version " CORVANE_VERSION));
    connect(m_ui->_ok_btn, &QPushButton::clicked, this, &QDialog::accept);
    applyApplicationBackground(this);
}

corvane::AboutDialog::~AboutDialog()
{
    delete m_ui;
}
