#pragma once
// Shown after an export: OK opens the exported file (Export_File_Path) with
// the desktop's default application while the box is ticked. The box is
// ticked again after every use.

#include <QDialog>

namespace Ui {
class Open_Export_Log;
}

class Open_Export_Log : public QDialog
{
    Q_OBJECT

public:
    explicit Open_Export_Log(QWidget *parent = nullptr);
    ~Open_Export_Log() override;

    // Runs the dialog as a sheet over its parent; 1 for OK, 0 for Cancel.
    int runOffer();

    bool openChecked() const;

public slots:
    void OKPressed();
    void CancelPressed();

protected:
    void reject() override;

private:
    void awakeFromNib();

    Ui::Open_Export_Log *m_ui;
};
