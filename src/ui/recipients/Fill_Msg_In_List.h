#pragma once
// Copies the captured composer text (Message_IS) into rows of the recipient
// list: all rows, the rows selected in the recipient table, or the rows whose
// message is empty. OK asks first; a No leaves the dialog open, unchanged.

#include <QDialog>

namespace Ui {
class Fill_Msg_In_List;
}

class QAbstractItemView;

namespace corvane {
class RecipientTableModel;
}

class Fill_Msg_In_List : public QDialog
{
    Q_OBJECT

public:
    explicit Fill_Msg_In_List(QWidget *parent = nullptr);
    ~Fill_Msg_In_List() override;

    // The rows to fill and the table whose selection "selected" means.
    void setRecipients(corvane::RecipientTableModel *model, QAbstractItemView *table);

    // Chooses "all" and runs the dialog as a sheet over its parent: 1 when
    // rows were filled, 0 when cancelled.
    int runFill();

public slots:
    void OKPressed();
    void CancelPressed();
    void Fill_To_ALL_Pressed();
    void Fill_To_Selected_Pressed();
    void Fill_To_Blank_Pressed();

protected:
    void reject() override;

private:
    void awakeFromNib();
    void choose(int choice);
    void resetChoice();

    Ui::Fill_Msg_In_List *m_ui;
    corvane::RecipientTableModel *m_model = nullptr;
    QAbstractItemView *m_table = nullptr;
};
