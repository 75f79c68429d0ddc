// corvane-send: the window application's send job from the command line, for
// scheduled notices and machines without a screen. --help lists the options.

#include "cli/DeviceCommands.h"
#include "cli/SendArguments.h"
#include "cli/SendPlan.h"
#include "cli/TerminalSendHost.h"
#include "core/DataFolder.h"
#include "core/DeveloperLog.h"
#include "modem/MFCSMS.h"
#include "sending/SendJob.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

#include <pthread.h>
#include <unistd.h>

static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt handler may only touch a lock-free flag");

namespace {

// Same text as the window shows when the data folder cannot be made.
const QString kCannotAccessData = QStringLiteral("Can not access Corvane Data file.");

extern "C" void stopOnInterrupt(int)
{
    Stop_SMS_Sending_Now.store(true);
}

void setInterruptBlocked(bool blocked)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

// Ctrl-C is the Stop button. The job clears Stop when it starts sending, so
// an interrupt is held back until then and arrives the moment it can count.
// The handler resets itself: a second Ctrl-C ends the program at once.
void installStopOnInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = stopOnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

void writeLine(QIODevice &device, const QString &line)
{
    device.write((line + QLatin1Char('\n')).toUtf8());
}

int runSend(const corvane::SendRequest &request, QIODevice &err)
{
    const corvane::SendPlan plan = corvane::buildSendPlan(request);
    if (!plan.error.isEmpty()) {
        writeLine(err, plan.error);
        return 2;
    }
    for (const QString &note : plan.notes)
        writeLine(err, note);

    // The data folder is made only when a store is used, so a plain send
    // needs no writable home.
    const QString resourcePath = corvane::resourcePathFor(request);
    corvane::setStorePaths(resourcePath);
    const corvane::SendOptions &options = request.options;
    if (options.saveSentItems || options.saveTemplates || options.exclusion) {
        if (!corvane::createResourceFolder(resourcePath)) {
            writeLine(err, kCannotAccessData);
            return 2;
        }
        Check_Path_And_Create_Files();
    }

    MFCSMS modem;
    corvane::TerminalSendHost host(plan.inputs, err, isatty(STDERR_FILENO) == 1, request.allowBlank);
    host.setOnSending([] { setInterruptBlocked(false); });
    installStopOnInterrupt();

    corvane::SendJob job(modem, host);
    job.Send_SMS_Thread();
    const corvane::SendSummary summary = job.summary();
    const QString closing = host.summaryText(summary);
    if (!closing.isEmpty())
        writeLine(err, closing);
    return corvane::exitStatusFor(summary);
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread exists, so that every later one inherits the mask.
    setInterruptBlocked(true);

    QCoreApplication app(argc, argv);
    // The same name as the window application: the same data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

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
    return runSend(parsed.request, err);
}
