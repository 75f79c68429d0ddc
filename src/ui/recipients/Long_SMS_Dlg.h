#pragma once
// The long-message notice: tells the user that a message over one SMS will be
// delivered in several parts. It only informs; OK closes it.

#include "ui/core/SharedInstance.h"

#include <QDialog>
#include <QTimer>

#include <chrono>

namespace Ui {
class Long_SMS_Dlg;
}

class Long_SMS_Dlg : public QDialog, public corvane::SharedInstance<Long_SMS_Dlg>
{
    Q_OBJECT

public:
    // A sheet over its parent: give it the main window.
    explicit Long_SMS_Dlg(QWidget *parent = nullptr);
    ~Long_SMS_Dlg() override;

    // Puts the notice (longSmsNoticeText) into _Msg_Val and runs it modally,
    // until OK, once the open delay has passed. The delay is a timer: typing
    // goes on meanwhile. While the notice waits, a further call only brings
    // its text up to date.
    void Open_Dialog(const QString &notice);
    // True while the notice waits for its delay.
    bool isPending() const;
    // The message is back to one SMS before the notice showed: it does not show.
    void cancelPending();

    // The wait before the notice appears (1 second unless changed).
    static void setOpenDelay(std::chrono::milliseconds delay);

    QString noticeText() const;

public slots:
    void OKPressed();

private:
    void awakeFromNib();

    Ui::Long_SMS_Dlg *m_ui;
    QTimer m_openTimer;
};
