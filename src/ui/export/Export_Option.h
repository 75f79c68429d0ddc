#pragma once
// Asks whether the sent items or templates go out as plain text or as an HTML
// page. The choice lands in SENT_EXPORT_MODE; the radios always reopen on text.

#include <QDialog>

namespace Ui {
class Export_Option;
}

class Export_Option : public QDialog
{
    Q_OBJECT

public:
    explicit Export_Option(QWidget *parent = nullptr);
    ~Export_Option() override;

    // Sets SENT_EXPORT_MODE to text and runs the dialog as a sheet over its
    // parent: 1 for OK (the mode holds the choice), 0 for Cancel.
    int runChoice();

    bool textChosen() const;

public slots:
    void Export_In_Text_RD();
    void Export_In_Html_RD();
    void OKPressed();
    void CancelPressed();

protected:
    void reject() override;

private:
    void awakeFromNib();
    void resetRadios();

    Ui::Export_Option *m_ui;
};
