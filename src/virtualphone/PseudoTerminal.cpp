#include "virtualphone/PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace corvane {

namespace {
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open(QString *error)
{
    close();
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        if (error)
            *error = systemError("posix_openpt");
        return false;
    }
    auto fail = [&](const char *what) {
        if (error)
            *error = systemError(what);
        ::close(master);
        return false;
    };
    if (grantpt(master) != 0)
        return fail("grantpt");
    if (unlockpt(master) != 0)
        return fail("unlockpt");
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0)
        return fail("ptsname");

    // The settings live with the pair as long as the master is open, so raw
    // mode set once here holds for every later opening of the slave. The
    // slave is not kept open: the master would then never see a client hang up.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0)
        return fail("open slave");
    termios attrs {};
    if (tcgetattr(slave, &attrs) != 0) {
        ::close(slave);
        return fail("tcgetattr");
    }
    cfmakeraw(&attrs);
    attrs.c_cc[VMIN] = 1;
    attrs.c_cc[VTIME] = 0;
    const bool applied = tcsetattr(slave, TCSANOW, &attrs) == 0;
    ::close(slave);
    if (!applied)
        return fail("tcsetattr");

    const int flags = fcntl(master, F_GETFL);
    if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail("fcntl");
    m_master = master;
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

void PseudoTerminal::close()
{
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

} // namespace corvane
