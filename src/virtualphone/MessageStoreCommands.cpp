#include "virtualphone/MessageStoreCommands.h"

#include "gsm/MessageParts.h"
#include "gsm/NetworkPdus.h"
#include "virtualphone/PhoneAnswers.h"

#include <QRegularExpression>

namespace corvane {

using namespace answers;

namespace {

const QStringList kStatusNames {QStringLiteral("REC UNREAD"), QStringLiteral("REC READ"),
                                QStringLiteral("STO UNSENT"), QStringLiteral("STO SENT"), QStringLiteral("ALL")};
constexpr int kAll = 4;
const QStringList kWritableMemories {QStringLiteral("SM"), QStringLiteral("ME")};

QDateTime heldTime()
{
    return QDateTime(QDate(2026, 1, 5), QTime(9, 30), Qt::UTC);
}

// "(0-2),(0-3),(0,2)" → {{0,1,2},{0,1,2,3},{0,2}}
QList<QList<int>> offeredValues(const QString &list)
{
    QList<QList<int>> offered;
    static const QRegularExpression group(QStringLiteral("\\(([^)]*)\\)"));
    for (const QRegularExpressionMatch &match : group.globalMatch(list)) {
        QList<int> values;
        for (const QString &item : match.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int low = item.section(QLatin1Char('-'), 0, 0).trimmed().toInt();
            const int high = item.contains(QLatin1Char('-')) ? item.section(QLatin1Char('-'), 1).trimmed().toInt() : low;
            for (int value = low; value <= high && value - low < 256; ++value)
                values.append(value);
        }
        offered.append(values);
    }
    return offered;
}

QByteArray utf16Hex(const QString &text)
{
    QByteArray hex;
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// A message's text as text mode writes it in the character set in force:
// hex digits in UCS2 and HEX (two per septet of a 7-bit message in HEX),
// a septet per byte in GSM, UTF-8 otherwise.
QByteArray textData(const StoredMessage &message, const QString &characterSet)
{
    if (characterSet == QLatin1String("UCS2") || (characterSet == QLatin1String("HEX") && message.ucs2))
        return utf16Hex(message.text);
    if (characterSet == QLatin1String("HEX") || characterSet == QLatin1String("GSM")) {
        QByteArray data;
        for (int septet : gsm::defaultAlphabetSeptets(message.text)) {
            if (characterSet == QLatin1String("HEX"))
                data += QByteArray::number(septet, 16).rightJustified(2, '0').toUpper();
            else
                data += char(septet);
        }
        return data;
    }
    return message.text.toUtf8();
}

// A number in a text-mode answer is in the character set too.
QByteArray quotedNumber(const QString &number, const QString &characterSet)
{
    const QByteArray text = characterSet == QLatin1String("UCS2") ? utf16Hex(number) : number.toUtf8();
    return '"' + text + '"';
}

QByteArray quoted(const QString &text)
{
    return '"' + text.toUtf8() + '"';
}

// A report as text mode shows it after <stat>: <fo>,<mr>,<ra>,<tora>,<scts>,<dt>,<st>
QByteArray reportFields(const StoredMessage &report, const MessageMode &mode)
{
    const int type = report.address.startsWith(QLatin1Char('+')) ? 145 : 129;
    return "6," + QByteArray::number(report.reference) + ',' + quotedNumber(report.address, mode.characterSet) + ','
           + QByteArray::number(type) + ',' + quoted(gsm::textModeTimestamp(report.timestamp)) + ','
           + quoted(gsm::textModeTimestamp(report.discharged)) + ',' + QByteArray::number(report.status);
}

QByteArray badParameter(const MessageMode &mode)
{
    return cmsError(mode.text ? kCmsInvalidTextParameter : kCmsInvalidPduParameter);
}

} // namespace

MessageStoreCommands::MessageStoreCommands(const VirtualPhoneProfile &profile)
    : m_profile(profile)
    , m_serviceCentre(unquoted(profile.serviceCentre.section(QLatin1Char(','), 0, 0)))
    , m_storage(profile.storageSlots)
    , m_offeredIndications(offeredValues(profile.cnmiModes))
{
    for (const HeldMessage &held : profile.heldMessages) {
        StoredMessage message;
        message.read = held.read;
        message.address = held.sender;
        message.timestamp = heldTime();
        message.text = held.text;
        message.ucs2 = !gsm::inDefaultAlphabet(held.text);
        message.pdu = gsm::encodeDeliverPdu({m_serviceCentre, held.sender, held.text, message.timestamp});
        m_storage.store(MessageStorage::isMemory(held.memory) ? held.memory : QStringLiteral("SM"), message);
    }
    for (const HeldReport &held : profile.heldReports) {
        m_storage.store(QStringLiteral("SR"), reportEntry(m_serviceCentre, held.reference, held.recipient, heldTime(),
                                                          heldTime().addSecs(60), held.status));
    }
}

StoredMessage MessageStoreCommands::reportEntry(const QString &serviceCentre, int reference, const QString &recipient,
                                                const QDateTime &submitted, const QDateTime &discharged,
                                                int status) const
{
    StoredMessage report;
    report.report = true;
    report.address = recipient;
    report.timestamp = submitted;
    report.reference = reference;
    report.discharged = discharged;
    report.status = status;
    report.pdu = gsm::encodeStatusReportPdu({serviceCentre.isEmpty() ? m_serviceCentre : serviceCentre, reference,
                                             recipient, submitted, discharged, status});
    return report;
}

void MessageStoreCommands::expireAcknowledgement()
{
    if (m_acknowledgementDue && m_nowMs > m_acknowledgeByMs) {
        m_acknowledgementDue = false;
        m_indications[1] = 0;
        m_indications[3] = 0;
    }
}

std::optional<qint64> MessageStoreCommands::reportsHeldUntil() const
{
    if (!m_acknowledgementDue)
        return std::nullopt;
    return m_acknowledgeByMs + 1;
}

QByteArray MessageStoreCommands::deliverReport(const DueReport &due, const MessageMode &mode)
{
    expireAcknowledgement();
    const StoredMessage report = reportEntry(due.serviceCentre, due.reference, due.recipient, due.submitted,
                                             QDateTime::currentDateTimeUtc(), due.status);
    const int routing = m_indications.at(3);
    if (routing == 1) {
        if (m_service == 1) {
            m_acknowledgementDue = true;
            m_acknowledgeByMs = m_nowMs + m_profile.acknowledgeWithinMs;
        }
        if (mode.text)
            return "\r\n+CDS: " + reportFields(report, mode) + "\r\n";
        return "\r\n+CDS: " + QByteArray::number(gsm::tpduLength(report.pdu)) + "\r\n" + report.pdu.toLatin1() + "\r\n";
    }
    if (routing == 2) {
        const std::optional<int> index = m_storage.store(QStringLiteral("SR"), report);
        if (!index)
            return {};
        const char *announced = m_profile.announcesReportsInSm ? "SM" : "SR";
        return QByteArray("\r\n+CDSI: \"") + announced + "\"," + QByteArray::number(*index) + "\r\n";
    }
    return {};
}

std::optional<QByteArray> MessageStoreCommands::execute(const QByteArray &name, const AtRequest &request,
                                                        const MessageMode &mode)
{
    if (name == "+CSMS")
        return messageService(request);
    if (name == "+CPMS")
        return preferredStorage(request);
    if (name == "+CNMI")
        return newMessageIndications(request);
    if (name == "+CMGL")
        return listMessages(request, mode);
    if (name == "+CMGR")
        return readMessage(request, mode);
    if (name == "+CMGD")
        return deleteMessages(request, mode);
    if (name == "+CNMA")
        return acknowledge(request, mode);
    return std::nullopt;
}

QByteArray MessageStoreCommands::messageService(const AtRequest &request)
{
    if (request.test)
        return info(QStringLiteral("+CSMS: (0,1)"));
    if (request.read)
        return info(QStringLiteral("+CSMS: %1,1,1,1").arg(m_service));
    if (!request.set)
        return cmsError(kCmsOperationNotAllowed);
    const int service = numberIn(request.argument, 0, 1);
    if (service < 0)
        return cmsError(kCmsOperationNotSupported);
    if (m_profile.rejectCsms && service == 0)
        return error();
    m_service = service;
    return info(QStringLiteral("+CSMS: 1,1,1"));
}

QByteArray MessageStoreCommands::storageCounts() const
{
    QStringList counts;
    for (const QString &memory : {m_readMemory, m_writeMemory, m_receiveMemory})
        counts << QString::number(m_storage.used(memory)) << QString::number(m_storage.capacity());
    return counts.join(QLatin1Char(',')).toUtf8();
}

QByteArray MessageStoreCommands::preferredStorage(const AtRequest &request)
{
    if (request.test)
        return info(QStringLiteral("+CPMS: (\"SM\",\"ME\",\"SR\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")"));
    if (request.read) {
        QStringList fields;
        for (const QString &memory : {m_readMemory, m_writeMemory, m_receiveMemory}) {
            fields << QLatin1Char('"') + memory + QLatin1Char('"') << QString::number(m_storage.used(memory))
                   << QString::number(m_storage.capacity());
        }
        return info(QStringLiteral("+CPMS: ") + fields.join(QLatin1Char(',')));
    }
    if (!request.set)
        return cmsError(kCmsOperationNotAllowed);
    // AT+CPMS=<mem1>[,<mem2>[,<mem3>]]: reports can be read from "SR", never written there.
    const QStringList parameters = request.parameters();
    if (parameters.size() > 3)
        return cmsError(kCmsOperationNotSupported);
    QStringList wanted {m_readMemory, m_writeMemory, m_receiveMemory};
    for (qsizetype at = 0; at < parameters.size(); ++at) {
        const QString memory = unquoted(parameters.at(at)).toUpper();
        const bool offered = at == 0 ? MessageStorage::isMemory(memory) : kWritableMemories.contains(memory);
        if (!offered)
            return cmsError(kCmsOperationNotSupported);
        wanted[at] = memory;
    }
    m_readMemory = wanted.at(0);
    m_writeMemory = wanted.at(1);
    m_receiveMemory = wanted.at(2);
    return info(QStringLiteral("+CPMS: ") + QString::fromUtf8(storageCounts()));
}

QByteArray MessageStoreCommands::newMessageIndications(const AtRequest &request)
{
    if (request.test)
        return info(QStringLiteral("+CNMI: ") + m_profile.cnmiModes);
    auto current = [&] {
        QStringList values;
        for (int value : m_indications)
            values.append(QString::number(value));
        return values.join(QLatin1Char(','));
    };
    if (request.read)
        return info(QStringLiteral("+CNMI: ") + current());
    if (!request.set)
        return cmsError(kCmsOperationNotAllowed);
    // AT+CNMI=[<mode>[,<mt>[,<bm>[,<ds>[,<bfr>]]]]]: a value left out stays as it was.
    const QStringList parameters = request.parameters();
    if (parameters.size() > m_indications.size())
        return cmsError(kCmsOperationNotSupported);
    QList<int> wanted = m_indications;
    for (qsizetype at = 0; at < parameters.size(); ++at) {
        if (parameters.at(at).isEmpty())
            continue;
        const int value = numberIn(parameters.at(at), 0, 255);
        const bool offered = at >= m_offeredIndications.size() || m_offeredIndications.at(at).contains(value);
        if (value < 0 || !offered)
            return cmsError(kCmsOperationNotSupported);
        wanted[at] = value;
    }
    m_indications = wanted;
    return ok();
}

QList<QByteArray> MessageStoreCommands::entryLines(const QByteArray &prefix, const StoredMessage &message,
                                                   const MessageMode &mode) const
{
    const int status = message.read ? 1 : 0;
    if (!mode.text) {
        const QByteArray length = QByteArray::number(gsm::tpduLength(message.pdu));
        return {prefix + QByteArray::number(status) + ",," + length, message.pdu.toLatin1()};
    }
    const QByteArray statusName = quoted(kStatusNames.at(status));
    if (message.report)
        return {prefix + statusName + ',' + reportFields(message, mode)};
    // <stat>,<oa>,<alpha>,<scts>, then the text
    return {prefix + statusName + ',' + quotedNumber(message.address, mode.characterSet) + ",,"
                + quoted(gsm::textModeTimestamp(message.timestamp)),
            textData(message, mode.characterSet)};
}

QByteArray MessageStoreCommands::listMessages(const AtRequest &request, const MessageMode &mode)
{
    if (request.test) {
        if (!mode.text)
            return info(QStringLiteral("+CMGL: (0-4)"));
        QStringList names;
        for (const QString &name : kStatusNames)
            names.append(QLatin1Char('"') + name + QLatin1Char('"'));
        return info(QStringLiteral("+CMGL: (%1)").arg(names.join(QLatin1Char(','))));
    }
    if (request.read)
        return cmsError(kCmsOperationNotAllowed);
    int wanted = 0; // the action form lists the unread ones
    if (request.set) {
        wanted = mode.text ? int(kStatusNames.indexOf(unquoted(request.argument).toUpper()))
                           : numberIn(request.argument, 0, kAll);
        if (wanted < 0 || (mode.text && !request.argument.startsWith(QLatin1Char('"'))))
            return badParameter(mode);
    }
    QList<QByteArray> answer;
    for (int index : m_storage.indexes(m_readMemory)) {
        StoredMessage *message = m_storage.at(m_readMemory, index);
        if (wanted != kAll && wanted != (message->read ? 1 : 0))
            continue;
        answer += entryLines("+CMGL: " + QByteArray::number(index) + ',', *message, mode);
        message->read = true;
    }
    return lines(answer);
}

QByteArray MessageStoreCommands::readMessage(const AtRequest &request, const MessageMode &mode)
{
    if (request.test)
        return ok();
    if (!request.set)
        return cmsError(kCmsOperationNotAllowed);
    const int index = numberIn(request.argument, 1, m_storage.capacity());
    if (index < 0)
        return cmsError(kCmsInvalidMemoryIndex);
    // An empty slot gives OK alone.
    StoredMessage *message = m_storage.at(m_readMemory, index);
    if (!message)
        return ok();
    const QList<QByteArray> answer = entryLines("+CMGR: ", *message, mode);
    message->read = true;
    return lines(answer);
}

QByteArray MessageStoreCommands::deleteMessages(const AtRequest &request, const MessageMode &mode)
{
    if (request.test) {
        QStringList filled;
        for (int index : m_storage.indexes(m_readMemory))
            filled.append(QString::number(index));
        return info(QStringLiteral("+CMGD: (%1),(0-4)").arg(filled.join(QLatin1Char(','))));
    }
    if (!request.set)
        return cmsError(kCmsOperationNotAllowed);
    // AT+CMGD=<index>[,<delflag>]: a flag of 1 to 4 deletes by status whatever the index.
    const QStringList parameters = request.parameters();
    const int flag = parameters.size() > 1 ? numberIn(parameters.at(1), 0, 4) : 0;
    if (flag < 0 || parameters.size() > 2)
        return badParameter(mode);
    if (flag == 0) {
        const int index = numberIn(parameters.first(), 1, m_storage.capacity());
        if (index < 0)
            return cmsError(kCmsInvalidMemoryIndex);
        m_storage.remove(m_readMemory, index);
        return ok();
    }
    // Stored messages here are all received ones: flags 1 to 3 take the read ones, 4 every one.
    for (int index : m_storage.indexes(m_readMemory)) {
        if (flag == kAll || m_storage.at(m_readMemory, index)->read)
            m_storage.remove(m_readMemory, index);
    }
    return ok();
}

QByteArray MessageStoreCommands::acknowledge(const AtRequest &request, const MessageMode &mode)
{
    if (request.test)
        return mode.text ? ok() : info(QStringLiteral("+CNMA: (0-2)"));
    if (request.read)
        return cmsError(kCmsOperationNotAllowed);
    // Only service 1 expects acknowledgements, and only for what went straight to the client.
    expireAcknowledgement();
    if (m_service != 1 || !m_acknowledgementDue)
        return cmsError(kCmsNoAcknowledgementExpected);
    m_acknowledgementDue = false;
    return ok();
}

} // namespace corvane
