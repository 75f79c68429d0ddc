#include "ui/device/Connection_Info.h"

#include "ui/core/Appearance.h"
#include "ui_Connection_Info.h"

Connection_Info::Connection_Info(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::Connection_Info)
{
    m_ui->setupUi(this);
    connect(m_ui->continueButton, &QPushButton::clicked, this, &Connection_Info::Continue_Btn);
    awakeFromNib();
}

Connection_Info::~Connection_Info()
{
    delete m_ui;
}

void Connection_Info::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

void Connection_Info::Continue_Btn()
{
    done(1);
}
