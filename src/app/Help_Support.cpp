#include "app/Help_Support.h"

#include "ui_Help_Support.h"

#include "app/AppTexts.h"
#include "app/HelpLocations.h"
#include "core/Prompter.h"
#include "ui/core/Appearance.h"
#include "ui/core/DocumentOpener.h"

Help_Support::Help_Support(const QString &resourcePath, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::Help_Support)
    , m_resourcePath(resourcePath)
{
    m_ui->setupUi(this);
    connect(m_ui->_Help_File_Label, &QPushButton::clicked, this, &Help_Support::HelpFilePressed);
    connect(m_ui->_close_btn, &QPushButton::clicked, this, &QDialog::accept);
    awakeFromNib();
}

Help_Support::~Help_Support()
{
    delete m_ui;
}

void Help_Support::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
    corvane::styleAsLink(m_ui->_Help_File_Label, Qt::blue);
}

QString Help_Support::helpFilePath() const
{
    return corvane::findInFolders(corvane::helpSearchFolders(m_resourcePath),
                                  QString::fromLatin1(corvane::texts::kHelpFileName));
}

void Help_Support::HelpFilePressed()
{
    const QString path = helpFilePath();
    if (path.isEmpty()) {
        Show_MessageBox(QString::fromLatin1(corvane::texts::kHelpMissing));
        return;
    }
    corvane::openDocumentOrSayWhere(path, QString::fromLatin1(corvane::texts::kHelpNotOpened));
}
