// corvane-send: the window application's send job from the command line, for
// scheduled notices and machines without a screen. --help lists the options.

#include "cli/DeviceCommands.h"
#include "cli/GatewayPassword.h"
#include "cli/SendArguments.h"
#include "cli/SendPlan.h"
#include "cli/TerminalSendHost.h"
#include "core/DataFolder.h"
#include "core/DeveloperLog.h"
#include "device/DemoPhone.h"
#include "gateway/DlrListener.h"
#include "gateway/GatewaySettings.h"
#include "modem/MFCSMS.h"
#include "recipients/HomeRegion.h"
#include "sending/JobJournal.h"
#include "sending/LiveSendReport.h"
#include "sending/SendJob.h"
#include "sending/SendReport.h"
#include "stores/ExclusionStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include <pthread.h>
#include <unistd.h>

static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt handler may only touch a lock-free flag");

namespace {

// Same text as the window shows when the data folder cannot be made.
const QString kCannotAccessData = QStringLiteral("Can not access Corvane Data file.");

// The job's stop and hold; only the interrupt handler sets anything in it.
corvane::StopFlags gJobRequests;

extern "C" void stopOnInterrupt(int)
{
    gJobRequests.stop.store(true);
}

// Ctrl-C, a closed terminal (SIGHUP) and a scheduler's stop (SIGTERM).
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void setInterruptBlocked(bool blocked)
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kStopSignals)
        sigaddset(&set, signal);
    pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

// Each of them is the Stop button. The job clears Stop when it starts
// sending, so a signal is held back until then and arrives the moment it can
// count. The handler resets itself: a second one ends the program at once
// (every record written so far is on disk by then).
void installStopOnInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = stopOnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
}

void writeLine(QIODevice &device, const QString &line)
{
    device.write((line + QLatin1Char('\n')).toUtf8());
}

// A run refused before it starts leaves no older report that could be taken
// for this run's; the --from-report file itself is this run's input, left as it is.
void removeOlderReport(const corvane::SendRequest &request)
{
    if (request.reportFile.isEmpty() || !corvane::isSendReport(request.reportFile))
        return;
    if (!request.fromReport.isEmpty()
        && QFileInfo(request.fromReport).canonicalFilePath() == QFileInfo(request.reportFile).canonicalFilePath())
        return;
    QFile::remove(request.reportFile);
}

int runSend(corvane::SendRequest request, QIODevice &err)
{
    // Demo mode: the window's virtual phone, on a pseudo-terminal of its own
    // for as long as the job runs.
    std::unique_ptr<corvane::DemoPhone> demoPhone;
    if (request.demo) {
        demoPhone = std::make_unique<corvane::DemoPhone>();
        QString error;
        if (!demoPhone->start(&error)) {
            writeLine(err, QStringLiteral("corvane-send: the virtual phone did not start: ") + error);
            return 1;
        }
        request.device = demoPhone->devicePath();
        writeLine(err, QStringLiteral("Demo: sending through the built-in virtual phone; nothing is sent."));
    }
    const corvane::SendPlan plan = corvane::buildSendPlan(request);
    // A line that is no number is never dropped without a word.
    for (const QString &note : corvane::invalidLineNotes(plan.invalidLines))
        writeLine(err, note);
    if (!plan.error.isEmpty()) {
        writeLine(err, plan.error);
        removeOlderReport(request);
        return 2;
    }
    for (const QString &note : plan.notes)
        writeLine(err, note);

    // The data folder is made only when a store is used, or by the job's
    // journal once the rows start, so a refused run needs no writable home.
    const QString resourcePath = corvane::resourcePathFor(request);
    corvane::setStorePaths(resourcePath);
    const corvane::SendOptions &options = request.options;
    if (options.saveSentItems || options.saveTemplates || options.exclusion) {
        if (!corvane::createResourceFolder(resourcePath)) {
            writeLine(err, kCannotAccessData);
            removeOlderReport(request);
            return 2;
        }
        corvane::tightenDataFolder();
        Check_Path_And_Create_Files();
    }

    // From here on the report tells this run: every row as it stands now.
    std::unique_ptr<corvane::LiveSendReport> report;
    if (!request.reportFile.isEmpty()) {
        report = std::make_unique<corvane::LiveSendReport>(request.reportFile, plan.reportRows, plan.jobRows,
                                                           plan.inputs.composerText);
        if (!report->write()) {
            // The report there before is kept as it was; nothing is sent.
            writeLine(err, report->error());
            return 1;
        }
    }
    // Before the device is opened: a send must not go ahead while someone on
    // an applied list could be messaged because the list cannot be used.
    if (options.exclusion) {
        const corvane::ExclusionNumbers inForce = corvane::readAppliedExclusionNumbers();
        const QStringList &unusable = inForce.unusableLists();
        if (!unusable.isEmpty()) {
            writeLine(err, QStringLiteral("corvane-send: these exclusion lists cannot be used, nothing was sent:"));
            for (const QString &line : unusable)
                writeLine(err, QStringLiteral("  ") + line);
            return 2;
        }
        // Every applied list gave numbers or is named above, so no number
        // means no list is applied: a fresh or mistyped data folder, or cron
        // under another HOME.
        if (inForce.size() == 0) {
            writeLine(err, QStringLiteral("corvane-send: --exclusions: no exclusion list is applied in the data folder "
                                          "%1, nothing was sent.")
                               .arg(QDir::toNativeSeparators(Corvane_Data_Folder_Path)));
            return 2;
        }
    }

    // The PIN is read before the device is opened: a file that cannot be read sends nothing.
    std::optional<QString> simPin;
    if (!request.pinFile.isEmpty()) {
        QFile file(request.pinFile);
        if (!file.open(QIODevice::ReadOnly)) {
            writeLine(err, QStringLiteral("corvane-send: --pin-file %1: %2").arg(request.pinFile, file.errorString()));
            return 2;
        }
        simPin = QString::fromUtf8(file.readLine(64)).trimmed();
    } else if (qEnvironmentVariableIsSet("CORVANE_PIN")) {
        simPin = qEnvironmentVariable("CORVANE_PIN").trimmed();
    }

    // Read before anything is sent, like the PIN; the password goes nowhere but the requests.
    corvane::SendInputs inputs = plan.inputs;
    if (!request.gatewayUrl.isEmpty()) {
        corvane::GatewaySendSettings gateway;
        gateway.account.sendsmsUrl = QUrl(request.gatewayUrl);
        gateway.account.user = request.gatewayUser;
        QString error;
        if (!corvane::readGatewayPassword(request.gatewayPasswordFile, &gateway.account.password, &error)) {
            writeLine(err, QStringLiteral("corvane-send: ") + error);
            return 2;
        }
        gateway.limits.inFlight = request.gatewayInFlight;
        gateway.limits.maxParts = request.gatewayMaxParts;
        gateway.paceMs = request.sendIntervalMs;
        inputs.gateway = gateway;
    }
    // The window's listener, at the window's address: the gateway may
    // already be set to reach it there.
    std::unique_ptr<corvane::DlrListener> reportListener;
    if (inputs.gateway && inputs.options.deliveryReports) {
        reportListener = std::make_unique<corvane::DlrListener>(corvane::readGatewaySettings().listener);
        if (reportListener->start(&inputs.gateway->reportsRefused))
            inputs.gateway->reportListener = reportListener.get();
    }

    MFCSMS modem;
    corvane::TerminalSendHost host(inputs, err, isatty(STDERR_FILENO) == 1, request.allowBlank);
    host.setInvalidLineCount(int(plan.invalidLines.size()));
    host.setSimPin(simPin);
    host.setOnSending([] { setInterruptBlocked(false); });
    installStopOnInterrupt();

    corvane::SendJobSettings settings;
    settings.paceMs = request.sendIntervalMs;
    corvane::SendJob job(modem, host, settings);
    job.setStopFlags(&gJobRequests);
    corvane::JobJournal journal(QString::fromLatin1(corvane::kCommandLineJournalOrigin));
    job.addRecorder(&journal);
    job.addRecorder(&host.outcomeRecorder());
    if (report) {
        // Reports that come after the run update the file too, wherever the next run starts.
        journal.setReport(QFileInfo(request.reportFile).absoluteFilePath(), plan.jobRows);
        job.addRecorder(report.get());
    }
    job.Send_SMS_Thread();
    const corvane::SendSummary summary = job.summary();
    const QString closing = host.summaryText(summary);
    if (!closing.isEmpty())
        writeLine(err, closing);
    int status = corvane::exitStatusFor(summary);
    if (!plan.invalidLines.isEmpty())
        status = std::max(status, 1);
    if (report && !report->error().isEmpty()) {
        writeLine(err, report->error());
        status = std::max(status, 1);
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread exists, so that every later one inherits the mask.
    setInterruptBlocked(true);
    // A reader that goes away (| head) must not end the job half way: the
    // writes fail instead, and the job and its summary go on.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    // The same name as the window application: the same data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    corvane::setHomeRegion(corvane::defaultHomeRegion());

    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);

    const QStringList arguments = QCoreApplication::arguments();
    const corvane::ParsedArguments parsed = corvane::parseSendArguments(arguments);
    corvane::startDeveloperLog(parsed.request.developerLog);
    if (!parsed.error.isEmpty()) {
        writeLine(err, QStringLiteral("corvane-send: ") + parsed.error);
        writeLine(err, QStringLiteral("Try corvane-send --help."));
        removeOlderReport(parsed.request);
        return 2;
    }

    using Action = corvane::SendRequest::Action;
    switch (parsed.request.action) {
    case Action::Help:
        out.write(parsed.helpText.toUtf8());
        return 0;
    case Action::Version:
        writeLine(out, QStringLiteral("corvane-send ") + QCoreApplication::applicationVersion());
        return 0;
    case Action::ListDevices: {
        setInterruptBlocked(false);
        std::unique_ptr<corvane::DemoPhone> demoPhone;
        if (parsed.request.demo) {
            demoPhone = std::make_unique<corvane::DemoPhone>();
            demoPhone->start();
        }
        MFCSMS modem;
        corvane::listDevices(modem, out);
        return 0;
    }
    case Action::Probe: {
        setInterruptBlocked(false);
        MFCSMS modem;
        return corvane::probeDevice(modem, parsed.request.device, out, err);
    }
    case Action::Send:
        break;
    }
    if (parsed.request.regionGiven)
        corvane::setHomeRegion(parsed.request.region);
    return runSend(parsed.request, err);
}
