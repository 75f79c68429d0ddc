#pragma once
// The information window shown before the device wizard: one Continue button.

#include <QDialog>

namespace Ui {
class Connection_Info;
}

class Connection_Info : public QDialog
{
    Q_OBJECT
public:
    explicit Connection_Info(QWidget *parent = nullptr);
    ~Connection_Info() override;

    void awakeFromNib();

public slots:
    void Continue_Btn();

private:
    Ui::Connection_Info *m_ui;
};
