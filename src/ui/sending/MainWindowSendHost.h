#pragma once
// The main window's side of a send job. The job calls these functions on its
// worker thread; each one hands its work to the interface thread: the inputs,
// messages, questions and the fill question are awaited there, the progress
// updates are queued in order. The interface thread is never blocked.

#include "gateway/DlrListener.h"
#include "sending/SendJobHost.h"

#include <memory>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;
class Send_Modeless;
class Send_Msg_Info;

namespace corvane {

class ExclusionTableModel;
class RecipientTableModel;

// The main window's controls and state a send reads or changes. Every pointer
// must outlive the host; progress and fillQuestion (already given the
// recipients) are required, recipientTable may be null.
struct SendWindowControls
{
    QWidget *window = nullptr;
    QLineEdit *numberField = nullptr;
    QWidget *composer = nullptr;          // a QTextEdit or QPlainTextEdit
    QCheckBox *unicode = nullptr;
    QComboBox *languageTables = nullptr;  // items named as gsm::languageName gives
    QSpinBox *retries = nullptr;          // tries after a temporary refusal; null: the default
    QCheckBox *skipDuplicates = nullptr;
    QCheckBox *exclusion = nullptr;
    QCheckBox *saveSentItems = nullptr;
    QCheckBox *saveTemplates = nullptr;
    QCheckBox *delayedDelivery = nullptr;
    QComboBox *messageType = nullptr;
    QComboBox *delayedCount = nullptr;
    QComboBox *delayedTime = nullptr;
    QCheckBox *deliveryReports = nullptr;  // "Request delivery reports"
    QSpinBox *waitReports = nullptr;        // "Wait for delivery reports: N minutes"
    RecipientTableModel *recipients = nullptr;
    QAbstractItemView *recipientTable = nullptr;
    ExclusionTableModel *exclusionNumbers = nullptr; // the numbers in force
    QString *previousComposerMessage = nullptr;   // prev_composer_msg
    Send_Modeless *progress = nullptr;
    Send_Msg_Info *fillQuestion = nullptr;
};

// The composer's whole text, whichever text widget it is.
QString composerTextOf(const QWidget *composer);

class MainWindowSendHost final : public SendJobHost
{
public:
    explicit MainWindowSendHost(const SendWindowControls &controls);

    SendInputs inputs() override;
    void showMessage(const QString &text, SendFocus focus) override;
    bool askYesNo(const QString &text) override;
    bool askYesNoDefaultNo(const QString &text) override;
    int runFillQuestion(const QString &message) override;
    QList<RecipientEntry> rows() override;
    ExclusionNumbers rebuildExclusionNumbers() override;

    void showProgressInitialising(int rowCount) override;
    void showProgressSending() override;
    void showRow(int rowNumber, int rowCount, const QString &number) override;
    void setCurrentNumberText(const QString &text) override;
    void setMessageProgress(int value) override;
    void startActivity() override;
    void stopActivity() override;
    void pauseStarted(const QString &fullText, int milliseconds) override;
    void pauseProgress(int remainingMilliseconds) override;
    void pauseEnded() override;
    void reportWaitProgress(int remainingMilliseconds, int rowsWaiting) override;
    void reportWaitEnded() override;
    void closeProgress() override;
    void reportRows(const QList<RowResult> &rows) override;
    void lateDeliveries(const QList<LateDelivery> &rows) override;
    std::optional<QString> askSimPin(int triesLeft) override;

    // Interface thread only: the snapshot inputs() hands over.
    SendInputs readInputs() const;
    // The listener of the gateway's delivery reports, once a job needed one.
    DlrListener *reportListener() const { return m_reportListener.get(); }
    // Interface thread only, while no job runs: the recipient rows the next
    // job sends, in this order; empty: every row.
    void setJobRows(const QList<int> &rows);

private:
    void focus(SendFocus target) const;
    // With the gateway as the device: its settings, and the listener a job
    // that asks for reports takes them at (started on first need).
    void attachGateway(SendInputs &in);
    QList<RecipientEntry> jobRows() const;
    // What every handover is bound to: work for a window that is gone is dropped.
    QObject *context() const;

    SendWindowControls m_controls;
    QList<int> m_jobRows;
    std::unique_ptr<DlrListener> m_reportListener;
};

} // namespace corvane
