#include "gsm/NetworkPdus.h"

#include "gsm/GsmAlphabet.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

namespace corvane::gsm {

namespace {

// The standard reading tables turned round: a character to its septets
// (the escape first for the extension table).
const QHash<char16_t, QList<int>> &septetTable()
{
    static const QHash<char16_t, QList<int>> table = [] {
        QHash<char16_t, QList<int>> built;
        for (int septet = 0; septet < 128; ++septet) {
            if (const std::optional<char16_t> c = extensionChar(septet); c && !built.contains(*c))
                built.insert(*c, {EscapeSeptet, septet});
        }
        // The default table wins over the extension where both hold a character.
        for (int septet = 0; septet < 128; ++septet) {
            if (septet != EscapeSeptet)
                built.insert(defaultAlphabetChar(septet), {septet});
        }
        return built;
    }();
    return table;
}

QString hexOctet(int value)
{
    return QStringLiteral("%1").arg(value & 0xff, 2, 16, QLatin1Char('0')).toUpper();
}

// Digits as swapped semi-octets, an odd count padded with F.
QString semiOctets(const QString &digits)
{
    QString padded = digits;
    if (padded.size() % 2 != 0)
        padded.append(QLatin1Char('F'));
    QString swapped;
    for (qsizetype at = 0; at < padded.size(); at += 2)
        swapped += QString(padded.at(at + 1)) + padded.at(at);
    return swapped.toUpper();
}

int numberType(const QString &number)
{
    return number.startsWith(QLatin1Char('+')) ? 0x91 : 0x81;
}

QString digitsOf(const QString &number)
{
    return number.startsWith(QLatin1Char('+')) ? number.mid(1) : number;
}

// The service-centre field: its length in octets, the type, the digits.
QString serviceCentreField(const QString &number)
{
    if (number.isEmpty())
        return QStringLiteral("00");
    const QString digits = digitsOf(number);
    return hexOctet(1 + int((digits.size() + 1) / 2)) + hexOctet(numberType(number)) + semiOctets(digits);
}

// An address field of the TPDU: its length in digits, the type, the digits.
QString addressField(const QString &number)
{
    const QString digits = digitsOf(number);
    return hexOctet(int(digits.size())) + hexOctet(numberType(number)) + semiOctets(digits);
}

QString timestampField(const QDateTime &when)
{
    const QDateTime local = when.isValid() ? when : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    const int quarters = local.offsetFromUtc() / 900;
    const QDate date = local.date();
    const QTime time = local.time();
    QString digits = QStringLiteral("%1%2%3%4%5%6")
                         .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                         .arg(date.month(), 2, 10, QLatin1Char('0'))
                         .arg(date.day(), 2, 10, QLatin1Char('0'))
                         .arg(time.hour(), 2, 10, QLatin1Char('0'))
                         .arg(time.minute(), 2, 10, QLatin1Char('0'))
                         .arg(time.second(), 2, 10, QLatin1Char('0'));
    // The zone: quarter hours in two decimal digits, bit 3 of the first one the sign.
    const int zone = qAbs(quarters);
    const int high = (zone / 10) | (quarters < 0 ? 0x8 : 0);
    return semiOctets(digits) + QString::number(zone % 10, 16).toUpper() + QString::number(high, 16).toUpper();
}

QString packSeptets(const QList<int> &septets)
{
    QString hex;
    quint32 bits = 0;
    int count = 0;
    for (int septet : septets) {
        bits |= quint32(septet & 0x7f) << count;
        count += 7;
        while (count >= 8) {
            hex += hexOctet(int(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        hex += hexOctet(int(bits & 0xff));
    return hex;
}

} // namespace

bool inDefaultAlphabet(const QString &text)
{
    for (QChar c : text) {
        if (!septetTable().contains(c.unicode()))
            return false;
    }
    return true;
}

QList<int> defaultAlphabetSeptets(const QString &text)
{
    QList<int> septets;
    for (QChar c : text)
        septets += septetTable().value(c.unicode());
    return septets;
}

QString encodeDeliverPdu(const DeliverFields &fields)
{
    QString userData;
    int length = 0;
    int dcs = 0x00;
    if (inDefaultAlphabet(fields.text)) {
        const QList<int> septets = defaultAlphabetSeptets(fields.text);
        length = int(septets.size());
        userData = packSeptets(septets);
    } else {
        dcs = 0x08;
        for (QChar c : fields.text)
            userData += hexOctet(c.unicode() >> 8) + hexOctet(c.unicode());
        length = int(fields.text.size() * 2);
    }
    // First octet 0x04: SMS-DELIVER, no more messages waiting.
    return serviceCentreField(fields.serviceCentre) + QStringLiteral("04") + addressField(fields.sender)
           + QStringLiteral("00") + hexOctet(dcs) + timestampField(fields.timestamp) + hexOctet(length) + userData;
}

QString encodeStatusReportPdu(const StatusReportFields &fields)
{
    // First octet 0x06: SMS-STATUS-REPORT, no more messages waiting.
    return serviceCentreField(fields.serviceCentre) + QStringLiteral("06") + hexOctet(fields.reference)
           + addressField(fields.recipient) + timestampField(fields.submitted) + timestampField(fields.discharged)
           + hexOctet(fields.status);
}

QString textModeTimestamp(const QDateTime &when)
{
    const int quarters = when.offsetFromUtc() / 900;
    return when.toString(QStringLiteral("yy/MM/dd,hh:mm:ss"))
           + QStringLiteral("%1%2").arg(quarters < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                 .arg(qAbs(quarters), 2, 10, QLatin1Char('0'));
}

} // namespace corvane::gsm
