#pragma once
// Gives the rows selected in the recipient table one new message typed here.
// The dialog lists the selected numbers; the rows changed are the rows still
// selected when OK is pressed.

#include "ui/core/SharedInstance.h"
#include "ui/recipients/MessageView.h"

#include <QDialog>
#include <QStringList>

namespace Ui {
class Update_Sel_Num_SMS;
}

class QAbstractItemView;

namespace corvane {
class RecipientTableModel;
class SelectedNumbersModel;
}

class Update_Sel_Num_SMS : public QDialog, public corvane::SharedInstance<Update_Sel_Num_SMS>
{
    Q_OBJECT

public:
    explicit Update_Sel_Num_SMS(QWidget *parent = nullptr);
    ~Update_Sel_Num_SMS() override;

    void setRecipients(corvane::RecipientTableModel *model, QAbstractItemView *table);
    void setLengthLabel(corvane::LengthLabel lengthLabel);

    // Lists the selected numbers and runs the dialog as a sheet over its
    // parent; returns when it closes (1 when rows were changed, 0 otherwise).
    int Open_Dialog();

    // Rebuilds the list from the rows selected in the recipient table.
    void LoadItems();
    // Appends the number, trimmed, unless nothing is left; refreshes the count.
    void Create_Number_List(const QString &number);
    void Update_num_Count();

    QStringList numbers() const;

public slots:
    void OKPressed();
    void CancelPressed();
    void textDidChange();

protected:
    void reject() override;

private:
    void awakeFromNib();
    void clearMessage();

    Ui::Update_Sel_Num_SMS *m_ui;
    corvane::SelectedNumbersModel *List_data_Object = nullptr;
    corvane::RecipientTableModel *m_model = nullptr;
    QAbstractItemView *m_table = nullptr;
    corvane::LengthLabel m_lengthLabel;
};
