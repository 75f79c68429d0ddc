// corvane-virtual-phone: a phone on a pseudo-terminal for tests and the demo.
// Prints the device path as its first line. It never outlives its parent,
// a SIGTERM or SIGINT, or --max-seconds.

#include "virtualphone/PhoneCommandLine.h"
#include "virtualphone/VirtualPhone.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const pid_t parent = getppid();
    // Asked for before anything else, then checked: a parent that died
    // before the request leaves this process with another parent already.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        return 1;
    // A reader that went away must not end the phone before it takes its link away.
    std::signal(SIGPIPE, SIG_IGN);

    // The signals that end the phone are taken synchronously below; blocked
    // here, before the phone's thread starts, so that no thread takes them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QCoreApplication app(argc, argv);
    corvane::PhoneOptions options;
    QString text;
    switch (corvane::parsePhoneCommandLine(app.arguments(), &options, &text)) {
    case corvane::PhoneCommandLineResult::Help:
        std::fputs(qPrintable(text), stdout);
        return 0;
    case corvane::PhoneCommandLineResult::Error:
        std::fprintf(stderr, "corvane-virtual-phone: %s\n", qPrintable(text));
        return 2;
    case corvane::PhoneCommandLineResult::Run:
        break;
    }

    corvane::VirtualPhone phone(options.profile);
    if (!options.receivedPath.isEmpty())
        phone.setJsonLogPath(options.receivedPath);
    QString error;
    if (!phone.start(options.link, &error)) {
        std::fprintf(stderr, "corvane-virtual-phone: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(phone.devicePath()));
    std::fflush(stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.maxSeconds);
    const timespec tick {0, 200 * 1000 * 1000};
    while (std::chrono::steady_clock::now() < deadline && getppid() == parent) {
        if (sigtimedwait(&endSignals, nullptr, &tick) > 0)
            break;
    }
    phone.stop();
    return 0;
}
