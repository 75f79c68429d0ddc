#pragma once
// SMS-SUBMIT encoder: GSM 7-bit alphabet, septet packing, UCS2 user data,
// address fields and whole PDUs (service-centre field followed by the TPDU),
// all written as upper-case hexadecimal text.
//
// Everything an encoder keeps is its own: encoders on different threads, or
// interleaved on one, never see each other's state.

#include "gsm/NationalLanguage.h"

#include <QList>
#include <QString>
#include <cstdint>

// Upper-case hexadecimal of the value without a leading zero ("0", "5", "1A", "123").
QString Hex(int32_t value);
// Low eight bits of the first UTF-16 unit of the text (0 for an empty text).
int32_t Asc(const QString &text);
// The first UTF-16 unit of the text (0 for an empty text).
int32_t AscW(const QString &text);

class PDU
{
public:
    PDU();
    ~PDU();
    PDU(const PDU &) = delete;
    PDU &operator=(const PDU &) = delete;

    void awakeFromNib() {}

    // The tables 7-bit text is written in from now on (the default ones at
    // first). National tables are named in a user-data header, so even a
    // single message built with them carries one.
    void setShiftTables(corvane::gsm::ShiftTables tables) { m_tables = tables; }
    corvane::gsm::ShiftTables shiftTables() const { return m_tables; }

    // Set by every MapChar call (and for each character MapTo7BitAlphabet maps):
    // 1 when the character came from the extension table, and so needs the
    // escape septet before it, 0 otherwise.
    uint8_t escap_char() const { return m_escapChar; }

    // Character level.
    int32_t MapChar(const QString &text, bool blnEscapeChar);
    QList<int> MapTo7BitAlphabet(const QString &text);
    QString EncodeUserData(const QList<int> &septets);
    QString EncodeUserData_16_bit(const QString &text);
    QString DecodeUserData_16_bit(const QString &hex);
    QString PadZero(const QString &text, int32_t Length);
    QString ConvertToBinary(int32_t value);
    int32_t BinToDec(const QString &bits);
    uint32_t Power2(int32_t n);
    QString reverseString(const QString &text);
    QString Mid_String(const QString &text, int32_t iFirst, int32_t nCount);
    int32_t hex2dec(const QString &digit);
    int32_t hex2int(const QString &hex);

    // Addresses and PDU assembly.
    QString BCDEncode(int32_t value);
    QString EncodeAddress(const QString &number, bool bInCountBytes);
    QString EncodeSMSCAddress(const QString &number);
    QString EncodeDestinationAddress(const QString &number);
    QString EncodePDU(const QString &message, const QString &strDestinationAddress,
                      const QString &strSMSCAddress, int16_t intActualPDULength,
                      bool blnIncludeSMSC, bool flash_msg, bool unicode);
    // Part curr_msg (1-based) of the parts corvane::gsm::splitIntoParts gives for
    // the message. Encode parts 1..tot_msg in order with the same text: part 1
    // packs every part into tp_ud() and takes the concatenation reference that
    // all parts of the message carry.
    QString Encode_UDH_PDU(const QString &message, const QString &strDestinationAddress,
                           const QString &strSMSCAddress, int16_t intActualPDULength,
                           bool blnIncludeSMSC, bool flash_msg, int32_t tot_msg,
                           int32_t curr_msg, bool unicode);

    // TP-SRR in the first octet of what this encoder builds from now on: the
    // service centre then sends a delivery report for the message.
    void setStatusReportRequest(bool on) { m_statusReportRequest = on; }
    bool statusReportRequest() const { return m_statusReportRequest; }

    // The reference the concatenated messages encoded from now on carry;
    // -1 (the default): each takes the next of corvane::gsm::takeConcatReference.
    void setConcatReference(int reference) { m_concatReference = reference; }

    // Packed user data of the concatenated message being encoded, each part
    // packed on its own and the parts joined in order. Replaced whenever part 1
    // (or a part of another text) is encoded.
    const QString &tp_ud() const { return m_message.packed; }

private:
    // The long message whose packed parts tp_ud() holds, so that a later part
    // is cut from the packing of the same text and carries the same reference.
    struct ConcatenatedMessage {
        bool valid = false;
        QString message;
        bool unicode = false;
        corvane::gsm::ShiftTables tables;
        QList<QString> parts;
        QString packed;
        QList<int> offsets; // where each part's packed data starts in packed
        QList<int> lengths; // hex digits of each part
        QList<int> carried; // septets (7-bit) or octets (UCS2) of each part
        quint16 reference = 0;
    };

    int withReportRequest(int firstOctet) const { return m_statusReportRequest ? firstOctet | 0x20 : firstOctet; }
    // Septets packed after fillBits zero bits, as hexadecimal octets.
    QString packSeptets(const QList<int> &septets, int fillBits);

    corvane::gsm::ShiftTables m_tables;
    bool m_statusReportRequest = false;
    int m_concatReference = -1;
    uint8_t m_escapChar = 0;
    ConcatenatedMessage m_message;
};
