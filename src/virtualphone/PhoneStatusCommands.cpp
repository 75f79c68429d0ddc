#include "virtualphone/PhoneStatusCommands.h"

#include "virtualphone/PhoneAnswers.h"

namespace corvane {

using namespace answers;

namespace {

// Where the registration answers say the phone is (n=2).
const QString kLocationArea = QStringLiteral("00C3");
const QString kCellId = QStringLiteral("A13F");
const QString kEpsCellId = QStringLiteral("0000A13F");
constexpr int kEutranAccess = 7;

} // namespace

PhoneStatusCommands::PhoneStatusCommands(const VirtualPhoneProfile &profile)
    : m_profile(profile)
    , m_simState(profile.simState)
    , m_pinTries(profile.pinTries)
    , m_searchingLeft(profile.searchingForCommands)
{
}

void PhoneStatusCommands::commandReceived()
{
    if (m_searchingLeft > 0)
        --m_searchingLeft;
}

void PhoneStatusCommands::loseRegistration()
{
    m_searchingLeft = m_profile.regainAfterCommands;
}

std::optional<QByteArray> PhoneStatusCommands::execute(const QByteArray &name, const AtRequest &request)
{
    if (name == "+CMEE")
        return errorReporting(request);
    if (name == "+CFUN")
        return functionality(request);
    if (name == "+CPIN")
        return pin(request);
    if (name == "+CPINR")
        return pinTries(request);
    if (name == "+CREG")
        return registration(request, false);
    if (name == "+CEREG")
        return registration(request, true);
    if (name == "+CSQ")
        return signalQuality(request);
    if (name == "+COPS")
        return operatorSelection(request);
    if (name == "+IFC")
        return flowControl(request);
    return std::nullopt;
}

QByteArray PhoneStatusCommands::failure(int cmeCode) const
{
    return cmeError(m_errorMode, cmeCode);
}

bool PhoneStatusCommands::canSend() const
{
    const int status = registrationStatus();
    return status == 1 || status == 5;
}

int PhoneStatusCommands::registrationStatus() const
{
    if (!m_radioOn || m_selection == Selection::Deregistered || m_simState != QLatin1String("READY"))
        return 0;
    if (m_searchingLeft > 0)
        return 2;
    return m_profile.registration;
}

QByteArray PhoneStatusCommands::errorReporting(const AtRequest &request)
{
    if (request.test)
        return info(QStringLiteral("+CMEE: (0-2)"));
    if (request.read)
        return info(QStringLiteral("+CMEE: %1").arg(m_errorMode));
    if (!request.set)
        return failure(kCmeOperationNotSupported);
    const int mode = numberIn(request.argument, 0, 2);
    if (mode < 0)
        return failure(kCmeIncorrectParameters);
    m_errorMode = mode;
    return ok();
}

QByteArray PhoneStatusCommands::functionality(const AtRequest &request)
{
    if (request.test)
        return info(QStringLiteral("+CFUN: (0,1),(0,1)"));
    if (request.read)
        return info(QStringLiteral("+CFUN: %1").arg(m_radioOn ? 1 : 0));
    if (!request.set)
        return failure(kCmeOperationNotSupported);
    // AT+CFUN=<fun>[,<rst>]: 0 minimum functionality (radio off), 1 full.
    const QStringList parameters = request.parameters();
    const int fun = numberIn(parameters.first(), 0, 1);
    if (fun < 0 || parameters.size() > 2 || (parameters.size() == 2 && numberIn(parameters.last(), 0, 1) < 0))
        return failure(kCmeIncorrectParameters);
    m_radioOn = fun == 1;
    return ok();
}

QByteArray PhoneStatusCommands::pin(const AtRequest &request)
{
    if (request.test)
        return ok();
    if (request.read) {
        if (m_simState == QLatin1String("NO SIM"))
            return failure(kCmeSimNotInserted);
        if (m_simState == QLatin1String("BLOCKED"))
            return failure(kCmeSimFailure);
        return info(QStringLiteral("+CPIN: ") + m_simState);
    }
    if (!request.set)
        return failure(kCmeOperationNotSupported);
    // A PIN given while none is asked for is refused, as 27.007 has it.
    if (m_simState != QLatin1String("SIM PIN"))
        return failure(kCmeOperationNotAllowed);
    QString given = request.parameters().first().trimmed();
    if (given.size() >= 2 && given.startsWith(QLatin1Char('"')) && given.endsWith(QLatin1Char('"')))
        given = given.mid(1, given.size() - 2);
    if (given == m_profile.pin) {
        m_simState = QStringLiteral("READY");
        m_pinTries = m_profile.pinTries;
        return ok();
    }
    if (--m_pinTries <= 0) {
        m_simState = QStringLiteral("SIM PUK");
        return failure(kCmeSimPukRequired);
    }
    return failure(kCmeIncorrectPassword);
}

// AT+CPINR="SIM PIN": +CPINR: SIM PIN,<tries left>,<tries in all>.
QByteArray PhoneStatusCommands::pinTries(const AtRequest &request) const
{
    if (!m_profile.reportsPinTries || request.test || request.read)
        return request.test && m_profile.reportsPinTries ? ok() : failure(kCmeOperationNotSupported);
    return info(QStringLiteral("+CPINR: SIM PIN,%1,%2").arg(m_pinTries).arg(m_profile.pinTries));
}

QByteArray PhoneStatusCommands::registration(const AtRequest &request, bool eps)
{
    const QString prefix = eps ? QStringLiteral("+CEREG: ") : QStringLiteral("+CREG: ");
    int &mode = eps ? m_ceregMode : m_cregMode;
    if (request.test)
        return info(prefix + QStringLiteral("(0-2)"));
    if (request.read) {
        const int status = registrationStatus();
        QString line = prefix + QStringLiteral("%1,%2").arg(mode).arg(status);
        // The location is given only where the phone has a cell.
        if (mode == 2 && (status == 1 || status == 5)) {
            line += eps ? QStringLiteral(",\"%1\",\"%2\",%3").arg(kLocationArea, kEpsCellId).arg(kEutranAccess)
                        : QStringLiteral(",\"%1\",\"%2\"").arg(kLocationArea, kCellId);
        }
        return info(line);
    }
    if (!request.set)
        return failure(kCmeOperationNotSupported);
    const int wanted = numberIn(request.argument, 0, 2);
    if (wanted < 0)
        return failure(kCmeIncorrectParameters);
    mode = wanted;
    return ok();
}

QByteArray PhoneStatusCommands::signalQuality(const AtRequest &request) const
{
    if (request.test)
        return info(QStringLiteral("+CSQ: (0-31,99),(0-7,99)"));
    if (!request.action)
        return failure(kCmeOperationNotSupported);
    return info(QStringLiteral("+CSQ: ") + (m_radioOn ? m_profile.signal : QStringLiteral("99,99")));
}

QString PhoneStatusCommands::operatorLine() const
{
    const QString mode = QString::number(int(m_selection));
    if (!canSend())
        return QStringLiteral("+COPS: ") + mode;
    if (m_operatorFormat == 0 && m_selection == Selection::Automatic)
        return QStringLiteral("+COPS: ") + m_profile.operatorName;
    const QString numeric = m_profile.imsi.left(5);
    const QString name = unquoted(m_profile.operatorName.section(QLatin1Char(','), 2));
    return QStringLiteral("+COPS: %1,%2,\"%3\"").arg(mode).arg(m_operatorFormat).arg(m_operatorFormat == 2 ? numeric
                                                                                                           : name);
}

QByteArray PhoneStatusCommands::operatorSelection(const AtRequest &request)
{
    const QString name = unquoted(m_profile.operatorName.section(QLatin1Char(','), 2));
    const QString numeric = m_profile.imsi.left(5);
    if (request.test)
        return info(QStringLiteral("+COPS: (2,\"%1\",\"%1\",\"%2\",%3),,(0-4),(0-2)")
                        .arg(name, numeric)
                        .arg(kEutranAccess));
    if (request.read)
        return info(operatorLine());
    if (!request.set)
        return failure(kCmeOperationNotSupported);

    // AT+COPS=<mode>[,<format>[,<oper>]]
    const QStringList parameters = request.parameters();
    const int mode = numberIn(parameters.first(), 0, 4);
    const int format = parameters.size() > 1 ? numberIn(parameters.at(1), 0, 2) : m_operatorFormat;
    if (mode < 0 || format < 0 || parameters.size() > 4)
        return failure(kCmeIncorrectParameters);
    // Modes 1 (manual) and 4 (manual, else automatic) name the operator.
    const QString wanted = parameters.size() > 2 ? unquoted(parameters.at(2)) : QString();
    if ((mode == 1 || mode == 4) && wanted.isEmpty())
        return failure(kCmeIncorrectParameters);
    const bool known = wanted == name || wanted == numeric;
    if (mode == 1 && !known)
        return failure(kCmeNetworkNotAllowed);
    if (!m_radioOn && mode != 3)
        return failure(kCmeNoNetworkService);
    m_operatorFormat = format;
    if (mode == 0 || mode == 1 || mode == 4)
        m_selection = (mode == 1 || (mode == 4 && known)) ? Selection::Manual : Selection::Automatic;
    else if (mode == 2)
        m_selection = Selection::Deregistered;
    return ok();
}

QByteArray PhoneStatusCommands::flowControl(const AtRequest &request)
{
    // AT+IFC=<by the computer>,<by the phone>: 0 none, 1 XON/XOFF, 2 RTS/CTS. A
    // pseudo-terminal carries no flow control, so the setting is only kept.
    if (request.test)
        return info(QStringLiteral("+IFC: (0-2),(0-2)"));
    if (request.read)
        return info(QStringLiteral("+IFC: %1,%2").arg(m_flowControl.first).arg(m_flowControl.second));
    const QStringList parameters = request.parameters();
    const int byComputer = request.set ? numberIn(parameters.first(), 0, 2) : -1;
    const int byPhone = parameters.size() > 1 ? numberIn(parameters.at(1), 0, 2) : byComputer;
    if (byComputer < 0 || byPhone < 0 || parameters.size() > 2)
        return failure(kCmeIncorrectParameters);
    m_flowControl = {byComputer, byPhone};
    return ok();
}

} // namespace corvane
