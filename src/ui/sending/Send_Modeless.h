#pragma once
// The progress window of a send job: counters, the two bars, the pause text
// and Stop. It lives on the interface thread; both of its timers tick there,
// so the labels and bars are only ever changed by that thread.

#include "ui/core/SharedInstance.h"

#include <QDialog>
#include <QTimer>

namespace Ui {
class Send_Modeless;
}

class Send_Modeless : public QDialog, public corvane::SharedInstance<Send_Modeless>
{
    Q_OBJECT

public:
    // Shows as a sheet over its parent, the main window.
    explicit Send_Modeless(QWidget *parent = nullptr);
    ~Send_Modeless() override;

    // Initialising state, shown window-modal over the parent and drawn
    // before this returns. Never blocks in a modal loop of its own.
    void showInitialising(int rowCount);
    // Sending state: caption, current number and overall bar shown, Stop enabled.
    void showSending();
    void showRow(int rowNumber, int rowCount, const QString &number);
    void setCurrentNumberText(const QString &text);
    void setMessageProgress(int value);

    // The 0.5 s activity animation of the per-message bar.
    void startTimerThread();
    void stopTimerThread();
    bool activityRunning() const { return m_activityTimer.isActive(); }

    // A pause begins: the full pause text, caption and number hidden. The
    // job counts the pause down and tells each second (showPauseLeft).
    void Pausing_Timer_Thread(const QString &fullText);
    void showPauseLeft(int milliseconds);
    // The pause is over or stopped: pause text cleared, caption and number back.
    void endPause();
    void Calculate_Pause_Time(int milliseconds);

    // Stops both timers, closes a Stop question still unanswered and hides the window.
    // After the last row: "Waiting for delivery reports: ..." in the pause
    // text, and Stop becomes Stop Waiting, which asks nothing.
    void showReportWait(int remainingMilliseconds, int rowsWaiting);
    void endReportWait();
    void closeProgress();
    void withdrawStopQuestion();

    // One tick of the activity timer (also driven directly by tests).
    void Timer_Curr_Prg_Send_Modeless();

    // The activity timer's period (0.5 s unless changed; a bench or test may shorten it).
    void setActivityInterval(int activityMs);

    // Read-outs for tests and the benchmark.
    QString totalText() const;
    QString counterText() const;
    QString currentNumberText() const;
    QString pauseText() const;
    int overallValue() const;
    int overallMaximum() const;
    int messageProgress() const;
    bool stopEnabled() const;
    bool currentNumberVisible() const;
    bool overallVisible() const;

public slots:
    void Stop_Sending_Pressed();

signals:
    // Stop: asked while the Stop question is open (held true, then false
    // once it is answered) and given when it is answered Yes, or at once by
    // Stop Waiting. The window's owner hands them to the running job.
    void holdRequested(bool held);
    void stopRequested();
    // Every text the current-number and pause labels are given, in order.
    void currentNumberTextShown(const QString &text);
    void pauseTextShown(const QString &text);

protected:
    // Escape or the close box must not take the window down under a running job.
    void reject() override;

private:
    void awakeFromNib();
    void setCurrentNumber(const QString &text);
    void setPauseText(const QString &text);

    Ui::Send_Modeless *m_ui;
    QTimer m_activityTimer;
    bool m_waitingForReports = false;
    bool m_stopAsked = false; // the Stop question is open
};
