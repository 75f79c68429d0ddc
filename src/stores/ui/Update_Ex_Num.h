#pragma once
// Edits one number of the exclusion wizard's number list. OK with the text
// unchanged ends with 1 and changes nothing; a changed number must pass the
// exclusion number rule and not be in the list already.

#include <QDialog>

class Exclusion_Wizard;

namespace Ui {
class Update_Ex_Num;
}

class Update_Ex_Num : public QDialog
{
    Q_OBJECT

public:
    explicit Update_Ex_Num(Exclusion_Wizard *wizard);
    ~Update_Ex_Num() override;

    // Fills the number, previous-number and row-index fields.
    void setNumber(const QString &number, int row);
    QString numberText() const;

public slots:
    void OKPressed();
    void CancelPressed();
    void controlTextDidChange(QObject *control);

protected:
    void reject() override { CancelPressed(); }

private:
    void clearFields();

    Ui::Update_Ex_Num *m_ui;
    Exclusion_Wizard *m_wizard;
};
