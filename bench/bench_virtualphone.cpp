// The virtual phone's own cost per exchange over its pseudo-terminal, so that
// timings of the modem dialogues can be read against it: a bare AT/OK and a
// PDU submission (prompt, data, end of message, +CMGS answer).

#include "Bench.h"

#include "virtualphone/VirtualPhone.h"

#include <QElapsedTimer>
#include <QFile>

#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Writes, then reads until the answer ends with `until`; false on a stall of a second.
bool exchange(int fd, const QByteArray &bytes, const QByteArray &until)
{
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        return false;
    QByteArray received;
    char buffer[256];
    while (!received.endsWith(until)) {
        pollfd readable {fd, POLLIN, 0};
        if (::poll(&readable, 1, 1000) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        received.append(buffer, n);
    }
    return true;
}

double microsecondsPer(int rounds, const std::function<bool()> &round)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        if (!round())
            return -1;
    }
    return timer.nsecsElapsed() / 1e3 / rounds;
}

} // namespace

CORVANE_BENCH("virtualphone exchange")
{
    corvane::VirtualPhoneProfile profile;
    profile.echo = false;
    corvane::VirtualPhone phone(profile);
    QString error;
    if (!phone.start({}, &error)) {
        bench::print(QStringLiteral("virtualphone: did not start: %1").arg(error));
        return;
    }
    const int fd = ::open(QFile::encodeName(phone.devicePath()).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        bench::print(QStringLiteral("virtualphone: cannot open %1").arg(phone.devicePath()));
        return;
    }
    const double at = microsecondsPer(2000, [&] { return exchange(fd, "AT\r\n", "\r\nOK\r\n"); });
    const double submission = microsecondsPer(500, [&] {
        return exchange(fd, "AT+CMGS=14\r\n", "\r\n> ") && exchange(fd, "00110005912143F50000FF0361F118", "")
               && exchange(fd, "\x1a\r\n", "\r\nOK\r\n");
    });
    ::close(fd);
    bench::print(QStringLiteral("virtualphone AT round trip: %1 us").arg(at, 0, 'f', 1));
    bench::print(QStringLiteral("virtualphone PDU submission: %1 us (%2 AT round trips)")
                     .arg(submission, 0, 'f', 1)
                     .arg(at > 0 ? submission / at : 0, 0, 'f', 1));
    bench::print(QStringLiteral("virtualphone submissions recorded: %1").arg(phone.submissions().size()));
}
