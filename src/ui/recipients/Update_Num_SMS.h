#pragma once
// Edits one row of the recipient list: its number, under the same rules as a
// typed number (refusals in the order empty or invalid, duplicate, excluded),
// and its message. A number left exactly as it was is not checked again.

#include "ui/recipients/MessageView.h"

#include <QDialog>

namespace Ui {
class Update_Num_SMS;
}

class QAbstractButton;
struct RecipientEntry;

namespace corvane {
class RecipientTableModel;
class ExclusionTableModel;
}

class Update_Num_SMS : public QDialog
{
    Q_OBJECT

public:
    explicit Update_Num_SMS(QWidget *parent = nullptr);
    ~Update_Num_SMS() override;

    // The list whose rows are edited and the exclusion numbers in force.
    void setRecipients(corvane::RecipientTableModel *model, const corvane::ExclusionTableModel *exclusions);
    // The main window's skip-duplicates and exclusion options, read at OK.
    void setOptions(const QAbstractButton *skipDuplicates, const QAbstractButton *exclusion);
    void setLengthLabel(corvane::LengthLabel lengthLabel);

    // Fills the fields for the row at index (before the dialog is shown).
    void setRow(int index, const RecipientEntry &entry);

    // Runs the dialog as a sheet over its parent: 1 when the row was
    // replaced, 0 when cancelled.
    int runUpdate();

public slots:
    void OKPressed();
    void CancelPressed();
    void controlTextDidChange();
    void textDidChange();

protected:
    void reject() override;

private:
    void awakeFromNib();
    void clearFields();
    void refuse(const QString &message);

    Ui::Update_Num_SMS *m_ui;
    corvane::RecipientTableModel *m_model = nullptr;
    const corvane::ExclusionTableModel *m_exclusions = nullptr;
    const QAbstractButton *m_skipDuplicates = nullptr;
    const QAbstractButton *m_exclusionOption = nullptr;
    corvane::LengthLabel m_lengthLabel;
};
