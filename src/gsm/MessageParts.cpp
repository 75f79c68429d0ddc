#include "gsm/MessageParts.h"

#include "gsm/GsmAlphabet.h"
#include "gsm/PDU.h"
#include "gsm/SevenBitText.h"

#include <QRandomGenerator>
#include <atomic>

namespace corvane::gsm {
namespace {

std::atomic<quint32> &nextReference()
{
    static std::atomic<quint32> next{QRandomGenerator::global()->bounded(0x10000u)};
    return next;
}

} // namespace

int dataCodingScheme(bool flash, bool unicode)
{
    return (flash ? 0x10 : 0x00) | (unicode ? 0x08 : 0x00);
}

QList<QString> splitBySeptets(const QString &text, int septetsPerPiece)
{
    const QString message = delivered7BitText(text);
    QList<QString> pieces;
    const qsizetype size = message.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        int septets = 0;
        while (end < size) {
            const int cost = extensionSeptet(message.at(end).unicode()) ? 2 : 1;
            if (septets + cost > septetsPerPiece)
                break;
            septets += cost;
            ++end;
        }
        pieces.append(message.mid(start, end - start));
        start = end;
    }
    if (pieces.isEmpty())
        pieces.append(QString());
    return pieces;
}

QList<QString> splitByUnits(const QString &message, int unitsPerPiece)
{
    QList<QString> pieces;
    const qsizetype size = message.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = qMin(start + unitsPerPiece, size);
        if (end < size && message.at(end - 1).isHighSurrogate() && message.at(end).isLowSurrogate())
            --end;
        pieces.append(message.mid(start, end - start));
        start = end;
    }
    if (pieces.isEmpty())
        pieces.append(QString());
    return pieces;
}

QList<QString> splitIntoParts(const QString &message, bool unicode)
{
    return unicode ? splitByUnits(message, Ucs2UnitsPerPart) : splitBySeptets(message, SeptetsPerPart);
}

bool fitsInOneMessage(const QString &message, const QString &number, const QString &smsc,
                      bool flash, bool unicode)
{
    if (unicode && message.size() > SingleMessageUcs2Units)
        return false;
    PDU *const previous = PDU_DefaultInstance;
    bool fits = false;
    {
        PDU encoder;
        // Extension characters count two septets; one message holds 160 of
        // them whatever room the octet test would leave.
        const bool septetsFit = unicode || encoder.MapTo7BitAlphabet(message).size() <= SingleMessageSeptets;
        const int octets = tpduLength(encoder.EncodePDU(message, number, smsc, 0, true, flash, unicode));
        fits = septetsFit && octets >= 0 && octets <= MaxSingleTpduOctets;
    }
    PDU_DefaultInstance = previous;
    return fits;
}

int tpduLength(const QString &pduHex)
{
    // Whole octets of hexadecimal digits only: a phone refuses anything else.
    if (pduHex.isEmpty() || pduHex.size() % 2 != 0)
        return -1;
    for (const QChar c : pduHex) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return -1;
    }
    const int smscLength = QStringView(pduHex).left(2).toInt(nullptr, 16);
    const int total = int(pduHex.size() / 2);
    const int smscOctets = 1 + smscLength;
    if (total < smscOctets)
        return -1;
    return total - smscOctets;
}

void setNextConcatReference(quint16 reference)
{
    nextReference().store(reference);
}

quint16 takeConcatReference()
{
    return static_cast<quint16>(nextReference().fetch_add(1));
}

} // namespace corvane::gsm
