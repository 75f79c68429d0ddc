#include "modem/SimAndNetwork.h"

#include "modem/ErrorCauses.h"

namespace corvane {

namespace {

// The fields after "+NAME:" of the first line of that name with at least minFields of them.
QList<QByteArray> fieldsOf(const QList<QByteArray> &information, QByteArrayView name, int minFields)
{
    for (const QByteArray &line : information) {
        if (!line.startsWith(name) || line.size() <= name.size() || line.at(name.size()) != ':')
            continue;
        QList<QByteArray> fields = line.mid(name.size() + 1).split(',');
        for (QByteArray &field : fields)
            field = field.trimmed();
        if (fields.size() >= minFields)
            return fields;
    }
    return {};
}

} // namespace

SimState simStateOf(const QList<QByteArray> &information, int cmeError)
{
    switch (cmeError) {
    case cme::kSimNotInserted:
        return SimState::NoSim;
    case cme::kSimPinRequired:
        return SimState::PinRequired;
    case cme::kSimPukRequired:
        return SimState::PukRequired;
    case cme::kSimFailure:
    case cme::kSimWrong:
        return SimState::Blocked;
    default:
        break;
    }
    const QList<QByteArray> fields = fieldsOf(information, "+CPIN", 1);
    if (fields.isEmpty())
        return SimState::Unknown;
    const QByteArray code = fields.first().toUpper();
    if (code == "READY")
        return SimState::Ready;
    if (code == "SIM PIN")
        return SimState::PinRequired;
    if (code == "SIM PUK")
        return SimState::PukRequired;
    return SimState::Blocked;
}

int pinTriesOf(const QList<QByteArray> &information)
{
    // +CPINR: SIM PIN,<retries>,<default retries>
    const QList<QByteArray> fields = fieldsOf(information, "+CPINR", 2);
    bool ok = false;
    const int tries = fields.isEmpty() ? -1 : fields.at(1).toInt(&ok);
    return ok && tries >= 0 ? tries : -1;
}

Registration registrationOf(const QList<QByteArray> &information, QByteArrayView name)
{
    // +CREG: <n>,<stat>[,...]
    const QList<QByteArray> fields = fieldsOf(information, name, 2);
    bool ok = false;
    const int stat = fields.isEmpty() ? -1 : fields.at(1).toInt(&ok);
    if (!ok)
        return Registration::Unknown;
    switch (stat) {
    case 1:  // home
    case 5:  // roaming
    case 6:  // home, SMS only
    case 7:  // roaming, SMS only
    case 9:  // home, SMS only, CSFB not preferred
    case 10: // roaming, SMS only, CSFB not preferred
        return Registration::Registered;
    case 3:
        return Registration::Denied;
    default:
        return Registration::Searching;
    }
}

QString simStateText(const SimStatus &status)
{
    switch (status.state) {
    case SimState::Ready:
        return QStringLiteral("Ready");
    case SimState::PinRequired:
        return status.pinTriesLeft >= 0 ? QStringLiteral("Asks for its PIN (%1 tries left)").arg(status.pinTriesLeft)
                                        : QStringLiteral("Asks for its PIN");
    case SimState::PukRequired:
        return QStringLiteral("Locked: asks for its PUK");
    case SimState::NoSim:
        return QStringLiteral("No SIM card");
    case SimState::Blocked:
        return QStringLiteral("Blocked or unreadable");
    case SimState::Unknown:
        break;
    }
    return QStringLiteral("Not told");
}

} // namespace corvane
