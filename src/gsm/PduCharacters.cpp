// Character level of the encoder: the 7-bit alphabet, septet packing, UCS2
// and the small number conversions the field encoders use.

#include "gsm/GsmAlphabet.h"
#include "gsm/PDU.h"
#include "gsm/SevenBitText.h"

#include <array>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendOctet(QString &out, unsigned octet)
{
    out.append(QLatin1Char(kHexDigits[(octet >> 4) & 0xF]));
    out.append(QLatin1Char(kHexDigits[octet & 0xF]));
}

} // namespace

QString Hex(int32_t value)
{
    // Same digits as "%02X" with a single leading zero dropped.
    return QString::number(static_cast<uint32_t>(value), 16).toUpper();
}

int32_t Asc(const QString &text)
{
    return text.isEmpty() ? 0 : (text.at(0).unicode() & 0xFF);
}

int32_t AscW(const QString &text)
{
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

PDU::PDU() = default;

PDU::~PDU() = default;

namespace {

// Septet of one UTF-16 unit; sets the escape flag as MapChar does.
int mapUnit(char16_t unit, corvane::gsm::ShiftTables tables, uint8_t &escapeFlag)
{
    bool escaped = false;
    const int code = corvane::gsm::sendingSeptet(unit, &escaped, tables);
    escapeFlag = escaped ? 1 : 0;
    return code;
}

} // namespace

int32_t PDU::MapChar(const QString &text, bool blnEscapeChar)
{
    Q_UNUSED(blnEscapeChar); // the flag travels in escap_char()
    if (text.isEmpty())
        return 0;
    const bool pair = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
    return mapUnit(corvane::gsm::delivered7BitText(text.left(pair ? 2 : 1), m_tables).at(0).unicode(), m_tables,
                   m_escapChar);
}

QList<int> PDU::MapTo7BitAlphabet(const QString &text)
{
    const QString sent = corvane::gsm::delivered7BitText(text, m_tables);
    // Written in place: at most two septets a character, and whole messages
    // come through here on every encoding.
    QList<int> septets(sent.size() * 2);
    int *out = septets.data();
    for (const QChar ch : sent) {
        const int code = mapUnit(ch.unicode(), m_tables, m_escapChar);
        if (m_escapChar == 1)
            *out++ = corvane::gsm::EscapeSeptet;
        *out++ = code;
    }
    septets.resize(out - septets.data());
    return septets;
}

QString PDU::EncodeUserData(const QList<int> &septets)
{
    return packSeptets(septets, 0);
}

QString PDU::packSeptets(const QList<int> &septets, int fillBits)
{
    QString out;
    out.reserve((septets.size() * 7 + fillBits + 7) / 8 * 2);
    uint32_t bits = 0;
    int count = fillBits;
    for (const int septet : septets) {
        bits |= static_cast<uint32_t>(septet & 0x7F) << count;
        count += 7;
        while (count >= 8) {
            appendOctet(out, bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0 && !(septets.isEmpty() && count == fillBits))
        appendOctet(out, bits & 0xFF);
    return out;
}

QString PDU::EncodeUserData_16_bit(const QString &text)
{
    QString out;
    out.reserve(text.size() * 4);
    for (const QChar ch : text) {
        appendOctet(out, ch.unicode() >> 8);
        appendOctet(out, ch.unicode() & 0xFF);
    }
    return out;
}

QString PDU::DecodeUserData_16_bit(const QString &hex)
{
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out.append(QChar(static_cast<char16_t>(hex2int(hex.mid(i, 4)))));
    return out;
}

QString PDU::PadZero(const QString &text, int32_t Length)
{
    if (text.size() >= Length)
        return text;
    return QString(Length - text.size(), QLatin1Char('0')) + text;
}

QString PDU::ConvertToBinary(int32_t value)
{
    QString out(8, QLatin1Char('0'));
    for (int bit = 0; bit < 8; ++bit) {
        if (value & (1 << bit))
            out[7 - bit] = QLatin1Char('1');
    }
    return out;
}

int32_t PDU::BinToDec(const QString &bits)
{
    uint32_t value = 0;
    for (const QChar ch : bits)
        value = (value << 1) | (ch == QLatin1Char('1') ? 1u : 0u);
    return static_cast<int32_t>(value);
}

uint32_t PDU::Power2(int32_t n)
{
    static const std::array<uint32_t, 32> table = [] {
        std::array<uint32_t, 32> powers{};
        for (int i = 0; i < 32; ++i)
            powers[i] = uint32_t(1) << i;
        return powers;
    }();
    if (n < 0 || n > 31)
        return 0;
    return table[n];
}

QString PDU::reverseString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = text.size(); i > 0; --i)
        out.append(text.at(i - 1));
    return out;
}

QString PDU::Mid_String(const QString &text, int32_t iFirst, int32_t nCount)
{
    iFirst = qMax(iFirst, 0);
    nCount = qMax(nCount, 0);
    if (iFirst >= text.size())
        return QString();
    return text.mid(iFirst, nCount);
}

int32_t PDU::hex2dec(const QString &digit)
{
    if (digit.isEmpty())
        return 0;
    const char16_t c = digit.at(0).unicode();
    if (c >= u'1' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return 0;
}

int32_t PDU::hex2int(const QString &hex)
{
    uint32_t value = 0;
    for (const QChar ch : hex)
        value = value * 16 + static_cast<uint32_t>(hex2dec(QString(ch)));
    return static_cast<int32_t>(value);
}
