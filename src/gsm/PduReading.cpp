#include "gsm/PduReading.h"

namespace corvane::gsm {
namespace {

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

std::optional<QByteArray> octetsFromHex(QStringView hex)
{
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return std::nullopt;
    QByteArray octets;
    octets.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        // Checked digit by digit: toInt would also take signs and spaces.
        if (!isHexDigit(hex.at(i).unicode()) || !isHexDigit(hex.at(i + 1).unicode()))
            return std::nullopt;
        octets.append(char(hex.mid(i, 2).toInt(nullptr, 16)));
    }
    return octets;
}

QString semiOctetDigits(const QByteArray &octets, int maxDigits)
{
    static const char kDigits[] = "0123456789*#abc";
    QString digits;
    for (const char octet : octets) {
        for (const int nibble : {quint8(octet) & 0xF, quint8(octet) >> 4}) {
            if (nibble == 0xF || digits.size() >= maxDigits)
                continue;
            digits.append(QLatin1Char(kDigits[nibble]));
        }
    }
    return digits;
}

QString addressText(int type, const QString &digits)
{
    return type == 0x91 ? QLatin1Char('+') + digits : digits;
}

bool takeServiceCentre(OctetReader &reader, QString *address)
{
    address->clear();
    int length = 0;
    if (!reader.take(&length))
        return false;
    if (length == 0)
        return true;
    int type = 0;
    QByteArray digits;
    if (!reader.take(&type) || !reader.takeBytes(length - 1, &digits))
        return false;
    *address = addressText(type, semiOctetDigits(digits, (length - 1) * 2));
    return true;
}

bool takeAddress(OctetReader &reader, QString *address)
{
    int digitCount = 0;
    int type = 0;
    QByteArray digits;
    if (!reader.take(&digitCount) || !reader.take(&type) || !reader.takeBytes((digitCount + 1) / 2, &digits))
        return false;
    *address = addressText(type, semiOctetDigits(digits, digitCount));
    return true;
}

} // namespace corvane::gsm
