#pragma once
// Asks for the SIM card's PIN before a send: a masked field of 4 to 8
// digits, with the tries left where the phone tells them. The PIN is handed
// to the job once and never kept by the dialog.

#include <QDialog>

#include <optional>

namespace Ui {
class SimPinDialog;
}

namespace corvane {

class SimPinDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SimPinDialog(QWidget *parent = nullptr);
    ~SimPinDialog() override;

    // -1: the phone does not tell.
    void setTriesLeft(int triesLeft);
    // The PIN typed; the field is emptied.
    QString takePin();

private:
    void updateOk();

    Ui::SimPinDialog *m_ui;
};

// Runs the dialog over parent: the PIN, or nullopt for Cancel.
std::optional<QString> askForSimPin(QWidget *parent, int triesLeft);

} // namespace corvane
