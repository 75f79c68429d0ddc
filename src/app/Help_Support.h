#pragma once
// The help window: a link to the user guide ("Help.pdf", looked for in the
// resource folder first; see HelpLocations.h), opened with the desktop's
// application for it.

#include <QDialog>

namespace Ui {
class Help_Support;
}

class Help_Support : public QDialog
{
    Q_OBJECT

public:
    Help_Support(const QString &resourcePath, QWidget *parent = nullptr);
    ~Help_Support() override;

    // The guide that the link opens; empty when no folder has one.
    QString helpFilePath() const;

public slots:
    void HelpFilePressed();

private:
    void awakeFromNib();

    Ui::Help_Support *m_ui;
    QString m_resourcePath;
};
