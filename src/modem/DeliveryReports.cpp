// Delivery reports on the phone's side: where it routes them, reading and
// deleting the ones it stored, and letting it speak while a job waits.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"
#include "modem/ReportRouting.h"

namespace {

using corvane::gsm::StatusReport;

bool isHexLine(const QByteArray &line)
{
    if (line.isEmpty())
        return false;
    for (const char c : line) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// The report of a "+CMGR:" or "+CMGL:" entry at lines[at]: in PDU mode its
// last field is the TPDU length and the PDU is the next line; in text mode
// the fields are the report's. Anything else stored there (a message) is none.
std::optional<StatusReport> reportOfEntry(const QList<QByteArray> &lines, qsizetype at)
{
    const QByteArray &header = lines.at(at);
    if (at + 1 < lines.size() && isHexLine(lines.at(at + 1).trimmed())) {
        bool ok = false;
        const int length = header.mid(header.lastIndexOf(',') + 1).trimmed().toInt(&ok);
        return corvane::gsm::decodeStatusReportPdu(QString::fromLatin1(lines.at(at + 1).trimmed()), ok ? length : -1);
    }
    return corvane::gsm::parseTextStatusReport(header);
}

} // namespace

QList<QByteArray> MFCSMS::ask(const QByteArray &command, bool *ok)
{
    *ok = false;
    if (!Write_Command(0, command))
        return {};
    const Answer answer = readAnswer(AnswerKind::Command);
    *ok = answer.complete && answer.reply.state == corvane::AtReplyState::Ok;
    return answer.reply.information;
}

int MFCSMS::routeDeliveryReports()
{
    bool ok = false;
    const QList<QByteArray> offered = ask("AT+CNMI=?\r\n", &ok);
    if (!ok || offered.isEmpty())
        return 0;
    const QList<QByteArray> current = ask("AT+CNMI?\r\n", &ok);
    const corvane::at::ReportRouting routing =
        corvane::at::chooseReportRouting(offered.first(), ok && !current.isEmpty() ? current.first() : QByteArray());
    m_reportRoutingOnLeaving = routing.leave;
    if (routing.ds == 0)
        return 0;
    ask(routing.enter, &ok);
    if (!ok) {
        Show_NSLog_Message(corvane::logModem(), QtWarningMsg,
                           QStringLiteral("The phone refused to hand delivery reports over (%1).")
                               .arg(QString::fromLatin1(routing.enter.trimmed())));
        return 0;
    }
    return routing.ds;
}

void MFCSMS::leaveDeliveryReportRouting()
{
    if (m_reportRoutingOnLeaving.isEmpty() || !isPortOpen())
        return;
    bool ok = false;
    ask(std::exchange(m_reportRoutingOnLeaving, QByteArray()), &ok);
}

bool MFCSMS::listenForReports()
{
    bool ok = false;
    ask("AT\r\n", &ok);
    return ok;
}

bool MFCSMS::selectReadingStorage(const QByteArray &memory, QByteArray *previous)
{
    bool ok = false;
    const QList<QByteArray> now = ask("AT+CPMS?\r\n", &ok);
    *previous = ok && !now.isEmpty() ? corvane::at::readingStorage(now.first()) : QByteArray();
    if (*previous == memory)
        return true;
    ask("AT+CPMS=\"" + memory + "\"\r\n", &ok);
    return ok;
}

void MFCSMS::restoreReadingStorage(const QByteArray &memory, const QByteArray &previous)
{
    bool ok = false;
    if (!previous.isEmpty() && previous != memory)
        ask("AT+CPMS=\"" + previous + "\"\r\n", &ok);
}

std::optional<StatusReport> MFCSMS::takeStoredReport(const QByteArray &memory, int index)
{
    // Some phones announce a report in "SM" that they keep in "SR".
    QList<QByteArray> places{memory};
    if (memory == "SM")
        places << QByteArrayLiteral("SR");
    for (const QByteArray &place : std::as_const(places)) {
        QByteArray previous;
        if (!selectReadingStorage(place, &previous))
            continue;
        bool ok = false;
        const QList<QByteArray> lines = ask("AT+CMGR=" + QByteArray::number(index) + "\r\n", &ok);
        std::optional<StatusReport> report;
        for (qsizetype at = 0; ok && at < lines.size() && !report; ++at) {
            if (lines.at(at).startsWith("+CMGR:"))
                report = reportOfEntry(lines, at);
        }
        // Read once, deleted at once: the storage is small and fills up.
        if (report)
            ask("AT+CMGD=" + QByteArray::number(index) + "\r\n", &ok);
        restoreReadingStorage(place, previous);
        if (report)
            return report;
    }
    Show_NSLog_Message(corvane::logModem(), QtWarningMsg,
                       QStringLiteral("The phone announced a delivery report in %1 at %2, but none is there.")
                           .arg(QString::fromLatin1(memory))
                           .arg(index));
    return std::nullopt;
}

QList<StatusReport> MFCSMS::takeAllStoredReports()
{
    QByteArray previous;
    if (!selectReadingStorage("SR", &previous))
        return {};
    bool ok = false;
    QList<QByteArray> lines = ask("AT+CMGL=4\r\n", &ok);
    if (!ok)
        lines = ask("AT+CMGL=\"ALL\"\r\n", &ok);
    QList<StatusReport> reports;
    QList<QByteArray> indexes;
    for (qsizetype at = 0; ok && at < lines.size(); ++at) {
        if (!lines.at(at).startsWith("+CMGL:"))
            continue;
        if (const std::optional<StatusReport> report = reportOfEntry(lines, at)) {
            reports.append(*report);
            indexes.append(lines.at(at).mid(6).split(',').first().trimmed());
        }
    }
    for (const QByteArray &index : std::as_const(indexes))
        ask("AT+CMGD=" + index + "\r\n", &ok);
    restoreReadingStorage("SR", previous);
    return reports;
}

QList<int> MFCSMS::lastSubmitMessageReferences() const
{
    return m_lastMessageReferences;
}
