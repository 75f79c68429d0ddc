#pragma once
// The please-wait panel: a sheet with a fixed text and no buttons that keeps
// the user out of a window while a long operation works through its list.

#include <QDialog>

namespace Ui {
class PleaseWait_Modeless;
}

class PleaseWait_Modeless : public QDialog
{
    Q_OBJECT

public:
    // Made on the interface thread; the panel covers sheetParent's window.
    explicit PleaseWait_Modeless(QWidget *sheetParent);
    ~PleaseWait_Modeless() override;

    // Both may be called from any thread; the panel always appears and goes
    // on the interface thread. Show returns once the panel is drawn.
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    // What the panel says is being done; the window definition's text until set.
    void setPanelText(const QString &text);
    QString panelText() const;

protected:
    // No buttons, so Escape must not take the panel down under a worker.
    void reject() override {}

private:
    Ui::PleaseWait_Modeless *m_ui;
};
