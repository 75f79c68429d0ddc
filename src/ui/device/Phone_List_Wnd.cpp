#include "ui/device/Phone_List_Wnd.h"

#include "core/Prompter.h"
#include "core/SharedState.h"
#include "ui/core/Appearance.h"
#include "ui/core/InterfaceThread.h"
#include "ui/core/InterfaceWait.h"
#include "ui/core/ModalRun.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "ui/core/ScopedPleaseWait.h"
#include "device/CustomSmsc.h"
#include "device/DeviceGlobals.h"
#include "device/DeviceNames.h"
#include "device/DeviceTableModel.h"
#include "device/DeviceTexts.h"
#include "gateway/GatewayDevice.h"
#include "ui_Phone_List_Wnd.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <utility>

using corvane::PhoneDetail;

namespace {

Phone_List_Wnd *Ph_List_DefaultInstance = nullptr;

constexpr int kDevicePathBufferSize = 1024;

QString statusText(corvane::ProbeOutcome outcome)
{
    switch (outcome) {
    case corvane::ProbeOutcome::DetailsRead:
        return corvane::deviceText::statusReady;
    case corvane::ProbeOutcome::NoAnswer:
        return corvane::deviceText::statusNoAnswer;
    case corvane::ProbeOutcome::CannotOpen:
        break;
    }
    return corvane::deviceText::statusCannotOpen;
}

} // namespace

Phone_List_Wnd::Phone_List_Wnd(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::Phone_List_Wnd)
    , m_modem(std::make_unique<MFCSMS>())
    , m_portList(new corvane::DeviceTableModel(this))
{
    Ph_List_DefaultInstance = this;
    m_ui->setupUi(this);
    m_ui->idPortList->setModel(m_portList);
    // Fitted to the rows after every search and probe (fitColumns): a header
    // left to resize itself misses rows a worker's search adds later.
    m_ui->idPortList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    connect(m_ui->idPortList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Phone_List_Wnd::tableViewSelectionDidChange);
    connect(m_ui->_Search_Btn, &QPushButton::clicked, this, &Phone_List_Wnd::Search_dev_Pressed);
    connect(m_ui->_Select_Btn, &QPushButton::clicked, this, &Phone_List_Wnd::Sel_Device_Pressed);
    connect(m_ui->_Cancel_Btn, &QPushButton::clicked, this, &Phone_List_Wnd::ContinueOfflinePressed);
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this, &Phone_List_Wnd::probeSelectedRow);
    connect(m_ui->_cus_smsc_chk, &QCheckBox::clicked, this, &Phone_List_Wnd::Custom_SMSC_Pressed);
    connect(m_ui->_cus_smsc_edit, &QLineEdit::textChanged, this,
            [this] { controlTextDidChange(m_ui->_cus_smsc_edit); });
    // Queued behind everything the worker queued for this window.
    connect(&m_worker, &corvane::Worker::finished, this, &Phone_List_Wnd::finishWorker);
    awakeFromNib();
    showGatewayChoice();
}

Phone_List_Wnd::~Phone_List_Wnd()
{
    // Nothing is shown any more: only let the worker end, while the fields
    // its updates reach still exist.
    m_worker.stopAndWait();
    if (Ph_List_DefaultInstance == this)
        Ph_List_DefaultInstance = nullptr;
    delete m_ui;
}

Phone_List_Wnd *Phone_List_Wnd::defaultInstance(QWidget *parent)
{
    if (!Ph_List_DefaultInstance)
        new Phone_List_Wnd(parent);
    return Ph_List_DefaultInstance;
}

void Phone_List_Wnd::awakeFromNib()
{
    corvane::applyApplicationBackground(this);
    m_portList->clear();
}

QTableView *Phone_List_Wnd::idPortList() const
{
    return m_ui->idPortList;
}

int Phone_List_Wnd::Open_Ph_List_Wnd()
{
    // A search may still run from the last opening, left by Continue offline.
    waitForWorker();
    if (claimModem()) {
        ph_find_thread.store(1);
        Find_Ph_List();
        ph_find_thread.store(0);
        releaseModem();
    }
    showGatewayChoice();
    corvane::waitServingEvents(std::chrono::milliseconds(m_pauseBeforeWizardMs));
    return corvane::runModal(this);
}

void Phone_List_Wnd::Find_Ph_List()
{
    corvane::updateOnInterfaceThread(this, [this] {
        m_probeTimer.stop();
        m_selectAfterProbe = false;
        m_prevIndex = kNoIndex;
        m_portList->clear();
        m_ui->idPortList->setFocus();
        for (QLineEdit *field : textFields())
            field->clear();
        resetServiceCentreState();
    });

    QStringList matchingServices;
    m_modem->FindModems(&matchingServices);
    QByteArray bsdPath;
    m_modem->GetModemPath(matchingServices, bsdPath, kDevicePathBufferSize, this);

    corvane::updateOnInterfaceThread(this, [this] {
        fitColumns();
        m_ui->idPortList->scrollToTop();
    });
}

void Phone_List_Wnd::fitColumns()
{
    // The last column (IMEI) stretches over the rest.
    for (int column = 0; column < corvane::DeviceTableModel::Imei; ++column)
        m_ui->idPortList->resizeColumnToContents(column);
}

void Phone_List_Wnd::Find_Ph_Thread()
{
    // ph_find_thread is raised by the press and lowered once the refill has
    // reached the table, so neither a second press nor the refill's own
    // selection notices can slip in between.
    Find_Ph_List();
}

void Phone_List_Wnd::Insert_port_in_List(const QString &path)
{
    const QString name = corvane::deviceDisplayName(path);
    corvane::updateOnInterfaceThread(this,
                                     [this, name, path] { Create_Port_List(name, path, QString(), QString()); });
}

void Phone_List_Wnd::Create_Port_List(const QString &name, const QString &Port_Det, const QString &Port_stat,
                                      const QString &Port_IMEI)
{
    m_portList->appendDevice(name, Port_Det, Port_stat, Port_IMEI);
}

void Phone_List_Wnd::Search_dev_Pressed()
{
    int idle = 0;
    if (!ph_find_thread.compare_exchange_strong(idle, 1))
        return;
    if (!claimModem()) {
        ph_find_thread.store(0);
        return;
    }
    startWorker(WorkerKind::Search, [this] { Find_Ph_Thread(); });
    emit searchStarted();
}

void Phone_List_Wnd::tableViewSelectionDidChange()
{
    if (ph_find_thread.load() == 1)
        return;

    const int row = firstSelectedRow();
    if (row < 0) {
        selectRow(m_prevIndex);
        return;
    }
    if (static_cast<uint32_t>(row) == m_prevIndex) {
        // Back on the shown row before its successor was probed.
        m_probeTimer.stop();
        return;
    }
    if (isModemBusy()) {
        // The modem object is in use: the shown device stays the selected row.
        selectRow(m_prevIndex);
        return;
    }
    if (m_probeDelayMs == 0)
        probeSelectedRow();
    else
        m_probeTimer.start(m_probeDelayMs);
}

bool Phone_List_Wnd::probeSelectedRow()
{
    m_probeTimer.stop();
    if (ph_find_thread.load() == 1)
        return false;
    const int first = firstSelectedRow();
    if (first < 0)
        return false;
    const uint32_t index = static_cast<uint32_t>(first);
    if (index == m_prevIndex)
        return false;
    if (!claimModem()) {
        selectRow(m_prevIndex);
        return false;
    }

    m_prevIndex = index;
    const corvane::DeviceEntry &entry = m_portList->at(first);
    m_ui->_comport_edit->setText(entry.COM_PORT);
    m_ui->_port_det_edit->setText(entry.PORT_DETAL);
    const QList<QLineEdit *> fields = textFields();
    for (qsizetype i = 2; i < fields.size(); ++i)
        fields.at(i)->clear();
    resetServiceCentreState();

    Cus_SMS_Num_STR.clear();
    m_probeEntry = entry;
    Show_Create_Modeless(corvane::deviceText::waitReadingPhone);
    startWorker(WorkerKind::Probe, [this] { Find_Ph_Value_Thread(); });
    emit probeStarted();
    return true;
}

void Phone_List_Wnd::Find_Ph_Value_Thread()
{
    // The please-wait sheet went up before this worker started and comes down
    // when it has ended (finishWorker), so nothing else reaches the modem meanwhile.
    OnGetSelected();
}

void Phone_List_Wnd::OnGetSelected()
{
    if (!m_probeEntry)
        return;
    const corvane::DeviceEntry entry = *m_probeEntry;
    corvane::updateOnInterfaceThread(this, [this, entry] {
        m_ui->_comport_edit->setText(entry.COM_PORT);
        m_ui->_port_det_edit->setText(entry.PORT_DETAL);
    });
    m_probeOutcome = corvane::probePhone(*m_modem, entry.PORT_DETAL, this);
}

void Phone_List_Wnd::showPhoneDetail(PhoneDetail field, const QString &text)
{
    corvane::updateOnInterfaceThread(this, [this, field, text] {
        if (QLineEdit *edit = detailField(field))
            edit->setText(text);
    });
}

void Phone_List_Wnd::Custom_SMSC_Pressed()
{
    const bool custom = m_ui->_cus_smsc_chk->isChecked();
    m_ui->_def_smsc_edit->setEnabled(!custom);
    m_ui->_cus_smsc_edit->setEnabled(custom);
}

void Phone_List_Wnd::controlTextDidChange(QLineEdit *control)
{
    if (control != m_ui->_cus_smsc_edit)
        return;
    const QString text = control->text();
    if (text.size() > corvane::kCustomSmscMaxLength)
        control->setText(corvane::cappedCustomSmsc(text));
}

void Phone_List_Wnd::Sel_Device_Pressed()
{
    if (m_ui->gatewayGroup->isChecked()) {
        selectGateway();
        return;
    }
    // Return straight after an arrow key: probe the row now and select it
    // once its details are in.
    if (m_probeTimer.isActive() && probeSelectedRow()) {
        m_selectAfterProbe = true;
        return;
    }
    Phone_Selected_Func();
}

void Phone_List_Wnd::Phone_Selected_Func()
{
    // A probe or search holds the modem object; its sheet or refill comes first.
    if (isModemBusy())
        return;

    const qsizetype count = m_portList->size();
    if (count == 0) {
        Show_MessageBox(corvane::deviceText::listEmpty);
        m_ui->idPortList->setFocus();
        return;
    }
    if (m_prevIndex >= count) {
        Show_MessageBox(corvane::deviceText::selectFromList);
        m_ui->idPortList->setFocus();
        return;
    }
    const bool customOn = m_ui->_cus_smsc_chk->isChecked();
    if (customOn && !corvane::isValidCustomSmsc(m_ui->_cus_smsc_edit->text())) {
        Show_MessageBox(corvane::deviceText::invalidCustomSmsc);
        m_ui->_cus_smsc_edit->setFocus();
        return;
    }

    const corvane::DeviceEntry entry = m_portList->at(m_prevIndex);
    m_ui->_comport_edit->setText(entry.COM_PORT);
    m_ui->_port_det_edit->setText(entry.PORT_DETAL);
    if (!claimModem())
        return;
    const int descriptor = m_modem->OpenSerialPort(entry.PORT_DETAL.toUtf8());
    if (descriptor == -1) {
        releaseModem();
        Show_MessageBox(corvane::deviceText::cannotOpen);
        return;
    }

    corvane::ScopedPleaseWait wait(pleaseWaitSaying(corvane::deviceText::waitCheckingPhone));
    corvane::SelectChoice choice;
    choice.customSmscOn = customOn;
    choice.defaultSmscEmpty = m_ui->_def_smsc_edit->text().isEmpty();
    choice.customSmscEmpty = m_ui->_cus_smsc_edit->text().isEmpty();
    const corvane::SelectOutcome outcome =
        corvane::checkPhoneForSelection(*m_modem, descriptor, entry.PORT_DETAL, choice, m_selectedPhoneTask);
    wait.hide();
    releaseModem();

    if (outcome != corvane::SelectOutcome::Accepted) {
        Show_MessageBox(corvane::selectRefusalText(outcome));
        return;
    }
    sel_port_name_str = entry.COM_PORT;
    sel_port_bsd_str = entry.PORT_DETAL;
    Cus_SMS_Num_STR = customOn ? m_ui->_cus_smsc_edit->text() : QString();
    done(1);
}

void Phone_List_Wnd::showGatewayChoice()
{
    m_gateway = corvane::readGatewaySettings();
    m_ui->gatewayGroup->setChecked(corvane::isGatewayDevicePath(sel_port_bsd_str));
    m_ui->gatewayUrlEdit->setText(m_gateway.account.sendsmsUrl.toString());
    m_ui->gatewayUserEdit->setText(m_gateway.account.user);
    m_ui->gatewayReportsEdit->setText(corvane::reportAddressText(m_gateway.listener));
    // The password kept is never put back in a field; the field only says there is one.
    m_ui->gatewayPasswordEdit->clear();
    m_ui->gatewayPasswordEdit->setPlaceholderText(
        m_gateway.account.password.isEmpty() ? QString() : corvane::deviceText::gatewayPasswordSet);
}

void Phone_List_Wnd::selectGateway()
{
    if (isModemBusy())
        return;
    const QUrl url = corvane::gatewayUrlFromText(m_ui->gatewayUrlEdit->text());
    if (url.isEmpty()) {
        Show_MessageBox(corvane::deviceText::gatewayUrlNeeded);
        m_ui->gatewayUrlEdit->setFocus();
        return;
    }
    corvane::DlrListenerAddress reports;
    if (!corvane::reportAddressFromText(m_ui->gatewayReportsEdit->text(), &reports)) {
        Show_MessageBox(corvane::deviceText::gatewayReportAddressNeeded);
        m_ui->gatewayReportsEdit->setFocus();
        return;
    }
    if (!claimModem())
        return;
    corvane::GatewaySettings chosen = corvane::readGatewaySettings();
    chosen.account.sendsmsUrl = url;
    chosen.listener = reports;
    chosen.account.user = m_ui->gatewayUserEdit->text();
    // An empty field keeps the password already kept.
    if (!m_ui->gatewayPasswordEdit->text().isEmpty())
        chosen.account.password = m_ui->gatewayPasswordEdit->text();
    m_gateway = chosen;
    Show_Create_Modeless(corvane::deviceText::waitCheckingGateway);
    const corvane::GatewayAccount account = m_gateway.account;
    const int timeoutMs = m_gatewayCheckTimeoutMs;
    startWorker(WorkerKind::GatewayCheck,
                [this, account, timeoutMs] { m_gatewayCheck = corvane::checkGateway(account, timeoutMs); });
}

void Phone_List_Wnd::finishGatewayCheck()
{
    Hide_Destroy_Modeless();
    releaseModem();
    using Result = corvane::GatewayCheck::Result;
    if (m_gatewayCheck.result != Result::Ready) {
        Show_MessageBox(m_gatewayCheck.message);
        QLineEdit *field = m_gatewayCheck.result == Result::BadCredentials ? m_ui->gatewayPasswordEdit
                                                                            : m_ui->gatewayUrlEdit;
        field->setFocus();
        field->selectAll();
        return;
    }
    QString error;
    if (!corvane::writeGatewaySettings(m_gateway, &error))
        Show_MessageBox(corvane::deviceText::gatewaySettingsNotSaved.arg(error));
    m_ui->gatewayPasswordEdit->clear();
    m_ui->gatewayPasswordEdit->setPlaceholderText(corvane::deviceText::gatewayPasswordSet);
    sel_port_name_str = corvane::kGatewayDeviceName;
    sel_port_bsd_str = m_gateway.account.sendsmsUrl.toString();
    Cus_SMS_Num_STR.clear();
    done(1);
}

void Phone_List_Wnd::ContinueOfflinePressed()
{
    sel_port_name_str.clear();
    sel_port_bsd_str.clear();
    done(0);
}

void Phone_List_Wnd::reject()
{
    // Escape and the close button choose nothing: unlike Continue offline,
    // they leave the selected device to the caller.
    m_probeTimer.stop();
    m_selectAfterProbe = false;
    done(kClosed);
}

PleaseWait_Modeless &Phone_List_Wnd::pleaseWaitSaying(const QString &text)
{
    if (!plz_wait_Window)
        plz_wait_Window = new PleaseWait_Modeless(this);
    plz_wait_Window->setPanelText(text);
    return *plz_wait_Window;
}

void Phone_List_Wnd::Show_Create_Modeless(const QString &text)
{
    pleaseWaitSaying(text).Show_Create_Modeless();
}

void Phone_List_Wnd::Hide_Destroy_Modeless()
{
    if (plz_wait_Window)
        plz_wait_Window->Hide_Destroy_Modeless();
}

void Phone_List_Wnd::waitForWorker()
{
    // Applies what the worker handed over before it ended, then its ending.
    m_worker.wait();
}

bool Phone_List_Wnd::claimModem()
{
    bool idle = false;
    return m_modemBusy.compare_exchange_strong(idle, true);
}

void Phone_List_Wnd::releaseModem()
{
    m_modemBusy.store(false);
}

void Phone_List_Wnd::startWorker(WorkerKind kind, std::function<void()> body)
{
    m_workerKind = kind;
    m_worker.start([body = std::move(body)](const std::atomic<bool> &) { body(); },
                   kind == WorkerKind::Search  ? QStringLiteral("device search")
                   : kind == WorkerKind::Probe ? QStringLiteral("phone probe")
                                               : QStringLiteral("gateway check"));
}

void Phone_List_Wnd::finishWorker()
{
    if (m_workerKind == WorkerKind::GatewayCheck) {
        finishGatewayCheck();
        return;
    }
    if (m_workerKind == WorkerKind::Search) {
        ph_find_thread.store(0);
        releaseModem();
        emit searchFinished();
        return;
    }

    Hide_Destroy_Modeless();
    if (m_probeEntry) {
        m_portList->setProbeResult(m_probeEntry->PORT_DETAL, statusText(m_probeOutcome), m_ui->_imei_edit->text());
        fitColumns();
    }
    m_probeEntry.reset();
    releaseModem();
    switch (m_probeOutcome) {
    case corvane::ProbeOutcome::CannotOpen:
        Show_MessageBox(corvane::deviceText::cannotOpen);
        break;
    case corvane::ProbeOutcome::NoAnswer:
        Show_MessageBox(corvane::deviceText::notWorking);
        break;
    case corvane::ProbeOutcome::DetailsRead:
        break;
    }
    emit probeFinished();
    const bool selectNow = std::exchange(m_selectAfterProbe, false);
    if (selectNow && m_probeOutcome == corvane::ProbeOutcome::DetailsRead)
        Phone_Selected_Func();
}

void Phone_List_Wnd::resetServiceCentreState()
{
    m_ui->_def_smsc_edit->setEnabled(true);
    m_ui->_cus_smsc_edit->setEnabled(false);
    m_ui->_cus_smsc_chk->setChecked(false);
}

int Phone_List_Wnd::firstSelectedRow() const
{
    const QModelIndexList rows = m_ui->idPortList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    return std::min_element(rows.begin(), rows.end(),
                            [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); })
        ->row();
}

void Phone_List_Wnd::selectRow(uint32_t row)
{
    QItemSelectionModel *selection = m_ui->idPortList->selectionModel();
    if (row < m_portList->size())
        selection->select(m_portList->index(static_cast<int>(row), 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else if (selection->hasSelection())
        selection->clearSelection();
}

QLineEdit *Phone_List_Wnd::detailField(PhoneDetail field) const
{
    switch (field) {
    case PhoneDetail::Manufacturer:
        return m_ui->_manfacturer_edit;
    case PhoneDetail::Model:
        return m_ui->_model_edit;
    case PhoneDetail::Imei:
        return m_ui->_imei_edit;
    case PhoneDetail::Imsi:
        return m_ui->_imsi_edit;
    case PhoneDetail::Battery:
        return m_ui->_battery_edit;
    case PhoneDetail::Signal:
        return m_ui->_signal_edit;
    case PhoneDetail::Operator:
        return m_ui->_operator_edit;
    case PhoneDetail::Revision:
        return m_ui->_revision_edit;
    case PhoneDetail::ServiceCentre:
        return m_ui->_def_smsc_edit;
    case PhoneDetail::SimCard:
        return m_ui->_sim_edit;
    }
    return nullptr;
}

QList<QLineEdit *> Phone_List_Wnd::textFields() const
{
    return {m_ui->_comport_edit,  m_ui->_port_det_edit, m_ui->_manfacturer_edit, m_ui->_model_edit,
            m_ui->_imei_edit,     m_ui->_imsi_edit,     m_ui->_battery_edit,     m_ui->_signal_edit,
            m_ui->_operator_edit, m_ui->_revision_edit, m_ui->_def_smsc_edit,    m_ui->_cus_smsc_edit,
            m_ui->_sim_edit};
}
