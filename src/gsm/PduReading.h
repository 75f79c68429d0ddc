#pragma once
// Reading PDUs that come from the phone: hexadecimal text to octets, octets
// taken one field at a time, semi-octet digits and address texts. Shared by
// the decoders of this folder.

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::gsm {

// The octets of hex (an even count of hexadecimal digits, nothing else).
std::optional<QByteArray> octetsFromHex(QStringView hex);

class OctetReader
{
public:
    explicit OctetReader(const QByteArray &octets) : m_octets(octets) {}
    bool take(int *value)
    {
        if (m_pos >= m_octets.size())
            return false;
        *value = quint8(m_octets.at(m_pos++));
        return true;
    }
    bool takeBytes(qsizetype count, QByteArray *out)
    {
        if (count < 0 || remaining() < count)
            return false;
        *out = m_octets.mid(m_pos, count);
        m_pos += count;
        return true;
    }
    qsizetype remaining() const { return m_octets.size() - m_pos; }

private:
    const QByteArray &m_octets;
    qsizetype m_pos = 0;
};

// Swapped-nibble digits; F is the filler of an odd count.
QString semiOctetDigits(const QByteArray &octets, int maxDigits);

// "+" and the digits for an international number (type 0x91), else the digits.
QString addressText(int type, const QString &digits);

// The service-centre field (its length in octets, the type, the digits)
// from reader: empty for the field 00; false when it runs past the end.
bool takeServiceCentre(OctetReader &reader, QString *address);

// An address field of a TPDU (its length in digits, the type, the digits)
// from reader; false when it runs past the end.
bool takeAddress(OctetReader &reader, QString *address);

} // namespace corvane::gsm
