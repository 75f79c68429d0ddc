#pragma once
// Edits one number of the exclusion wizard's number list and answers with
// the number to store; the caller puts it into its list. OK with the text
// unchanged answers with the number as it was; a changed number must pass the
// exclusion number rule and not be in the list already.

#include <QDialog>

#include <functional>
#include <optional>

namespace Ui {
class Update_Ex_Num;
}

class Update_Ex_Num : public QDialog
{
    Q_OBJECT

public:
    explicit Update_Ex_Num(QWidget *parent = nullptr);
    ~Update_Ex_Num() override;

    // Whether a number is already in the list being edited.
    void setDuplicateCheck(std::function<bool(const QString &number)> isDuplicate);
    // Runs the dialog on number: the number to store, or nothing when cancelled.
    std::optional<QString> editNumber(const QString &number);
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
    std::function<bool(const QString &)> m_isDuplicate;
    std::optional<QString> m_answer;
};
