// The probe descriptor: proves that a device can be opened exclusively and
// configured, then gives the device its own settings back.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"
#include "modem/TerminalSpeed.h"

#include <QMutexLocker>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// "<text> <path> - <reason>(<errno>).\n"
void logFailure(const char *format, const QByteArray &path, int error, QtMsgType level = QtWarningMsg)
{
    Show_NSLog_Message(corvane::logModem(), level,
                       QString::fromLatin1(format).arg(QString::fromUtf8(path), errorText(error),
                                                       QString::number(error)));
}

// A line without modem control lines (a pseudo-terminal) has none to set:
// worth a line in the detailed log, not a failure.
QtMsgType modemLinesLevel(int error)
{
    return error == ENOTTY ? QtDebugMsg : QtWarningMsg;
}

void logSpeed(const char *format, speed_t speed)
{
    Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QString::fromLatin1(format).arg(corvane::bitsPerSecond(speed)));
}

} // namespace

int MFCSMS::OpenSerialPort(const QByteArray &bsdPath)
{
    const int fileDescriptor = ::open(bsdPath.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fileDescriptor == -1) {
        logFailure("Error opening serial port %1 - %2(%3).\n", bsdPath, errno);
        return -1;
    }
    bool exclusive = false;
    auto fail = [&](const char *format) {
        logFailure(format, bsdPath, errno);
        // As in CloseSerialPort: a pseudo-terminal would keep the flag past the close.
        if (exclusive)
            ioctl(fileDescriptor, TIOCNXCL);
        ::close(fileDescriptor);
        return -1;
    };

    if (ioctl(fileDescriptor, TIOCEXCL) == -1)
        return fail("Error setting TIOCEXCL on %1 - %2(%3).\n");
    exclusive = true;
    if (fcntl(fileDescriptor, F_SETFL, 0) == -1)
        return fail("Error clearing O_NONBLOCK %1 - %2(%3).\n");
    struct termios original {};
    if (tcgetattr(fileDescriptor, &original) == -1)
        return fail("Error getting tty attributes %1 - %2(%3).\n");

    struct termios options = original;
    logSpeed("Current input baud rate is %1\n", cfgetispeed(&options));
    logSpeed("Current output baud rate is %1\n", cfgetospeed(&options));

    cfmakeraw(&options);
    options.c_cc[VMIN] = 1;
    options.c_cc[VTIME] = 10;
    cfsetspeed(&options, B19200);
    // CRTSCTS stands for the separate CTS-output and RTS-input bits of the original.
    options.c_cflag |= CS7 | PARENB | CRTSCTS;

    // Linux has no driver call for a non-standard speed; report it as an unsupported one.
    logFailure("Error calling ioctl(..., IOSSIOSPEED, ...) %1 - %2(%3).\n", bsdPath, ENOTTY, QtDebugMsg);

    logSpeed("Input baud rate changed to %1\n", cfgetispeed(&options));
    logSpeed("Output baud rate changed to %1\n", cfgetospeed(&options));

    if (tcsetattr(fileDescriptor, TCSANOW, &options) == -1)
        return fail("Error setting tty attributes %1 - %2(%3).\n");

    int dtr = TIOCM_DTR;
    if (ioctl(fileDescriptor, TIOCMBIS, &dtr) == -1)
        logFailure("Error asserting DTR %1 - %2(%3).\n", bsdPath, errno, modemLinesLevel(errno));
    if (ioctl(fileDescriptor, TIOCMBIC, &dtr) == -1)
        logFailure("Error clearing DTR %1 - %2(%3).\n", bsdPath, errno, modemLinesLevel(errno));

    int handshake = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
    if (ioctl(fileDescriptor, TIOCMSET, &handshake) == -1)
        logFailure("Error setting handshake lines %1 - %2(%3).\n", bsdPath, errno, modemLinesLevel(errno));
    if (ioctl(fileDescriptor, TIOCMGET, &handshake) == -1)
        logFailure("Error getting handshake lines %1 - %2(%3).\n", bsdPath, errno, modemLinesLevel(errno));
    Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                       QStringLiteral("Handshake lines currently set to %1\n").arg(handshake));

    // No receive-latency call either; logged, but the descriptor is good.
    logFailure("Error setting read latency %1 - %2(%3).\n", bsdPath, ENOTTY, QtDebugMsg);

    QMutexLocker lock(&closeLock);
    gOriginalTTYAttrs.insert(fileDescriptor, original);
    return fileDescriptor;
}

void MFCSMS::CloseSerialPort(int32_t fileDescriptor)
{
    if (fileDescriptor < 0)
        return;
    QMutexLocker lock(&closeLock);
    const int flags = fcntl(fileDescriptor, F_GETFL);
    if (flags != -1)
        fcntl(fileDescriptor, F_SETFL, flags | O_NONBLOCK);
    if (tcdrain(fileDescriptor) == -1)
        Show_NSLog_Message(corvane::logModem(), QtWarningMsg,
                           QStringLiteral("Error waiting for drain - %1(%2).\n").arg(errorText(errno)).arg(errno));
    const auto original = gOriginalTTYAttrs.constFind(fileDescriptor);
    if (original != gOriginalTTYAttrs.cend() && tcsetattr(fileDescriptor, TCSANOW, &original.value()) == -1)
        Show_NSLog_Message(
            corvane::logModem(), QtWarningMsg,
            QStringLiteral("Error resetting tty attributes - %1(%2).\n").arg(errorText(errno)).arg(errno));
    // A pseudo-terminal keeps the exclusive flag past the close; give it up so the line can open.
    ioctl(fileDescriptor, TIOCNXCL);
    gOriginalTTYAttrs.remove(fileDescriptor);
    ::close(fileDescriptor);
}
