#include "gsm/MessageParts.h"

#include "gsm/GsmAlphabet.h"
#include "gsm/PDU.h"
#include "gsm/PartCount.h"
#include "gsm/SevenBitText.h"

#include <QRandomGenerator>
#include <atomic>
#include <compare>
#include <optional>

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

QList<QString> splitBySeptets(const QString &text, int septetsPerPiece, ShiftTables tables)
{
    const QString message = delivered7BitText(text, tables);
    QList<QString> pieces;
    const qsizetype size = message.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        int septets = 0;
        while (end < size) {
            const int cost = alphabetSeptet(message.at(end).unicode(), tables.locking) ? 1 : 2;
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

QList<QString> splitIntoParts(const QString &message, bool unicode, ShiftTables tables)
{
    if (unicode)
        return splitByUnits(message, partSizes({true, PartRoute::Phone}).perPart);
    return splitBySeptets(message, partSizes({false, PartRoute::Phone, tables}).perPart, tables);
}

bool fitsInOneMessage(const QString &message, const QString &number, const QString &smsc,
                      bool flash, bool unicode, ShiftTables tables)
{
    if (unicode && message.size() > partSizes({true, PartRoute::Phone}).single)
        return false;
    PDU encoder;
    encoder.setShiftTables(tables);
    // Extension characters count two septets; one message holds 160 of
    // them (less a header's room) whatever room the octet test would leave.
    const bool septetsFit = unicode || septetCount(message, tables) <= partSizes({false, PartRoute::Phone, tables}).single;
    if (!septetsFit)
        return false; // a long text is not encoded just to be told so
    const int octets = tpduLength(encoder.EncodePDU(message, number, smsc, 0, true, flash, unicode));
    return octets >= 0 && octets <= MaxSingleTpduOctets;
}

ShiftTables bestShiftTables(const QString &message, NationalLanguage language)
{
    // Compared in this order; a later choice must be better to win.
    struct Cost {
        int changed = 0;
        int parts = 0;
        int septets = 0;
        auto operator<=>(const Cost &) const = default;
    };
    ShiftTables best;
    std::optional<Cost> bestCost;
    for (const ShiftTables &tables : shiftTableChoices(language)) {
        const Cost cost{changedCharacterCount(message, tables), partCount(message, {false, PartRoute::Phone, tables}),
                        septetCount(message, tables)};
        if (!bestCost || cost < *bestCost) {
            best = tables;
            bestCost = cost;
        }
    }
    return best;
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
