/*
 * Shows how a send job is getting on and turns Stop or Escape into signals for it.
 * showInitialising opens the window with Stop disabled, showSending enables it, the row, pause and
 * report wait calls change the texts, and closeProgress hides the window. Two flags steer Stop:
 * m_waitingForReports makes it act at once, and m_stopAsked keeps a second press from asking
 * again. holdRequested surrounds the question, so the job can hold while it is open.
 */
#include "ui/sending/Send_Modeless.h"

#include "ui_Send_Modeless.h"

#include "core/Prompter.h"
#include "ui/core/Appearance.h"
#include "modem/MFCSMS.h"
#include "sending/DelayedDelivery.h"
#include "sending/DeliveryTracker.h"
#include "sending/SendJob.h"

namespace {

// Also the text by which withdrawStopQuestion names the question to take back, so asking and
// withdrawing must share this constant.
const QString kStopQuestion = QStringLiteral(
    "\nTerminating the current process will stop sending text messages to the remaining contacts. "
    "Are you sure you want to continue?");
const QString kInitialising = QStringLiteral("Initializing mobile phone device to send sms ...");

} // namespace

Send_Modeless::Send_Modeless(QWidget *parent) : QDialog(parent), m_ui(new Ui::Send_Modeless)
{
    m_ui->setupUi(this);
    connect(m_ui->_stop_btn, &QPushButton::clicked, this, &Send_Modeless::Stop_Sending_Pressed);

    m_activityTimer.setInterval(500);
    connect(&m_activityTimer, &QTimer::timeout, this, &Send_Modeless::Timer_Curr_Prg_Send_Modeless);

    recordInstance(this);
    awakeFromNib();
}

Send_Modeless::~Send_Modeless()
{
    // The Ui object is not a QObject child, so it is deleted by hand; the widgets it points to go
    // with the dialog.
    delete m_ui;
}

void Send_Modeless::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
}

void Send_Modeless::setActivityInterval(int activityMs)
{
    m_activityTimer.setInterval(activityMs);
}

void Send_Modeless::showInitialising(int rowCount)
{
    // Stays off until showSending. reject() looks at the same state, so Escape does nothing during
    // initialising either.
    m_ui->_stop_btn->setEnabled(false);
    m_ui->_Tot_Progress->setRange(0, rowCount);
    m_ui->_Tot_Progress->setValue(0);
    m_ui->_Curr_Progress->setRange(0, 100);
    m_ui->_Curr_Progress->setValue(0);
    // Cleared directly and not through setPauseText, so no pauseTextShown is emitted.
    m_ui->_pause_timer->clear();
    m_ui->_tot_msg_cnt->setText(QString::number(rowCount));
    m_ui->_current_send_label->hide();
    m_ui->_current_send_msg->hide();
    m_ui->_current_send_msg->clear();
    m_ui->_Tot_Progress->hide();
    m_ui->_curr_msg_cnt->setText(kInitialising);

    // Window-modal: the main window takes no input, yet its event loop runs on.
    setWindowModality(Qt::WindowModal);
    show();
    // The keyboard is with the window, so Escape (Stop) reaches it.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Paints at once instead of waiting for the event loop to come round.
    repaint();
}

void Send_Modeless::showSending()
{
    m_ui->_current_send_label->show();
    m_ui->_current_send_msg->show();
    m_ui->_Tot_Progress->show();
    m_ui->_stop_btn->setEnabled(true);
    m_ui->_stop_btn->setFocus(Qt::OtherFocusReason);
}

void Send_Modeless::showRow(int rowNumber, int rowCount, const QString &number)
{
    // Rows count from 1: row 3 of 10 sets the bar to 3 and the text to "Message 3 of 10", and the
    // last row fills the bar.
    m_ui->_Tot_Progress->setValue(rowNumber);
    m_ui->_curr_msg_cnt->setText(QStringLiteral("Message %1 of %2").arg(rowNumber).arg(rowCount));
    setCurrentNumber(number);
}

void Send_Modeless::setCurrentNumberText(const QString &text)
{
    setCurrentNumber(text);
}

void Send_Modeless::setMessageProgress(int value)
{
    m_ui->_Curr_Progress->setValue(value);
}

void Send_Modeless::startTimerThread()
{
    m_activityTimer.start();
}

void Send_Modeless::stopTimerThread()
{
    m_activityTimer.stop();
}

void Send_Modeless::Timer_Curr_Prg_Send_Modeless()
{
    // The bar's value is the only state of this movement, so after setMessageProgress the next
    // tick goes on from the value set there.
    m_ui->_Curr_Progress->setValue(corvane::nextActivityValue(m_ui->_Curr_Progress->value()));
}

void Send_Modeless::Calculate_Pause_Time(int milliseconds)
{
    setPauseText(corvane::pauseTimeText(milliseconds));
}

// Hides the current number for the length of the pause; endPause brings it back.
void Send_Modeless::Pausing_Timer_Thread(const QString &fullText)
{
    setPauseText(fullText);
    m_ui->_current_send_label->hide();
    m_ui->_current_send_msg->hide();
}

void Send_Modeless::showPauseLeft(int milliseconds)
{
    setPauseText(corvane::pauseCountdownText(milliseconds));
}

void Send_Modeless::endPause()
{
    setPauseText(QString());
    m_ui->_current_send_label->show();
    m_ui->_current_send_msg->show();
}

void Send_Modeless::withdrawStopQuestion()
{
    corvane::prompter()->withdrawQuestion(kStopQuestion);
}

void Send_Modeless::closeProgress()
{
    // Stop has nothing left to stop once the job ends.
    withdrawStopQuestion();
    m_activityTimer.stop();
    hide();
}

void Send_Modeless::setCurrentNumber(const QString &text)
{
    m_ui->_current_send_msg->setText(text);
    emit currentNumberTextShown(text);
}

void Send_Modeless::setPauseText(const QString &text)
{
    // A countdown may give the same text several times; the label and the signal change only when
    // the text does.
    if (text == m_ui->_pause_timer->text())
        return;
    m_ui->_pause_timer->setText(text);
    emit pauseTextShown(text);
}

void Send_Modeless::showReportWait(int remainingMilliseconds, int rowsWaiting)
{
    // The first call of a wait switches the window over; later calls only renew the text.
    if (!m_waitingForReports) {
        m_waitingForReports = true;
        // A running timer would keep moving the bar that is set to 0 here.
        m_activityTimer.stop();
        m_ui->_Curr_Progress->setValue(0);
        m_ui->_stop_btn->setText(QStringLiteral("Stop &Waiting"));
        m_ui->_stop_btn->setEnabled(true);
    }
    setPauseText(QStringLiteral("Waiting for delivery reports: %1 left, %2 of the rows have none yet.")
                     .arg(corvane::reportWaitText(remainingMilliseconds))
                     .arg(rowsWaiting));
}

void Send_Modeless::endReportWait()
{
    // Without a wait there is nothing to undo, and a pause text that is showing must not be
    // cleared.
    if (!m_waitingForReports)
        return;
    m_waitingForReports = false;
    m_ui->_stop_btn->setText(QStringLiteral("&Stop"));
    setPauseText(QString());
}

void Send_Modeless::Stop_Sending_Pressed()
{
    // Every row went: stopping the wait loses nothing, so nothing is asked.
    if (m_waitingForReports) {
        emit stopRequested();
        return;
    }
    // A second press must not reach the lines below: its holdRequested(false) would let the job go
    // on while the first question is still open.
    if (m_stopAsked)
        return; // asked already
    m_stopAsked = true;
    emit holdRequested(true);
    // The stop is emitted before the hold is released. The other way round, the job could send one
    // more message in between.
    if (Show_YES_NO_MessageBox(kStopQuestion))
        emit stopRequested();
    emit holdRequested(false);
    m_stopAsked = false;
}

// QDialog::reject is not called, as it would hide the window while the job still runs.
void Send_Modeless::reject()
{
    // Escape is Stop, with its question; the job takes the window down when it ends.
    if (m_ui->_stop_btn->isEnabled())
        Stop_Sending_Pressed();
}

QString Send_Modeless::totalText() const { return m_ui->_tot_msg_cnt->text(); }
QString Send_Modeless::counterText() const { return m_ui->_curr_msg_cnt->text(); }
QString Send_Modeless::currentNumberText() const { return m_ui->_current_send_msg->text(); }
QString Send_Modeless::pauseText() const { return m_ui->_pause_timer->text(); }
int Send_Modeless::overallValue() const { return m_ui->_Tot_Progress->value(); }
int Send_Modeless::overallMaximum() const { return m_ui->_Tot_Progress->maximum(); }
int Send_Modeless::messageProgress() const { return m_ui->_Curr_Progress->value(); }
bool Send_Modeless::stopEnabled() const { return m_ui->_stop_btn->isEnabled(); }
// isVisible() is also false while the dialog itself is hidden, whatever the label's own setting.
bool Send_Modeless::currentNumberVisible() const { return m_ui->_current_send_msg->isVisible(); }
bool Send_Modeless::overallVisible() const { return m_ui->_Tot_Progress->isVisible(); }
