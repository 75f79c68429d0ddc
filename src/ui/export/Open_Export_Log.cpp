#include "ui/export/Open_Export_Log.h"

#include "ui_Open_Export_Log.h"

#include "ui/core/Appearance.h"
#include "ui/core/DocumentOpener.h"
#include "ui/core/ModalRun.h"
#include "export/ExportState.h"
#include "export/ExportTexts.h"

Open_Export_Log::Open_Export_Log(QWidget *parent) : QDialog(parent), m_ui(new Ui::Open_Export_Log)
{
    m_ui->setupUi(this);
    connect(m_ui->_ok_btn, &QPushButton::clicked, this, &Open_Export_Log::OKPressed);
    awakeFromNib();
}

Open_Export_Log::~Open_Export_Log()
{
    delete m_ui;
}

void Open_Export_Log::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

int Open_Export_Log::runOffer()
{
    return corvane::runModal(this);
}

bool Open_Export_Log::openChecked() const
{
    return m_ui->_open_log_chk->isChecked();
}

void Open_Export_Log::OKPressed()
{
    const bool open = openChecked();
    m_ui->_open_log_chk->setChecked(true);
    done(1);
    // After the dialog is down, so a message about it does not stack on it.
    if (open)
        corvane::openDocumentOrSayWhere(Export_File_Path, QString::fromLatin1(corvane::texts::kExportOpenFailed));
}

void Open_Export_Log::CancelPressed()
{
    m_ui->_open_log_chk->setChecked(true);
    done(0);
}

// The export is done whatever the answer: OK is the only button, and Escape
// closes without opening the file.
void Open_Export_Log::reject()
{
    CancelPressed();
}
