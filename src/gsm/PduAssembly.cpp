// Address fields and whole SMS-SUBMIT PDUs, single or one part of a
// concatenated message.

#include "gsm/MessageParts.h"
#include "gsm/PDU.h"
#include "gsm/PartCount.h"

namespace {

QString octetText(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// Service-centre field, first octet, message reference 0, destination,
// protocol identifier 0, coding scheme and the longest relative validity.
QString fieldsBeforeUserData(PDU &pdu, const QString &smsc, int firstOctet,
                             const QString &destination, bool flash, bool unicode)
{
    return pdu.EncodeSMSCAddress(smsc) + octetText(firstOctet) + QStringLiteral("00")
        + pdu.EncodeDestinationAddress(destination) + QStringLiteral("00")
        + octetText(corvane::gsm::dataCodingScheme(flash, unicode)) + QStringLiteral("FF");
}

// Septets that a header of this many octets fills, and the fill bits that
// bring the text to the next septet boundary.
int headerSeptets(int headerOctets)
{
    return (headerOctets * 8 + 6) / 7;
}

int fillBits(int headerOctets)
{
    return headerSeptets(headerOctets) * 7 - headerOctets * 8;
}

} // namespace

QString PDU::BCDEncode(int32_t value)
{
    return PadZero(Hex(value), 2);
}

QString PDU::EncodeAddress(const QString &number, bool bInCountBytes)
{
    if (number.isEmpty())
        return QStringLiteral("00");
    QString digits = number;
    int type = 129;
    if (digits.startsWith(QLatin1Char('+'))) {
        digits.remove(0, 1);
        type = 145;
    }
    int length = int(digits.size());
    if (digits.size() % 2 != 0)
        digits.append(QLatin1Char('F'));
    QString swapped;
    swapped.reserve(digits.size());
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        swapped.append(digits.at(i + 1));
        swapped.append(digits.at(i));
    }
    if (bInCountBytes)
        length = int(digits.size() / 2) + 1;
    return BCDEncode(length) + BCDEncode(type) + swapped;
}

QString PDU::EncodeSMSCAddress(const QString &number)
{
    return EncodeAddress(number, true);
}

QString PDU::EncodeDestinationAddress(const QString &number)
{
    return EncodeAddress(number, false);
}

QString PDU::EncodePDU(const QString &message, const QString &strDestinationAddress,
                       const QString &strSMSCAddress, int16_t intActualPDULength,
                       bool blnIncludeSMSC, bool flash_msg, bool unicode)
{
    // The result always starts with the service-centre field; the modem needs it.
    Q_UNUSED(intActualPDULength);
    Q_UNUSED(blnIncludeSMSC);
    QString userData;
    int userDataLength = 0;
    int firstOctet = 0x11;
    if (unicode) {
        userData = EncodeUserData_16_bit(message);
        userDataLength = int(message.size()) * 2;
    } else {
        // National tables are named in a header; the text follows on a septet boundary.
        const int headerOctets = corvane::gsm::singleHeaderOctets({false, corvane::gsm::PartRoute::Phone, shiftTables()});
        const QList<int> septets = MapTo7BitAlphabet(message);
        if (headerOctets > 0) {
            firstOctet = 0x51;
            userData = octetText(headerOctets - 1) + corvane::gsm::shiftTableElements(shiftTables());
        }
        userData += packSeptets(septets, fillBits(headerOctets));
        userDataLength = headerSeptets(headerOctets) + int(septets.size());
    }
    return fieldsBeforeUserData(*this, strSMSCAddress, withReportRequest(firstOctet), strDestinationAddress, flash_msg, unicode)
        + octetText(userDataLength) + userData;
}

QString PDU::Encode_UDH_PDU(const QString &message, const QString &strDestinationAddress,
                            const QString &strSMSCAddress, int16_t intActualPDULength,
                            bool blnIncludeSMSC, bool flash_msg, int32_t tot_msg,
                            int32_t curr_msg, bool unicode)
{
    Q_UNUSED(intActualPDULength);
    Q_UNUSED(blnIncludeSMSC);
    ConcatenatedMessage &current = m_message;
    const corvane::gsm::ShiftTables tables = unicode ? corvane::gsm::ShiftTables{} : shiftTables();
    const int headerOctets = unicode ? 7 : corvane::gsm::concatenatedHeaderOctets({false, corvane::gsm::PartRoute::Phone, tables});
    const bool sameMessage = current.valid && current.unicode == unicode && current.tables == tables
        && current.message == message;
    if (curr_msg == 1 || !sameMessage) {
        current = ConcatenatedMessage{};
        current.message = message;
        current.unicode = unicode;
        current.tables = tables;
        current.parts = corvane::gsm::splitIntoParts(message, unicode, tables);
        for (const QString &part : std::as_const(current.parts)) {
            QString packed;
            int carried = 0;
            if (unicode) {
                packed = EncodeUserData_16_bit(part);
                carried = int(part.size()) * 2;
            } else {
                const QList<int> septets = MapTo7BitAlphabet(part);
                packed = packSeptets(septets, fillBits(headerOctets));
                carried = int(septets.size());
            }
            current.offsets.append(int(current.packed.size()));
            current.lengths.append(int(packed.size()));
            current.carried.append(carried);
            current.packed.append(packed);
        }
        current.reference =
            m_concatReference >= 0 ? quint16(m_concatReference) : corvane::gsm::takeConcatReference();
        current.valid = true;
    }
    // A header must never announce a part count other than the one the text is cut into.
    if (tot_msg != current.parts.size() || curr_msg < 1 || curr_msg > tot_msg)
        return QString();

    const int index = curr_msg - 1;
    const QString slice = Mid_String(current.packed, current.offsets.at(index), current.lengths.at(index));
    // In 7-bit the header's length counts the septets it fills.
    const int headerLength = unicode ? headerOctets : headerSeptets(headerOctets);
    const QString header = octetText(headerOctets - 1) + QStringLiteral("0804") + octetText(current.reference >> 8)
        + octetText(current.reference) + octetText(tot_msg) + octetText(curr_msg)
        + corvane::gsm::shiftTableElements(tables);
    return fieldsBeforeUserData(*this, strSMSCAddress, withReportRequest(0x51), strDestinationAddress, flash_msg, unicode)
        + octetText(headerLength + current.carried.at(index)) + header + slice;
}
