/*
 * Serves a send job from the window's thread: the inputs it starts from, its messages and
 * questions, and the progress it shows. Calls whose answer or effect the job waits for go through
 * callOnInterfaceThread, which is given a fallback where a result is needed. The others are queued
 * with updateOnInterfaceThread and capture values, since they may run after the call has returned.
 * setJobRows fixes m_jobRows before a job starts; readInputs picks the entries by it, and
 * reportRows uses it to turn a position in the job back into a table row. The report listener
 * stays here between jobs for attachGateway to reuse.
 */
#include "ui/sending/MainWindowSendHost.h"

#include "gateway/GatewayDevice.h"
#include "gateway/GatewaySettings.h"

#include "core/Prompter.h"
#include "core/SharedState.h"
#include "ui/core/InterfaceThread.h"
#include "recipients/RecipientTableModel.h"
#include "sending/LargeSendSetting.h"
#include "sending/SendReport.h"
#include "ui/sending/LateDeliveryRows.h"
#include "ui/sending/Send_Modeless.h"
#include "ui/sending/Send_Msg_Info.h"
#include "ui/sending/SimPinDialog.h"
#include "stores/ExclusionStore.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTextEdit>

// Gives the text without its formatting. A null composer, or a widget of neither kind, gives an
// empty string, because qobject_cast returns null for both.
QString corvane::composerTextOf(const QWidget *composer)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(composer))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(composer))
        return rich->toPlainText();
    return QString();
}

namespace {

// The fill question's answer that cancels the job.
constexpr int kFillCancelled = -1;

// A control the window does not have counts as switched off.
bool isOn(const QCheckBox *box)
{
    return box && box->isChecked();
}

QString textOf(const QComboBox *combo)
{
    return combo ? combo->currentText() : QString();
}

} // namespace

// The struct is copied, so the caller's may go; the widgets it points to are shared and must stay.
corvane::MainWindowSendHost::MainWindowSendHost(const SendWindowControls &controls) : m_controls(controls)
{
    // Both dialogs are used below without a null check. Q_ASSERT stops on a missing one in debug
    // builds only.
    Q_ASSERT(m_controls.progress && m_controls.fillQuestion);
}

QObject *corvane::MainWindowSendHost::context() const
{
    // The progress window is the send's own and goes with the main window.
    return m_controls.progress;
}

// Reads the controls and the shared device settings in one go, so the job works from values that
// no longer change under it. A null control leaves its field at the default, off or empty.
corvane::SendInputs corvane::MainWindowSendHost::readInputs() const
{
    SendInputs in;
    in.numberFieldText = m_controls.numberField ? m_controls.numberField->text() : QString();
    in.rows = jobRows();
    if (m_controls.recipients) {
        in.statuses.reserve(in.rows.size());
        // statuses runs parallel to rows, so entry i must come from the same table row as rows[i].
        // With m_jobRows {4, 7}, entry 1 is the status of table row 7; with no chosen rows, i is
        // the table row itself.
        for (qsizetype i = 0; i < in.rows.size(); ++i)
            in.statuses.append(m_controls.recipients->status(m_jobRows.isEmpty() ? int(i) : m_jobRows.at(i)));
    }
    in.composerText = composerTextOf(m_controls.composer);
    if (m_controls.previousComposerMessage)
        in.previousComposerMessage = *m_controls.previousComposerMessage;
    SendOptions &opt = in.options;
    opt.unicode = isOn(m_controls.unicode);
    // A missing box or a name that languageNamed does not know gives None, so no language table is
    // asked for.
    opt.languageTables = gsm::languageNamed(textOf(m_controls.languageTables)).value_or(gsm::NationalLanguage::None);
    if (m_controls.retries)
        opt.retries = m_controls.retries->value();
    // Compared with the item's visible text: renaming that item in the window would turn flash
    // off.
    opt.flash = textOf(m_controls.messageType) == QLatin1String("Notification");
    opt.skipDuplicates = isOn(m_controls.skipDuplicates);
    opt.exclusion = isOn(m_controls.exclusion);
    opt.saveSentItems = isOn(m_controls.saveSentItems);
    opt.saveTemplates = isOn(m_controls.saveTemplates);
    opt.delayedDelivery = isOn(m_controls.delayedDelivery);
    opt.delayedCountText = textOf(m_controls.delayedCount);
    opt.delayedTimeText = textOf(m_controls.delayedTime);
    opt.deliveryReports = isOn(m_controls.deliveryReports);
    // The minutes count only when reports are asked for. A spin box left at 10 with the report box
    // unticked gives 0, so the job has no wait.
    opt.waitReportsMinutes = opt.deliveryReports && m_controls.waitReports ? m_controls.waitReports->value() : 0;
    in.devicePath = sel_port_bsd_str;
    in.deviceName = sel_port_name_str;
    in.askAboveRows = readAskAboveRows();
    in.serviceCentre = Cus_SMS_Num_STR;
    return in;
}

// Reads the controls and settles the gateway in one handover, so the listener member is changed on
// the interface thread and not on the worker. If the window is gone the job gets a default
// SendInputs.
corvane::SendInputs corvane::MainWindowSendHost::inputs()
{
    return callOnInterfaceThread(
        context(),
        [this] {
            SendInputs in = readInputs();
            attachGateway(in);
            return in;
        },
        SendInputs());
}

// For any other device path in.gateway stays as it was. For the gateway it is always set, also
// when the listener could not be started.
void corvane::MainWindowSendHost::attachGateway(SendInputs &in)
{
    if (!isGatewayDevicePath(in.devicePath))
        return;
    const GatewaySettings settings = readGatewaySettings();
    GatewaySendSettings gateway;
    gateway.account = settings.account;
    gateway.limits = settings.limits;
    if (in.options.deliveryReports) {
        // A changed address takes a new listener; the last job's are over.
        const DlrListenerAddress where = m_reportListener ? m_reportListener->where() : DlrListenerAddress();
        // The listener is kept while its address matches. A port of 0 in the settings accepts
        // whatever port it has now: at port 5000, settings of 0 keep it and settings of 6000
        // replace it. The assignment destroys the old listener before the new one is started
        // below.
        if (!m_reportListener || where.address != settings.listener.address
            || (settings.listener.port != 0 && where.port != settings.listener.port))
            m_reportListener = std::make_unique<DlrListener>(settings.listener);
        // A listener that is already running is used as it is. If start fails, reportListener is
        // not set and the reason is left in reportsRefused, which travels to the job with the
        // other settings.
        if (m_reportListener->isListening() || m_reportListener->start(&gateway.reportsRefused))
            gateway.reportListener = m_reportListener.get();
    }
    in.gateway = gateway;
}

// SendFocus::None and a control the window lacks both leave the focus where it is.
void corvane::MainWindowSendHost::focus(SendFocus target) const
{
    QWidget *widget = nullptr;
    switch (target) {
    case SendFocus::None:
        break;
    case SendFocus::NumberField:
        widget = m_controls.numberField;
        break;
    case SendFocus::DelayedCount:
        widget = m_controls.delayedCount;
        break;
    case SendFocus::DelayedTime:
        widget = m_controls.delayedTime;
        break;
    }
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
}

void corvane::MainWindowSendHost::showMessage(const QString &text, SendFocus target)
{
    // On the interface thread, so the box comes after every queued progress update.
    callOnInterfaceThread(context(), [&] {
        // A message ends the job: it does not go over a Stop question left open.
        m_controls.progress->withdrawStopQuestion();
        // The focus is set only after the box has been answered, or the box would take it away
        // again.
        Show_MessageBox(text);
        focus(target);
    });
}

// A window that is gone answers no.
bool corvane::MainWindowSendHost::askYesNo(const QString &text)
{
    return callOnInterfaceThread(context(), [&] { return Show_YES_NO_MessageBox(text); }, false);
}

bool corvane::MainWindowSendHost::askYesNoDefaultNo(const QString &text)
{
    // The qualified name reaches the free function. Unqualified, it would find this member again
    // and call it without end.
    return callOnInterfaceThread(context(), [&] { return corvane::askYesNoDefaultNo(text); }, false);
}

std::optional<QString> corvane::MainWindowSendHost::askSimPin(int triesLeft)
{
    // Over the progress window, which covers the main window meanwhile. An
    // accepted PIN has at least four digits, so empty means cancelled; a plain
    // QString crosses threads where GCC misreads an empty optional's move.
    const QString pin = callOnInterfaceThread(
        context(), [&] { return askForSimPin(m_controls.progress, triesLeft).value_or(QString()); }, QString());
    if (pin.isEmpty())
        return std::nullopt;
    return pin;
}

// Returns the dialog's own result, or kFillCancelled when the window is gone; in that case the
// remembered message stays unchanged too.
int corvane::MainWindowSendHost::runFillQuestion(const QString &message)
{
    return callOnInterfaceThread(
        context(),
        [&] {
            // The text counts as asked about only once answered, so a
            // cancelled question comes again at the next Send.
            const int result = m_controls.fillQuestion->runQuestion(message);
            if ((result == 1 || result == 0) && m_controls.previousComposerMessage)
                *m_controls.previousComposerMessage = message;
            // Only result 1 repaints the table; the other answers leave its view alone.
            if (result == 1 && m_controls.recipientTable)
                m_controls.recipientTable->viewport()->update();
            return result;
        },
        kFillCancelled);
}

// Reads the table as it is now, not as inputs() found it, so messages filled in since then are
// seen. The same m_jobRows is used, so the positions still match those of the inputs.
QList<RecipientEntry> corvane::MainWindowSendHost::rows()
{
    return callOnInterfaceThread(context(), [this] { return jobRows(); }, QList<RecipientEntry>());
}

// Keeps the order and any repeats, and drops numbers outside the table: with five rows, {3, 9, -1,
// 0} becomes {3, 0}.
void corvane::MainWindowSendHost::setJobRows(const QList<int> &rows)
{
    m_jobRows.clear();
    const int count = m_controls.recipients ? m_controls.recipients->rowCount() : 0;
    for (int i : rows) {
        if (i >= 0 && i < count)
            m_jobRows.append(i);
    }
    // The fill question gets the same rows, so it fills the messages of the rows the job will
    // send.
    m_controls.fillQuestion->setFillRows(m_jobRows);
}

QList<RecipientEntry> corvane::MainWindowSendHost::jobRows() const
{
    if (!m_controls.recipients)
        return {};
    const RecipientList &list = m_controls.recipients->list();
    if (m_jobRows.isEmpty())
        return list.rows();
    QList<RecipientEntry> rows;
    rows.reserve(m_jobRows.size());
    // value() gives an empty entry for a row that no longer exists. Skipping it instead would
    // shift the later entries away from their places in m_jobRows.
    for (int i : m_jobRows)
        rows.append(list.rows().value(i));
    return rows;
}

// Takes results by their position in the job and writes them to the table rows these came from.
// With m_jobRows {4, 7}, result 1 goes to row 7.
void corvane::MainWindowSendHost::reportRows(const QList<RowResult> &rows)
{
    QList<int> indexes;
    QStringList numbers;
    QList<RecipientStatus> statuses;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A result beyond the chosen rows gets -1, which the check below keeps as no row.
        indexes.append(m_jobRows.isEmpty() ? int(i) : m_jobRows.value(i, -1));
        numbers.append(rows.at(i).number);
        statuses.append(RecipientStatus(rows.at(i)));
    }
    // The window may be going away while the job winds down.
    QPointer<RecipientTableModel> model = m_controls.recipients;
    if (!model)
        return;
    // Everything is captured by value, because the worker's lists may be gone when this runs.
    updateOnInterfaceThread(model, [=] {
        // The window is covered while the job runs, but a row that is no
        // longer where the job found it gets no status rather than another's.
        QList<int> still = indexes;
        for (qsizetype i = 0; i < still.size(); ++i) {
            if (still.at(i) < 0 || still.at(i) >= model->rowCount()
                || model->list().at(still.at(i)).Number != numbers.at(i))
                still[i] = -1;
        }
        // still and statuses keep equal length: a row that dropped out is marked -1, not removed,
        // so each status stays beside its own row.
        model->setStatuses(still, statuses);
    });
}

void corvane::MainWindowSendHost::lateDeliveries(const QList<LateDelivery> &rows)
{
    QPointer<RecipientTableModel> model = m_controls.recipients;
    if (model)
        updateOnInterfaceThread(model, [model, rows] { showLateDeliveries(*model, rows); });
}

corvane::ExclusionNumbers corvane::MainWindowSendHost::rebuildExclusionNumbers()
{
    // The files are read here on the worker; only the swap happens on the interface thread.
    ExclusionNumbers numbers = readAppliedExclusionNumbers();
    // The call is awaited, so the model already holds the new numbers when the job gets its copy,
    // and capturing the local list by reference is sound.
    callOnInterfaceThread(context(), [&] {
        if (m_controls.exclusionNumbers)
            m_controls.exclusionNumbers->setList(numbers);
    });
    return numbers;
}

void corvane::MainWindowSendHost::showProgressInitialising(int rowCount)
{
    // Awaited, unlike the updates that follow, so the window is up before the job goes on to the
    // device.
    callOnInterfaceThread(context(), [&] { m_controls.progress->showInitialising(rowCount); });
}

void corvane::MainWindowSendHost::showProgressSending()
{
    // The queued call holds the dialog and not the host, so it does not depend on the host when it
    // runs. The other queued updates below do the same.
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [progress] { progress->showSending(); });
}

void corvane::MainWindowSendHost::showRow(int rowNumber, int rowCount, const QString &number)
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [=] { progress->showRow(rowNumber, rowCount, number); });
}

void corvane::MainWindowSendHost::setCurrentNumberText(const QString &text)
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [=] { progress->setCurrentNumberText(text); });
}

void corvane::MainWindowSendHost::setMessageProgress(int value)
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [=] { progress->setMessageProgress(value); });
}

void corvane::MainWindowSendHost::startActivity()
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [progress] { progress->startTimerThread(); });
}

void corvane::MainWindowSendHost::stopActivity()
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [progress] { progress->stopTimerThread(); });
}

void corvane::MainWindowSendHost::pauseStarted(const QString &fullText, int milliseconds)
{
    (void)milliseconds; // the job tells each second as it goes
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [=] { progress->Pausing_Timer_Thread(fullText); });
}

void corvane::MainWindowSendHost::pauseProgress(int remainingMilliseconds)
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [=] { progress->showPauseLeft(remainingMilliseconds); });
}

void corvane::MainWindowSendHost::pauseEnded()
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [progress] { progress->endPause(); });
}

void corvane::MainWindowSendHost::reportWaitProgress(int remainingMilliseconds, int rowsWaiting)
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [=] { progress->showReportWait(remainingMilliseconds, rowsWaiting); });
}

void corvane::MainWindowSendHost::reportWaitEnded()
{
    Send_Modeless *progress = m_controls.progress;
    updateOnInterfaceThread(progress, [progress] { progress->endReportWait(); });
}

void corvane::MainWindowSendHost::closeProgress()
{
    // Awaited, so the progress window is hidden before the job carries on.
    callOnInterfaceThread(context(), [this] { m_controls.progress->closeProgress(); });
}
