// Device discovery: the serial ports the system lists, the extra paths of the
// environment and the demo phone, each probed before it is listed.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

QMutex &demoMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &demoPath()
{
    static QString path;
    return path;
}

} // namespace

void corvane::setDemoDevicePath(const QString &path)
{
    QMutexLocker lock(&demoMutex());
    demoPath() = path;
}

QString corvane::demoDevicePath()
{
    QMutexLocker lock(&demoMutex());
    return demoPath();
}

int MFCSMS::FindModems(QStringList *matchingServices)
{
    if (!matchingServices)
        return 0;
    QStringList ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append(info.systemLocation());
    std::sort(ports.begin(), ports.end());

    // Pseudo-terminals and other lines the system does not list.
    const QString extra = qEnvironmentVariable(corvane::kExtraDevicesVariable);
    for (const QString &path : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        ports.append(path.trimmed());
    const QString demo = corvane::demoDevicePath();
    if (!demo.isEmpty())
        ports.append(demo);

    matchingServices->clear();
    for (const QString &path : std::as_const(ports)) {
        if (!path.isEmpty() && !matchingServices->contains(path))
            matchingServices->append(path);
    }
    return 0;
}

int MFCSMS::GetModemPath(QStringList &matchingServices, QByteArray &bsdPath, int maxPathSize,
                         corvane::ModemSearchSink *sink)
{
    bsdPath.clear();
    int result = 5;
    for (const QString &path : std::as_const(matchingServices)) {
        const QByteArray utf8 = path.toUtf8();
        if (maxPathSize <= 0 || utf8.size() + 1 > maxPathSize) {
            Show_NSLog_Message(corvane::logModem(), QtWarningMsg,
                               QStringLiteral("error CFStringGetCString: %1\n").arg(QString::fromUtf8(bsdPath)));
            continue;
        }
        bsdPath = utf8;
        const int descriptor = OpenSerialPort(bsdPath);
        if (descriptor == -1)
            continue;
        CloseSerialPort(descriptor);
        if (sink)
            sink->Insert_port_in_List(path);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                           QStringLiteral("Modem found with BSD path: %1\n").arg(path));
        result = 0;
    }
    return result;
}
