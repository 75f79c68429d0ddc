/*
 * Maps three buttons to three result codes, so that whoever runs the dialog modally can act on the
 * answer; no numbers are loaded or removed here.
 */
#include "ui/recipients/Load_Num_Info.h"

#include "ui_Load_Num_Info.h"

#include "ui/core/Appearance.h"

Load_Num_Info::Load_Num_Info(QWidget *parent) : QDialog(parent), m_ui(new Ui::Load_Num_Info)
{
    m_ui->setupUi(this);
    connect(m_ui->_Yes_Btn, &QPushButton::clicked, this, &Load_Num_Info::YESPressed);
    connect(m_ui->_No_Btn, &QPushButton::clicked, this, &Load_Num_Info::NOPressed);
    connect(m_ui->_Cancel_Btn, &QPushButton::clicked, this, &Load_Num_Info::CancelPressed);
    awakeFromNib();
}

Load_Num_Info::~Load_Num_Info()
{
    delete m_ui;
}

void Load_Num_Info::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

QString Load_Num_Info::questionText() const
{
    return m_ui->_Question_Label->text();
}

void Load_Num_Info::YESPressed()
{
    done(kYes);
}

void Load_Num_Info::NOPressed()
{
    done(kNo);
}

// Calls done() directly, because reject() leads back here and calling it would recurse without
// end.
void Load_Num_Info::CancelPressed()
{
    done(kCancel);
}

void Load_Num_Info::reject()
{
    CancelPressed();
}
