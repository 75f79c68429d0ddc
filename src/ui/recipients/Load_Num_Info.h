#pragma once
// The question asked before loading numbers into a list that is not empty:
// remove the rows first (Yes), keep them (No), or load nothing (Cancel).

#include <QDialog>

namespace Ui {
class Load_Num_Info;
}

class Load_Num_Info : public QDialog
{
    Q_OBJECT

public:
    // Result codes of the modal run.
    static constexpr int kYes = 1;
    static constexpr int kNo = 0;
    static constexpr int kCancel = 2;

    explicit Load_Num_Info(QWidget *parent = nullptr);
    ~Load_Num_Info() override;

    QString questionText() const;

    // Escape and the close button cancel: without this they would end the run
    // with 0, which means No and would load the file anyway.
    void reject() override;

public slots:
    void YESPressed();
    void NOPressed();
    void CancelPressed();

private:
    void awakeFromNib();

    Ui::Load_Num_Info *m_ui;
};
