#include "virtualphone/VirtualPhone.h"

#include "virtualphone/PhoneDialogue.h"
#include "virtualphone/PseudoTerminal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace corvane {

namespace {
using Clock = std::chrono::steady_clock;

// How often a phone nobody has open looks again whether a client came back:
// the master reports hang-up continuously while no slave is open. Right
// after a hang-up (or the start) the next client usually comes within
// moments, so the looks begin a millisecond apart and slow down to this.
constexpr int kReconnectPollMs = 20;

// Makes link point at target in one step, so a client never finds the link
// missing: a new link beside it is renamed over the old one.
bool pointSymlink(const QString &link, const QString &target, QString *error)
{
    const QByteArray linkName = QFile::encodeName(link);
    const QByteArray next = linkName + ".next";
    ::unlink(next.constData());
    if (::symlink(QFile::encodeName(target).constData(), next.constData()) != 0
        || ::rename(next.constData(), linkName.constData()) != 0) {
        *error = QStringLiteral("symlink %1: %2").arg(link, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(next.constData());
        return false;
    }
    return true;
}

int millisecondsUntil(Clock::time_point when)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, INT_MAX));
}
} // namespace

VirtualPhone::VirtualPhone(VirtualPhoneProfile profile)
    : m_profile(std::move(profile))
    , m_terminal(std::make_unique<PseudoTerminal>())
{
}

VirtualPhone::~VirtualPhone()
{
    stop();
}

bool VirtualPhone::start(const QString &symlinkPath, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        stop();
        return false;
    };
    if (m_thread.joinable())
        return fail(QStringLiteral("the phone is already running"));
    if (!m_terminal->open(error))
        return false;

    if (!symlinkPath.isEmpty()) {
        const QFileInfo existing(symlinkPath);
        if (existing.exists() && !existing.isSymLink())
            return fail(QStringLiteral("%1 exists and is not a symbolic link").arg(symlinkPath));
        QString reason;
        if (!pointSymlink(symlinkPath, m_terminal->slavePath(), &reason))
            return fail(reason);
        m_symlinkPath = symlinkPath;
    }
    {
        const std::lock_guard lock(m_pathMutex);
        m_slavePath = m_terminal->slavePath();
    }

    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];

    m_dialogue = std::make_unique<PhoneDialogue>(m_profile, m_recorder);
    m_hungUp = false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void VirtualPhone::stop()
{
    m_running = false;
    if (m_thread.joinable()) {
        const char wake = 'x';
        [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &wake, 1);
        m_thread.join();
    }
    m_terminal->close();
    for (int *fd : {&m_wakeRead, &m_wakeWrite}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    if (!m_symlinkPath.isEmpty()) {
        if (QFileInfo(m_symlinkPath).isSymLink())
            QFile::remove(m_symlinkPath);
        m_symlinkPath.clear();
    }
}

QString VirtualPhone::devicePath() const
{
    return m_symlinkPath.isEmpty() ? slavePath() : m_symlinkPath;
}

QString VirtualPhone::slavePath() const
{
    const std::lock_guard lock(m_pathMutex);
    return m_slavePath;
}

QList<ReceivedMessage> VirtualPhone::submissions() const
{
    return m_recorder.submissions();
}

QList<ReceivedMessage> VirtualPhone::messages() const
{
    return m_recorder.messages();
}

QStringList VirtualPhone::commandLog() const
{
    return m_recorder.commandLog();
}

bool VirtualPhone::waitForMessages(int count, int timeoutMs) const
{
    return m_recorder.waitForMessages(count, timeoutMs);
}

void VirtualPhone::setJsonLogPath(const QString &path)
{
    m_recorder.setJsonLogPath(path);
}

bool VirtualPhone::pause(int ms)
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (m_running) {
        pollfd wake {m_wakeRead, POLLIN, 0};
        const int left = millisecondsUntil(until);
        if (left == 0)
            return true;
        if (::poll(&wake, 1, left) > 0)
            return false;
    }
    return false;
}

bool VirtualPhone::writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size() && m_running) {
        const ssize_t n = ::write(m_terminal->masterFd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The client is not reading; wait for room, or for stop.
            pollfd fds[2] = {{m_terminal->masterFd(), POLLOUT, 0}, {m_wakeRead, POLLIN, 0}};
            if (::poll(fds, 2, -1) > 0 && fds[1].revents)
                return false;
        } else {
            return false; // nobody has the line open: the bytes are lost, as on a real line
        }
    }
    return done == bytes.size();
}

void VirtualPhone::freeLineForNextClient()
{
    // A descriptor of the phone's own kept on the line would hide every
    // hang-up, so the line is only opened for this look.
    const QByteArray slave = QFile::encodeName(m_terminal->slavePath());
    const int fd = ::open(slave.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        m_busyLooks = 0;
        // Answers to a client that had gone are lost, as on a real line,
        // instead of waiting for the next one.
        ::tcflush(fd, TCIFLUSH);
        // Opened: the flag was clear, or this is root, whom it does not stop.
        // Root clears a flag left behind for the clients it would stop; for
        // anyone else a flag set by now belongs to a client that came since.
        int exclusive = 0;
        if (::geteuid() == 0 && ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive)
            ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return;
    }
    if (errno != EBUSY) {
        m_busyLooks = 0;
        return;
    }
    // Busy: either the flag was left behind, or a client opened the line and
    // took it since the hang-up was seen. The master tells which, but a client
    // that came and went between the open and the look would pass for a flag
    // left behind: only a second look, a pause later, moves the line, as a
    // client's flag would have gone with it.
    pollfd master {m_terminal->masterFd(), POLLIN, 0};
    if (!(::poll(&master, 1, 0) > 0 && (master.revents & POLLHUP))) {
        m_busyLooks = 0;
        return;
    }
    if (++m_busyLooks < 2)
        return;
    m_busyLooks = 0;
    offerFreshLine();
}

bool VirtualPhone::offerFreshLine()
{
    auto fresh = std::make_unique<PseudoTerminal>();
    QString error;
    if (!fresh->open(&error))
        return false;
    if (!m_symlinkPath.isEmpty() && !pointSymlink(m_symlinkPath, fresh->slavePath(), &error))
        return false;
    {
        const std::lock_guard lock(m_pathMutex);
        m_slavePath = fresh->slavePath();
    }
    m_terminal = std::move(fresh);
    return true;
}

void VirtualPhone::run()
{
    const int every = m_profile.unsolicitedEveryMs;
    const auto started = Clock::now();
    auto nextUnsolicited = started + std::chrono::milliseconds(every);
    auto clock = [&] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
    };
    bool clientPresent = true;
    int idlePauseMs = 1;
    char buffer[512];

    while (m_running) {
        int timeout = -1;
        if (every > 0)
            timeout = millisecondsUntil(nextUnsolicited);
        if (const std::optional<qint64> due = m_dialogue->nextReportDueMs()) {
            // A report due while a command is half received waits for the line to be free.
            const int wait = m_dialogue->isIdle() ? int(std::clamp<qint64>(*due - clock(), 0, INT_MAX))
                                                  : kReconnectPollMs;
            timeout = timeout < 0 ? wait : std::min(timeout, wait);
        }
        pollfd fds[2] = {{m_terminal->masterFd(), POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;

        bool clientGone = false;
        // A hang-up may be seen before the last bytes the client wrote have
        // come through; the read takes them first and fails only once the line
        // is empty, so nothing of the old client is left for the next one.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(m_terminal->masterFd(), buffer, sizeof buffer);
            if (n > 0) {
                clientPresent = true;
                m_dialogue->advanceTo(clock());
                const QList<PhoneOutput> outputs = m_dialogue->receive(QByteArray(buffer, n));
                // Before the answer goes: whoever got it may ask at once.
                m_owesReports = m_dialogue->nextReportDueMs().has_value();
                for (const PhoneOutput &output : outputs) {
                    if (output.delayMs > 0 && !pause(output.delayMs))
                        return;
                    if (output.hangUp) {
                        m_terminal->close();
                        m_hungUp = true;
                        return;
                    }
                    writeAll(output.bytes);
                }
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (!(n < 0 && errno == EAGAIN) || (fds[0].revents & (POLLHUP | POLLERR))) {
                clientGone = true;
            }
        } else {
            clientPresent = true;
        }

        if (clientGone) {
            if (clientPresent) {
                m_dialogue->dropLine();
                idlePauseMs = 1;
            }
            clientPresent = false;
            freeLineForNextClient();
            if (!pause(idlePauseMs))
                return;
            idlePauseMs = std::min(idlePauseMs * 2, kReconnectPollMs);
        }

        // Reports are stored as they come, whether or not a client is there to be told.
        if (m_dialogue->isIdle() || !clientPresent) {
            m_dialogue->advanceTo(clock());
            const QByteArray reports = m_dialogue->deliverDueReports();
            m_owesReports = m_dialogue->nextReportDueMs().has_value();
            if (clientPresent && !reports.isEmpty())
                writeAll(reports);
        }

        if (every > 0 && Clock::now() >= nextUnsolicited) {
            if (clientPresent && m_dialogue->isIdle())
                writeAll(m_dialogue->nextUnsolicited());
            nextUnsolicited = Clock::now() + std::chrono::milliseconds(every);
        }
    }
}

} // namespace corvane
