#pragma once
// The about window: name, version and what the application does.

#include <QDialog>

namespace Ui {
class AboutDialog;
}

namespace corvane {

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

private:
    Ui::AboutDialog *m_ui;
};

} // namespace corvane
