#pragma once
// The device wizard: lists the serial devices, probes the phone behind the
// chosen row on a worker, and makes one device the selected device.
//
// The wizard's modem object serves one dialogue at a time. A search, a probe
// or a select check claims it on the interface thread before any of them
// starts; while it is claimed, selection changes, Search and Select start
// nothing.

#include "ui/core/Worker.h"
#include "modem/MFCSMS.h"

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "device/DeviceChecks.h"
#include "device/DeviceEntry.h"
#include "gateway/GatewayCheck.h"
#include "gateway/GatewaySettings.h"

class QLineEdit;
class QTableView;
class PleaseWait_Modeless;

namespace Ui {
class Phone_List_Wnd;
}

namespace corvane {
class DeviceTableModel;
}

class Phone_List_Wnd : public QDialog, public corvane::ModemSearchSink, public corvane::PhoneDetailSink
{
    Q_OBJECT
public:
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
    // Result of a wizard closed with Escape or the window's close button:
    // nothing was chosen, so whatever was selected before stays.
    static constexpr int kClosed = 2;

    explicit Phone_List_Wnd(QWidget *parent = nullptr);
    ~Phone_List_Wnd() override;

    // The single wizard; made on first use with parent as the window it covers.
    static Phone_List_Wnd *defaultInstance(QWidget *parent = nullptr);

    void awakeFromNib();

    // Fills the device table, then runs the wizard; returns its result code
    // (1 Select, 0 Continue offline, kClosed).
    int Open_Ph_List_Wnd();
    // Done with the phone the user selects, once it passed the check and
    // before the wizard lets it go (corvane::checkPhoneForSelection).
    void setSelectedPhoneTask(corvane::HeldPhoneTask task) { m_selectedPhoneTask = std::move(task); }
    // The pause between the search and the wizard's showing (1 s); tests shorten it.
    void setPauseBeforeWizard(int milliseconds) { m_pauseBeforeWizardMs = qMax(0, milliseconds); }
    // How long the selection must rest on a row before its phone is probed
    // (300 ms), so arrowing through the table probes only where it stops;
    // 0 probes at once.
    void setProbeDelay(int milliseconds) { m_probeDelayMs = qMax(0, milliseconds); }
    // True while a selection change waits for its probe.
    bool isProbePending() const { return m_probeTimer.isActive(); }

    void Find_Ph_List();
    void Find_Ph_Thread();
    void Insert_port_in_List(const QString &path) override;
    void Create_Port_List(const QString &name, const QString &Port_Det, const QString &Port_stat,
                          const QString &Port_IMEI);
    void tableViewSelectionDidChange();
    void Find_Ph_Value_Thread();
    void OnGetSelected();
    void controlTextDidChange(QLineEdit *control);
    void Phone_Selected_Func();
    // The panel says what is being done with the phone.
    void Show_Create_Modeless(const QString &text);
    void Hide_Destroy_Modeless();
    // The panel, made when first needed, with text on it.
    PleaseWait_Modeless &pleaseWaitSaying(const QString &text);

    void showPhoneDetail(corvane::PhoneDetail field, const QString &text) override;

    QTableView *idPortList() const;
    corvane::DeviceTableModel *nsPortListData() const { return m_portList; }
    MFCSMS &mfc_sms_obj() { return *m_modem; }
    uint32_t Prev_Index() const { return m_prevIndex; }

    // How long Select waits for the SMS gateway's answer (10 s); tests shorten it.
    void setGatewayCheckTimeout(int milliseconds) { m_gatewayCheckTimeoutMs = qMax(1, milliseconds); }

    // True while a search, probe or select check holds the modem object.
    bool isModemBusy() const { return m_modemBusy.load(); }
    // Waits for a search or probe still running and applies what it left.
    void waitForWorker();

public slots:
    void Search_dev_Pressed();
    void Custom_SMSC_Pressed();
    void Sel_Device_Pressed();
    void ContinueOfflinePressed();
    void reject() override;

signals:
    void searchStarted();
    void searchFinished();
    void probeStarted();
    void probeFinished();

private:
    enum class WorkerKind { Search, Probe, GatewayCheck };

    bool probeSelectedRow();
    bool claimModem();
    void releaseModem();
    void startWorker(WorkerKind kind, std::function<void()> body);
    void finishWorker();
    void resetServiceCentreState();
    // The gateway's fields as last kept; checked when the gateway is the selected device.
    void showGatewayChoice();
    // Select with the gateway ticked: checks it on the worker, then finishGatewayCheck.
    void selectGateway();
    void finishGatewayCheck();
    int firstSelectedRow() const;
    void selectRow(uint32_t row);
    void fitColumns();
    QLineEdit *detailField(corvane::PhoneDetail field) const;
    QList<QLineEdit *> textFields() const;

    Ui::Phone_List_Wnd *m_ui;
    std::unique_ptr<MFCSMS> m_modem;
    corvane::HeldPhoneTask m_selectedPhoneTask;
    corvane::DeviceTableModel *m_portList;
    PleaseWait_Modeless *plz_wait_Window = nullptr;
    uint32_t m_prevIndex = kNoIndex;
    int m_pauseBeforeWizardMs = 1000;
    int m_probeDelayMs = 300;
    QTimer m_probeTimer;
    // Select pressed while the probe still waited: it follows the probe.
    bool m_selectAfterProbe = false;

    std::atomic<bool> m_modemBusy{false};
    corvane::Worker m_worker;
    WorkerKind m_workerKind = WorkerKind::Search;

    // What the probe worker reads and leaves behind; touched by the interface
    // thread only before the worker starts and after it ended.
    std::optional<corvane::DeviceEntry> m_probeEntry;
    corvane::GatewaySettings m_gateway;     // what Select checks, then keeps
    corvane::GatewayCheck m_gatewayCheck;   // what the check found
    int m_gatewayCheckTimeoutMs = 10000;
    corvane::ProbeOutcome m_probeOutcome = corvane::ProbeOutcome::DetailsRead;
};
