#include "gsm/StatusReport.h"

#include "gsm/PduReading.h"

#include <QByteArray>
#include <QList>
#include <QTimeZone>

namespace corvane::gsm {
namespace {

constexpr int kServiceRejected = 0x63;

struct StatusName
{
    int status;
    const char *reason;
};

// The values the standard names; the rest of each range is reserved or
// specific to a service centre.
constexpr StatusName kStatusNames[] = {
    {0x00, "received by the recipient"},
    {0x01, "forwarded, but the centre cannot confirm delivery"},
    {0x02, "replaced by the centre"},
    {0x20, "congestion"},
    {0x21, "the recipient is busy"},
    {0x22, "no response from the recipient"},
    {0x23, "service rejected"},
    {0x24, "quality of service not available"},
    {0x25, "error in the recipient's phone"},
    {0x40, "remote procedure error"},
    {0x41, "incompatible destination"},
    {0x42, "connection rejected by the recipient"},
    {0x43, "not obtainable"},
    {0x44, "quality of service not available"},
    {0x45, "no interworking available"},
    {0x46, "validity period expired"},
    {0x47, "deleted by the sender"},
    {0x48, "deleted by the centre's administration"},
    {0x49, "the message does not exist"},
    {0x60, "congestion"},
    {0x61, "the recipient is busy"},
    {0x62, "no response from the recipient"},
    {0x63, "service rejected"},
    {0x64, "quality of service not available"},
    {0x65, "error in the recipient's phone"},
};

std::optional<StatusReport> failure(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

QDateTime makeTime(int year, int month, int day, int hour, int minute, int second, int quarters)
{
    const QDate date(2000 + year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid() || quarters < -79 || quarters > 79)
        return {};
    return QDateTime(date, time, QTimeZone(quarters * 900));
}

// Seven semi-octets: year, month, day, hour, minute, second, zone in quarter
// hours (bit 3 of its first digit the sign).
QDateTime semiOctetTime(const QByteArray &octets)
{
    int values[6];
    for (int i = 0; i < 6; ++i) {
        const int octet = quint8(octets.at(i));
        const int low = octet & 0xF;
        const int high = octet >> 4;
        if (low > 9 || high > 9)
            return {};
        values[i] = low * 10 + high;
    }
    const int zone = quint8(octets.at(6));
    const int quarters = (zone & 0x7) * 10 + (zone >> 4);
    return makeTime(values[0], values[1], values[2], values[3], values[4], values[5],
                    (zone & 0x8) ? -quarters : quarters);
}

// "yy/MM/dd,hh:mm:ss+zz" of text mode, zz in quarter hours.
QDateTime textTime(const QByteArray &text)
{
    if (text.size() != 20 || (text.at(17) != '+' && text.at(17) != '-'))
        return {};
    const auto number = [&](int at, int length) {
        bool ok = false;
        const int value = text.mid(at, length).toInt(&ok);
        return ok ? value : -1000;
    };
    const int quarters = number(18, 2);
    return makeTime(number(0, 2), number(3, 2), number(6, 2), number(9, 2), number(12, 2), number(15, 2),
                    text.at(17) == '-' ? -quarters : quarters);
}

// The fields of a result line, split at commas outside quotes, unquoted and trimmed.
QList<QByteArray> resultFields(QByteArrayView text)
{
    QList<QByteArray> fields(1);
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.append(QByteArray());
        else
            fields.last().append(c);
    }
    for (QByteArray &field : fields)
        field = field.trimmed();
    return fields;
}

} // namespace

DeliveryState deliveryState(int status)
{
    if (status < 0 || status > 0x7F)
        status = kServiceRejected;
    if (status == 0x00)
        return DeliveryState::Delivered;
    if (status < 0x20)
        return DeliveryState::Completed;
    if (status < 0x40)
        return DeliveryState::StillTrying;
    if (status < 0x60)
        return DeliveryState::PermanentError;
    return DeliveryState::TemporaryError;
}

bool isFinal(DeliveryState state)
{
    return state != DeliveryState::StillTrying;
}

QString statusReason(int status)
{
    const QString code =
        QStringLiteral("0x") + QString::number(status & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    for (const StatusName &name : kStatusNames) {
        if (name.status == status)
            return QStringLiteral("%1 (%2)").arg(QLatin1String(name.reason), code);
    }
    if (status > 0x7F || status < 0)
        return QStringLiteral("unknown status (%1)").arg(code);
    if ((status & 0x1F) >= 0x10)
        return QStringLiteral("the centre's own status (%1)").arg(code);
    return QStringLiteral("reserved status (%1)").arg(code);
}

std::optional<StatusReport> decodeStatusReportPdu(QStringView hex, int tpduLength, QString *error)
{
    const std::optional<QByteArray> octets = octetsFromHex(hex.trimmed());
    if (!octets)
        return failure(error, QStringLiteral("not hexadecimal octets"));
    OctetReader reader(*octets);
    StatusReport report;

    // Without its length the service-centre field is taken to lead, as the
    // standard writes it; with it, only when there are octets beyond the TPDU.
    if (tpduLength < 0 || octets->size() > tpduLength) {
        if (!takeServiceCentre(reader, &report.serviceCentre))
            return failure(error, QStringLiteral("the service-centre field runs past the end"));
        if (tpduLength >= 0 && reader.remaining() != tpduLength)
            return failure(error, QStringLiteral("%1 octets after the service-centre field, not the %2 announced")
                                      .arg(reader.remaining()).arg(tpduLength));
    }

    if (!reader.take(&report.firstOctet))
        return failure(error, QStringLiteral("no TPDU"));
    if ((report.firstOctet & 0x03) != 0x02)
        return failure(error, QStringLiteral("not an SMS-STATUS-REPORT"));
    report.ofCommand = (report.firstOctet & 0x20) != 0;
    if (!reader.take(&report.messageReference) || !takeAddress(reader, &report.recipient))
        return failure(error, QStringLiteral("the recipient address runs past the end"));
    QByteArray submitted;
    QByteArray discharged;
    if (!reader.takeBytes(7, &submitted) || !reader.takeBytes(7, &discharged) || !reader.take(&report.status))
        return failure(error, QStringLiteral("the report ends before its status"));
    report.submitted = semiOctetTime(submitted);
    report.discharged = semiOctetTime(discharged);
    // Optional parameters (TP-PI and what it announces) may follow; nothing
    // of them is needed.
    return report;
}

std::optional<StatusReport> parseTextStatusReport(QByteArrayView line, QString *error)
{
    QByteArrayView text = line.trimmed();
    int leading = 0; // fields before the report's own: <stat>, and <index> before it in a listing
    if (text.startsWith("+CDS:")) {
        text = text.sliced(5);
    } else if (text.startsWith("+CMGR:")) {
        text = text.sliced(6);
        leading = 1;
    } else if (text.startsWith("+CMGL:")) {
        text = text.sliced(6);
        leading = 2;
    } else {
        return failure(error, QStringLiteral("neither +CDS, +CMGR nor +CMGL"));
    }
    QList<QByteArray> fields = resultFields(text);
    fields.remove(0, std::min<qsizetype>(leading, fields.size()));
    if (fields.size() != 7)
        return failure(error, QStringLiteral("%1 fields, not 7").arg(fields.size()));

    StatusReport report;
    bool firstOk = false;
    bool referenceOk = false;
    bool statusOk = false;
    report.firstOctet = fields.at(0).toInt(&firstOk);
    report.messageReference = fields.at(1).toInt(&referenceOk);
    report.status = fields.at(6).toInt(&statusOk);
    if (!firstOk || !referenceOk || !statusOk || report.messageReference < 0 || report.messageReference > 255
        || report.status < 0 || report.status > 255)
        return failure(error, QStringLiteral("a number field is not a number of its range"));
    if ((report.firstOctet & 0x03) != 0x02)
        return failure(error, QStringLiteral("not an SMS-STATUS-REPORT"));
    report.ofCommand = (report.firstOctet & 0x20) != 0;
    report.recipient = QString::fromLatin1(fields.at(2));
    if (fields.at(3).toInt() == 0x91 && !report.recipient.isEmpty() && !report.recipient.startsWith(QLatin1Char('+')))
        report.recipient.prepend(QLatin1Char('+'));
    report.submitted = textTime(fields.at(4));
    report.discharged = textTime(fields.at(5));
    if (!report.submitted.isValid() || !report.discharged.isValid())
        return failure(error, QStringLiteral("a time is not \"yy/MM/dd,hh:mm:ss+zz\""));
    return report;
}

} // namespace corvane::gsm
