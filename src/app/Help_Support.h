#pragma once
// The help window: a link to the user guide ("Help.pdf" in the resource
// folder), opened in the desktop's viewer for it.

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

    QString helpFilePath() const;

public slots:
    void HelpFilePressed();

private:
    void awakeFromNib();

    Ui::Help_Support *m_ui;
    QString m_resourcePath;
};
