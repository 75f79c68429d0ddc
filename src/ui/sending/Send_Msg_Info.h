#pragma once
// The question a send asks when the composer text differs from the text last
// applied to the list: copy it to all rows or to the blank rows (OK, 1), send
// the rows as they are (Continue, 0), or abandon the send (Cancel).

#include "ui/core/SharedInstance.h"

#include <QDialog>

namespace Ui {
class Send_Msg_Info;
}

namespace corvane {
class RecipientTableModel;
}

class Send_Msg_Info : public QDialog, public corvane::SharedInstance<Send_Msg_Info>
{
    Q_OBJECT

public:
    // Cancel's result: neither 1 nor 0, and also what Escape and the close box give.
    static constexpr int kCancelled = 2;

    explicit Send_Msg_Info(QWidget *parent = nullptr);
    ~Send_Msg_Info() override;

    // The rows OK fills (the main window's recipient table).
    void setRecipientModel(corvane::RecipientTableModel *model);
    // Only these rows of it (a send of the selected rows); empty: every row.
    void setFillRows(const QList<int> &rows) { m_fillRows = rows; }

    // Resets the choice to "all" and runs the dialog as a sheet over its
    // parent; OK fills the rows with message. Returns 1, 0 or kCancelled.
    int runQuestion(const QString &message);

    bool allChosen() const;

public slots:
    void OKPressed();
    void ContinuePressed();
    void CancelPressed();
    void Fill_To_ALL_Pressed();
    void Fill_To_Blank_Pressed();

protected:
    void reject() override;

private:
    void awakeFromNib();
    void resetChoice();

    Ui::Send_Msg_Info *m_ui;
    corvane::RecipientTableModel *m_model = nullptr;
    QList<int> m_fillRows;
    QString m_message; // of the question being asked
};
