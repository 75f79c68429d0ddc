#include "virtualphone/PhoneDialogue.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <optional>

#include "gsm/GsmAlphabet.h"
#include "gsm/MessageParts.h"
#include "gsm/PartCount.h"
#include "gsm/SevenBitText.h"
#include "gsm/SubmitDecoder.h"
#include "virtualphone/PhoneAnswers.h"

namespace corvane {

namespace {

constexpr char kCtrlZ = 0x1a;
constexpr char kEscape = 0x1b;
constexpr int kMaxLine = 1024;
constexpr int kMaxData = 2048;
constexpr int kStatusReportRequest = 0x20; // TP-SRR in the first octet

using answers::cmsError;
using answers::error;
using answers::info;
using answers::ok;
QByteArray prompt() { return QByteArrayLiteral("\r\n> "); }

// Data coding scheme, general coding group: bits 3-2 the alphabet.
bool isUcs2Coding(int dcs)
{
    return (dcs & 0xC0) == 0 && (dcs & 0x0C) == 0x08;
}

bool isHex(const QByteArray &text)
{
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Text-mode data in a hex character set: four digits per UTF-16 unit when
// wide, else two per septet of the default alphabet (escape + septet for the
// extension table).
std::optional<QString> textFromHex(const QByteArray &hex, bool wide)
{
    const int digits = wide ? 4 : 2;
    if (hex.isEmpty() || hex.size() % digits != 0 || !isHex(hex))
        return std::nullopt;
    QString text;
    bool escaped = false;
    for (qsizetype at = 0; at < hex.size(); at += digits) {
        const int unit = int(hex.mid(at, digits).toUInt(nullptr, 16));
        if (wide) {
            text.append(QChar(char16_t(unit)));
        } else if (unit > 0x7f) {
            return std::nullopt;
        } else if (escaped) {
            escaped = false;
            text.append(QChar(gsm::extensionChar(unit).value_or(gsm::defaultAlphabetChar(unit))));
        } else if (unit == gsm::EscapeSeptet) {
            escaped = true;
        } else {
            text.append(QChar(gsm::defaultAlphabetChar(unit)));
        }
    }
    return text;
}

// Text-mode data read in a character set that is not a hex one: GSM gives
// each byte's septet (the escape is never data: it cancels the message),
// any other set one character per byte.
QString textInCharacterSet(const QByteArray &data, const QString &set)
{
    QString text;
    for (char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(set == QLatin1String("GSM") ? QChar(gsm::defaultAlphabetChar(byte)) : QChar(char16_t(byte)));
    }
    return text;
}

} // namespace

PhoneDialogue::PhoneDialogue(const VirtualPhoneProfile &profile, MessageRecorder &recorder)
    : m_profile(profile)
    , m_recorder(recorder)
    , m_injections(profile)
    , m_status(profile)
    , m_store(profile)
    , m_reports(profile)
    , m_echo(profile.echo)
    , m_characterSet(profile.characterSets.isEmpty() ? QStringLiteral("IRA") : profile.characterSets.first().toUpper())
{
    if (!m_profile.serviceCentre.isEmpty())
        m_serviceCentre = unquoted(m_profile.serviceCentre.section(QLatin1Char(','), 0, 0));
}

QList<PhoneOutput> PhoneDialogue::receive(const QByteArray &bytes)
{
    QList<PhoneOutput> out;
    for (char c : bytes) {
        if (m_state == State::Command)
            receiveCommandByte(c, out);
        else
            receiveDataByte(c, out);
    }
    flushEcho(out);
    return out;
}

bool PhoneDialogue::isIdle() const
{
    return m_state == State::Command && m_line.isEmpty();
}

QByteArray PhoneDialogue::nextUnsolicited()
{
    return "\r\n+CMTI: \"SM\"," + QByteArray::number(++m_unsolicitedIndex) + "\r\n";
}

void PhoneDialogue::advanceTo(qint64 nowMs)
{
    m_nowMs = nowMs;
    m_store.advanceTo(nowMs);
}

std::optional<qint64> PhoneDialogue::nextReportDueMs() const
{
    const std::optional<qint64> due = m_reports.nextDueMs();
    // Under service 1 the next "+CDS" waits for the last one's acknowledgement, or its end.
    const std::optional<qint64> held = m_store.reportsHeldUntil();
    if (due && held)
        return std::max(*due, *held);
    return due;
}

QByteArray PhoneDialogue::deliverDueReports()
{
    QByteArray lines;
    while (nextReportDueMs() && *nextReportDueMs() <= m_nowMs)
        lines += m_store.deliverReport(*m_reports.takeDue(m_nowMs), {m_textMode, m_characterSet});
    return lines;
}

void PhoneDialogue::dropLine()
{
    m_state = State::Command;
    m_line.clear();
    m_data.clear();
    m_echoPending.clear();
    m_afterCr = false;
    m_silent = false;
    m_injections.lineOpened();
}

void PhoneDialogue::flushEcho(QList<PhoneOutput> &out)
{
    if (!m_echoPending.isEmpty()) {
        out.append({m_echoPending, 0, false});
        m_echoPending.clear();
    }
}

void PhoneDialogue::answer(QList<PhoneOutput> &out, const QByteArray &bytes, int extraDelayMs, bool withInjections)
{
    flushEcho(out);
    if (bytes.isEmpty())
        return;
    const auto say = [&out](const QByteArray &lines, int delayMs = 0) {
        if (!lines.isEmpty())
            out.append({lines, delayMs, false});
    };
    say(m_injections.startupNoise());
    const int delay = m_profile.answerLatencyMs + extraDelayMs + m_injections.startupDelayMs();
    if (!withInjections) {
        say(bytes, delay);
        return;
    }
    if (bytes == prompt()) {
        say(m_injections.at(ExchangePoint::BeforePrompt));
        const bool late = m_profile.latePrompts.isEmpty() || m_profile.latePrompts.contains(m_promptOrder);
        say(bytes, delay + (late ? m_profile.promptLatencyMs : 0));
        say(m_injections.at(ExchangePoint::AfterPrompt));
        return;
    }
    say(m_injections.at(ExchangePoint::BeforeAnswer));
    // The final code is the last line; information lines come before it.
    const qsizetype finalStart = std::max<qsizetype>(0, bytes.lastIndexOf("\r\n", bytes.size() - 3));
    say(bytes.left(finalStart), delay);
    say(m_injections.at(ExchangePoint::BeforeOk));
    say(bytes.mid(finalStart), finalStart > 0 ? 0 : delay);
}

void PhoneDialogue::receiveCommandByte(char c, QList<PhoneOutput> &out)
{
    const bool lineFeedAfterCr = c == '\n' && m_afterCr;
    m_afterCr = c == '\r';
    if (lineFeedAfterCr || c == kCtrlZ)
        return;
    // ESC has no meaning at the command line: it spoils the line it is in,
    // which is then ignored (see execute).
    if (c == kEscape) {
        if (m_line.size() <= kMaxLine)
            m_line.append(c);
        return;
    }
    const bool terminator = c == '\r' || c == '\n';
    // After a message end the phone that never answers stays silent, echo of
    // the trailing line end included, until the next command begins.
    if (m_silent && !terminator)
        m_silent = false;
    if (m_echo && !m_silent)
        m_echoPending.append(c);
    if (!terminator) {
        if (m_line.size() <= kMaxLine)
            m_line.append(c);
        return;
    }
    const QByteArray line = m_line.trimmed();
    m_line.clear();
    if (line.isEmpty())
        return;
    if (line.contains(kEscape)) {
        m_recorder.addCommand(QString::fromLatin1(line));
        flushEcho(out);
        return;
    }
    m_injections.beginCommand(line);
    const QByteArray before = m_injections.at(ExchangePoint::BeforeCommand);
    if (!before.isEmpty())
        out.append({before, 0, false});
    answer(out, execute(line));
}

void PhoneDialogue::receiveDataByte(char c, QList<PhoneOutput> &out)
{
    // The line feed that follows the command's carriage return is not message data.
    const bool lineFeedAfterCr = c == '\n' && m_afterCr;
    m_afterCr = false;
    if (lineFeedAfterCr)
        return;
    if (c == kEscape) {
        m_state = State::Command;
        m_data.clear();
        answer(out, ok(), 0, false);
        return;
    }
    if (c == kCtrlZ) {
        finishSubmission(out);
        return;
    }
    if (m_state == State::PduData && (c == '\r' || c == '\n' || c == ' '))
        return;
    // Text is read line by line: a CR ends a line of the message, and the
    // LF after it is taken as part of that line end, so a CR LF arrives as CR.
    m_afterCr = c == '\r';
    if (m_echo)
        m_echoPending.append(c);
    if (m_data.size() < kMaxData)
        m_data.append(c);
    else
        m_dataOverflow = true;
}

QByteArray PhoneDialogue::execute(const QByteArray &line)
{
    m_recorder.addCommand(QString::fromLatin1(line));
    m_status.commandReceived();
    if (line.size() > kMaxLine || !line.toUpper().startsWith("AT"))
        return error();
    const QByteArray body = line.mid(2);
    const QByteArray upper = body.toUpper();

    if (upper.isEmpty())
        return m_profile.rejectAt ? error() : ok();
    if (upper == "E0" || upper == "E") {
        m_echo = false;
        return ok();
    }
    if (upper == "E1") {
        m_echo = true;
        return ok();
    }
    if (upper == "Z" || upper == "&F") {
        m_echo = m_profile.echo;
        return ok();
    }
    if (!upper.startsWith('+'))
        return error();

    qsizetype nameEnd = 1;
    while (nameEnd < upper.size() && upper.at(nameEnd) != '=' && upper.at(nameEnd) != '?')
        ++nameEnd;
    const QByteArray name = upper.left(nameEnd);
    QByteArray suffix;
    QByteArray argument;
    if (upper.mid(nameEnd).startsWith("=?")) {
        suffix = "=?";
    } else if (upper.mid(nameEnd) == "?") {
        suffix = "?";
    } else if (nameEnd < upper.size() && upper.at(nameEnd) == '=') {
        suffix = "=";
        argument = body.mid(nameEnd + 1).trimmed();
    } else if (nameEnd < upper.size()) {
        return error();
    }

    const QString nameText = QString::fromLatin1(name);
    if (m_profile.errorQueries.contains(nameText))
        return error();
    if (m_profile.undefinedQueries.contains(nameText))
        return info(QStringLiteral("Undefined"));
    return executeExtended(name, suffix, argument);
}

QByteArray PhoneDialogue::executeExtended(const QByteArray &name, const QByteArray &suffix, const QByteArray &argument)
{
    const Request request {QString::fromUtf8(argument), suffix == "=?", suffix == "?", suffix == "=", suffix.isEmpty()};

    auto identity = [&](const QString &value) {
        return request.action ? info(value) : request.test ? ok() : m_status.failure(answers::kCmeOperationNotSupported);
    };
    if (name == "+GMI" || name == "+CGMI")
        return identity(m_profile.manufacturer);
    if (name == "+GMM" || name == "+CGMM")
        return identity(m_profile.model);
    if (name == "+GSN" || name == "+CGSN")
        return identity(m_profile.imei);
    if (name == "+CIMI")
        return identity(m_profile.imsi);
    if (name == "+GMR" || name == "+CGMR")
        return identity(m_profile.revision);
    if (name == "+CBC")
        return identity(QStringLiteral("+CBC: ") + m_profile.battery);
    if (name == "+CMGF")
        return messageFormat(request);
    if (name == "+CMMS")
        return moreMessages(request);
    if (name == "+CSCA")
        return serviceCentreAddress(request);
    if (name == "+CSMP")
        return textModeParameters(request);
    if (name == "+CSCS")
        return characterSet(request);
    if (name == "+CMGS") {
        if (request.test)
            return ok();
        return request.set ? startSubmission(argument) : error();
    }
    if (const std::optional<QByteArray> answer = m_status.execute(name, request))
        return *answer;
    if (const std::optional<QByteArray> answer = m_store.execute(name, request, {m_textMode, m_characterSet}))
        return *answer;
    return error();
}

QByteArray PhoneDialogue::messageFormat(const Request &request)
{
    if (request.test) {
        if (m_profile.cmgfModes == QLatin1String("ERROR"))
            return error();
        return m_profile.cmgfModes.isEmpty() ? ok() : info(QStringLiteral("+CMGF: ") + m_profile.cmgfModes);
    }
    if (request.read)
        return info(QStringLiteral("+CMGF: %1").arg(m_textMode ? 1 : 0));
    if (request.set && (request.argument == QLatin1String("0") || request.argument == QLatin1String("1"))) {
        // A phone that lists its modes takes only those; one that lists none takes both.
        const bool listsModes = m_profile.cmgfModes.contains(QLatin1Char('0'))
                                || m_profile.cmgfModes.contains(QLatin1Char('1'));
        if (m_profile.rejectModeSetting || (listsModes && !m_profile.cmgfModes.contains(request.argument)))
            return error();
        m_textMode = request.argument == QLatin1String("1");
        return ok();
    }
    return error();
}

QByteArray PhoneDialogue::moreMessages(const Request &request)
{
    if (request.test)
        return info(QStringLiteral("+CMMS: (0-2)"));
    if (request.read)
        return info(QStringLiteral("+CMMS: %1").arg(m_moreMessages));
    bool isNumber = false;
    const int value = request.argument.toInt(&isNumber);
    if (request.set && isNumber && value >= 0 && value <= 2) {
        m_moreMessages = value;
        return ok();
    }
    return error();
}

QByteArray PhoneDialogue::serviceCentreAddress(const Request &request)
{
    if (request.test)
        return ok();
    if (request.read) {
        if (m_serviceCentre.isEmpty())
            return info(QStringLiteral("+CSCA: \"\",129"));
        const int type = m_serviceCentre.startsWith(QLatin1Char('+')) ? 145 : 129;
        return info(QStringLiteral("+CSCA: \"%1\",%2").arg(m_serviceCentre).arg(type));
    }
    if (request.set) {
        const QString number = unquoted(request.argument.section(QLatin1Char(','), 0, 0).trimmed());
        const QString typeText = request.argument.section(QLatin1Char(','), 1).trimmed();
        bool typeOk = true;
        const int type = typeText.isEmpty() ? 0 : typeText.toInt(&typeOk);
        if (!typeOk || (type != 0 && type != 129 && type != 145) || number.size() > 20)
            return error();
        m_serviceCentre = number;
        return ok();
    }
    return error();
}

QByteArray PhoneDialogue::textModeParameters(const Request &request)
{
    if (request.test || (request.set && request.argument.isEmpty()))
        return ok();
    if (request.read)
        return info(QStringLiteral("+CSMP: %1,%2,%3,%4").arg(m_firstOctet).arg(m_validity).arg(m_protocolId).arg(m_dcs));
    if (request.set) {
        // AT+CSMP=[<fo>[,<vp>[,<pid>[,<dcs>]]]]: a value left out stays as it was.
        const QStringList fields = request.parameters();
        if (fields.size() > 4)
            return cmsError(305);
        for (const QString &field : fields) {
            bool isNumber = false;
            const int value = field.toInt(&isNumber);
            if (!field.isEmpty() && (!isNumber || value < 0 || value > 255))
                return cmsError(305);
        }
        if (fields.size() >= 4 && !fields.at(3).isEmpty() && m_profile.refusesUnicodeText
            && isUcs2Coding(fields.at(3).toInt()))
            return cmsError(303);
        int *targets[] = {&m_firstOctet, &m_validity, &m_protocolId, &m_dcs};
        for (qsizetype at = 0; at < fields.size(); ++at) {
            if (!fields.at(at).isEmpty())
                *targets[at] = fields.at(at).toInt();
        }
        return ok();
    }
    return error();
}

QByteArray PhoneDialogue::characterSet(const Request &request)
{
    if (request.test) {
        QStringList quoted;
        for (const QString &offered : m_profile.characterSets)
            quoted.append(QLatin1Char('"') + offered + QLatin1Char('"'));
        return info(QStringLiteral("+CSCS: (%1)").arg(quoted.join(QLatin1Char(','))));
    }
    if (request.read)
        return info(QStringLiteral("+CSCS: \"%1\"").arg(m_characterSet));
    if (request.set) {
        const QString wanted = unquoted(request.argument).toUpper();
        for (const QString &known : m_profile.characterSets) {
            if (known.toUpper() == wanted) {
                m_characterSet = wanted;
                return ok();
            }
        }
    }
    return error();
}

std::optional<QString> PhoneDialogue::textDestination(const QString &quoted) const
{
    if (quoted.size() < 3 || !quoted.startsWith(QLatin1Char('"')) || !quoted.endsWith(QLatin1Char('"')))
        return std::nullopt;
    const QString number = unquoted(quoted);
    const bool ucs2 = m_characterSet == QLatin1String("UCS2");
    if (!ucs2 && m_characterSet != QLatin1String("HEX"))
        return number;
    // The number is four hex digits per character in UCS2, two in HEX; a
    // lenient phone also takes it as it stands.
    std::optional<QString> decoded;
    if (ucs2) {
        decoded = textFromHex(number.toLatin1(), true);
    } else if (number.size() % 2 == 0 && isHex(number.toLatin1())) {
        decoded = QString::fromLatin1(QByteArray::fromHex(number.toLatin1()));
    }
    static const QRegularExpression dialable(QStringLiteral("^\\+?[0-9]+$"));
    if (decoded && dialable.match(*decoded).hasMatch())
        return *decoded;
    if (m_profile.parametersInCharacterSet)
        return std::nullopt;
    return number;
}

QByteArray PhoneDialogue::startSubmission(const QByteArray &argument)
{
    m_data.clear();
    m_dataOverflow = false;
    std::optional<QString> destination;
    int octets = 0;
    if (m_textMode) {
        // Text mode: AT+CMGS="<da>"[,<toda>]
        destination = textDestination(QString::fromUtf8(argument).section(QLatin1Char(','), 0, 0).trimmed());
        if (!destination)
            return cmsError(305);
    } else {
        // PDU mode: AT+CMGS=<length>, the TPDU octets without the service-centre field.
        bool isNumber = false;
        octets = argument.toInt(&isNumber);
        if (!isNumber || octets < 1 || octets > 255)
            return cmsError(304);
    }
    if (m_profile.refusePrompts.contains(++m_promptOrder))
        return error();
    if (m_textMode) {
        m_textDestination = *destination;
        m_state = State::TextData;
    } else {
        m_announcedOctets = octets;
        m_state = State::PduData;
    }
    return prompt();
}

bool PhoneDialogue::decodePduData(ReceivedMessage *message) const
{
    if (m_dataOverflow || m_data.isEmpty() || m_data.size() % 2 != 0 || !isHex(m_data))
        return false;
    const QString hex = QString::fromLatin1(m_data);
    message->mode = QStringLiteral("pdu");
    message->data = hex;
    if (gsm::tpduLength(hex) != m_announcedOctets)
        return false;
    QString reason;
    const std::optional<gsm::DecodedSubmit> decoded = gsm::decodeSubmitPdu(hex, &reason);
    if (!decoded)
        return false;
    message->destination = decoded->destination;
    message->serviceCentre = decoded->smsc;
    message->coding = decoded->ucs2 ? QStringLiteral("ucs2") : QStringLiteral("7bit");
    message->messageClass = decoded->flash ? 0 : -1;
    message->reportRequested = (decoded->firstOctet & kStatusReportRequest) != 0;
    if (decoded->concatenated) {
        message->concatReference = decoded->concatReference;
        message->concatTotal = decoded->concatTotal;
        message->concatSequence = decoded->concatSequence;
    }
    message->text = decoded->text;
    return true;
}

bool PhoneDialogue::decodeTextData(ReceivedMessage *message) const
{
    // Data coding scheme, general coding group: bits 3-2 the alphabet, bit 4 "class present".
    const bool ucs2 = isUcs2Coding(m_dcs);
    message->mode = QStringLiteral("text");
    message->destination = m_textDestination;
    message->serviceCentre = m_serviceCentre;
    message->coding = ucs2 ? QStringLiteral("ucs2") : QStringLiteral("7bit");
    message->messageClass = (m_dcs & 0xC0) == 0 && (m_dcs & 0x10) ? (m_dcs & 0x03) : -1;
    message->data = QString::fromLatin1(m_data);
    message->reportRequested = (m_firstOctet & kStatusReportRequest) != 0;
    if (m_dataOverflow)
        return false;

    const bool hexData = m_characterSet == QLatin1String("UCS2") || m_characterSet == QLatin1String("HEX");
    if (m_data.isEmpty()) {
        message->text.clear();
    } else if (!hexData && !ucs2) {
        message->text = m_profile.readsDataInCharacterSet ? textInCharacterSet(m_data, m_characterSet)
                                                          : QString::fromUtf8(m_data);
    } else {
        // A UCS2 message is four hex digits per character in every set
        // (3GPP TS 27.005); 7-bit text is four in UCS2 and two per septet in HEX.
        const std::optional<QString> text =
            textFromHex(m_data.trimmed(), m_characterSet == QLatin1String("UCS2") || ucs2);
        if (!text)
            return false;
        message->text = *text;
    }
    const int holds = gsm::partSizes({ucs2}).single;
    return ucs2 ? message->text.size() <= holds : gsm::septetCount(message->text) <= holds;
}

void PhoneDialogue::finishSubmission(QList<PhoneOutput> &out)
{
    const bool textMode = m_state == State::TextData;
    m_state = State::Command;
    ReceivedMessage message;
    const bool valid = textMode ? decodeTextData(&message) : decodePduData(&message);
    m_data.clear();
    const int delay = m_profile.submissionLatencyMs;
    if (!valid) {
        answer(out, cmsError(textMode ? 305 : 304), delay);
        return;
    }
    if (++m_messagesEnded == m_profile.loseRegistrationAt)
        m_status.loseRegistration();
    if (!m_status.canSend()) {
        answer(out, cmsError(answers::kCmsNoNetworkService), delay);
        return;
    }
    const int order = ++m_submissionOrder;
    if (m_profile.refuseSubmissions.contains(order) || (m_profile.refuseAfter >= 0 && order > m_profile.refuseAfter)) {
        answer(out, cmsError(m_profile.refusalCause), delay);
        return;
    }
    m_recorder.addSubmission(message);
    ++m_accepted;
    if (m_profile.hangUpAfter >= 0 && m_accepted >= m_profile.hangUpAfter) {
        flushEcho(out);
        out.append({QByteArray(), m_profile.answerLatencyMs + delay, true});
        return;
    }
    if (m_profile.silentAfterMessageEnd) {
        flushEcho(out);
        m_silent = true;
        return;
    }
    m_messageReference = (m_messageReference + 1) % 256;
    m_reports.messageTaken(message, m_messageReference, m_nowMs);
    answer(out, "\r\n+CMGS: " + QByteArray::number(m_messageReference) + "\r\n" + ok(), delay);
}

} // namespace corvane
