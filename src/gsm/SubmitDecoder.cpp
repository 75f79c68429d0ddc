#include "gsm/SubmitDecoder.h"

#include "gsm/GsmAlphabet.h"
#include "gsm/PduReading.h"

#include <QByteArray>

#include <algorithm>

namespace corvane::gsm {
namespace {

enum class Alphabet { Default, EightBit, Ucs2 };

struct Coding {
    Alphabet alphabet = Alphabet::Default;
    bool flash = false;
};

std::optional<Coding> codingOf(int dcs)
{
    Coding coding;
    const int group = dcs & 0xF0;
    if ((dcs & 0x80) == 0) { // general data coding, with or without auto-deletion
        if (dcs & 0x20)
            return std::nullopt; // compressed text
        const int alphabet = (dcs >> 2) & 0x3;
        if (alphabet == 3)
            return std::nullopt;
        coding.alphabet = alphabet == 2 ? Alphabet::Ucs2 : alphabet == 1 ? Alphabet::EightBit : Alphabet::Default;
        coding.flash = (dcs & 0x10) && (dcs & 0x3) == 0;
    } else if (group == 0xF0) {
        coding.alphabet = (dcs & 0x04) ? Alphabet::EightBit : Alphabet::Default;
        coding.flash = (dcs & 0x3) == 0;
    } else if (group == 0xC0 || group == 0xD0) {
        coding.alphabet = Alphabet::Default;
    } else if (group == 0xE0) {
        coding.alphabet = Alphabet::Ucs2;
    } else {
        return std::nullopt;
    }
    return coding;
}

QString septetsToText(const QByteArray &userData, int firstSeptet, int septetCount, ShiftTables tables)
{
    QList<int> septets(std::max(0, septetCount - firstSeptet));
    int *out = septets.data();
    const auto *octets = reinterpret_cast<const quint8 *>(userData.constData());
    for (int i = firstSeptet; i < septetCount; ++i) {
        const int bit = i * 7;
        const qsizetype byte = bit / 8;
        unsigned window = octets[byte];
        if (byte + 1 < userData.size())
            window |= unsigned(octets[byte + 1]) << 8;
        *out++ = int((window >> (bit % 8)) & 0x7F);
    }
    QString text;
    text.reserve(septets.size());
    for (qsizetype i = 0; i < septets.size(); ++i) {
        if (septets.at(i) != EscapeSeptet) {
            text.append(QChar(defaultAlphabetChar(septets.at(i), tables.locking)));
            continue;
        }
        // An escape with nothing after it in this message stands for nothing.
        if (i + 1 == septets.size())
            break;
        const int next = septets.at(++i);
        text.append(QChar(extensionChar(next, tables.single).value_or(defaultAlphabetChar(next, tables.locking))));
    }
    return text;
}

// The user-data header at the start of userData: *headerOctets receives its
// size (its length octet included) and out the concatenation it carries, the
// 8-bit (0x00) or 16-bit (0x08) element; other elements are passed over.
// Returns why it cannot be read, or an empty text.
QString readUserDataHeader(const QByteArray &userData, DecodedSubmit *out, qsizetype *headerOctets)
{
    if (userData.isEmpty())
        return QStringLiteral("user-data header announced but absent");
    *headerOctets = 1 + quint8(userData.at(0));
    if (*headerOctets > userData.size())
        return QStringLiteral("user-data header runs past the user data");
    qsizetype pos = 1;
    while (pos + 2 <= *headerOctets) {
        const int id = quint8(userData.at(pos));
        const int length = quint8(userData.at(pos + 1));
        const qsizetype data = pos + 2;
        if (data + length > *headerOctets)
            return QStringLiteral("information element runs past the header");
        const auto at = [&](qsizetype i) { return int(quint8(userData.at(data + i))); };
        if (id == 0x00 && length == 3) {
            out->concatenated = true;
            out->concatReference = at(0);
            out->concatTotal = at(1);
            out->concatSequence = at(2);
        } else if (id == 0x08 && length == 4) {
            out->concatenated = true;
            out->concatReference = (at(0) << 8) | at(1);
            out->concatTotal = at(2);
            out->concatSequence = at(3);
        } else if ((id == 0x24 || id == 0x25) && length == 1) {
            // A language this decoder lacks reads as the default tables.
            const std::optional<NationalLanguage> language = languageWithIdentifier(at(0));
            const NationalLanguage known = language.value_or(NationalLanguage::None);
            if (id == 0x24 && hasSingleShiftTable(known))
                out->tables.single = known;
            if (id == 0x25 && hasLockingShiftTable(known))
                out->tables.locking = known;
        }
        pos = data + length;
    }
    return {};
}

} // namespace

std::optional<DecodedSubmit> decodeSubmitPdu(const QString &hex, QString *errorOut)
{
    const auto fail = [errorOut](const QString &why) -> std::optional<DecodedSubmit> {
        if (errorOut)
            *errorOut = why;
        return std::nullopt;
    };
    const std::optional<QByteArray> octets = octetsFromHex(hex);
    if (!octets)
        return fail(QStringLiteral("not hexadecimal octets"));
    OctetReader reader(*octets);
    DecodedSubmit out;

    if (!takeServiceCentre(reader, &out.smsc))
        return fail(QStringLiteral("service-centre field runs past the end"));

    int messageReference = 0;
    if (!reader.take(&out.firstOctet))
        return fail(QStringLiteral("no TPDU after the service-centre field"));
    if ((out.firstOctet & 0x03) != 0x01)
        return fail(QStringLiteral("not an SMS-SUBMIT"));
    if (!reader.take(&messageReference) || !takeAddress(reader, &out.destination))
        return fail(QStringLiteral("destination address runs past the end"));

    const int validityFormat = (out.firstOctet >> 3) & 0x3;
    const qsizetype validityOctets = validityFormat == 0 ? 0 : validityFormat == 2 ? 1 : 7;
    QByteArray validity;
    if (!reader.take(&out.protocolId) || !reader.take(&out.dcs)
        || !reader.takeBytes(validityOctets, &validity) || !reader.take(&out.userDataLength))
        return fail(QStringLiteral("TPDU ends before the user data"));

    const std::optional<Coding> coding = codingOf(out.dcs);
    if (!coding)
        return fail(QStringLiteral("unsupported data coding scheme"));
    out.ucs2 = coding->alphabet == Alphabet::Ucs2;
    out.flash = coding->flash;

    const qsizetype userDataOctets = coding->alphabet == Alphabet::Default
        ? (qsizetype(out.userDataLength) * 7 + 7) / 8
        : out.userDataLength;
    if (reader.remaining() != userDataOctets)
        return fail(QStringLiteral("user data length %1 does not match %2 octets of user data")
                        .arg(out.userDataLength).arg(reader.remaining()));
    QByteArray userData;
    reader.takeBytes(userDataOctets, &userData);

    qsizetype headerOctets = 0;
    if (out.firstOctet & 0x40) {
        const QString error = readUserDataHeader(userData, &out, &headerOctets);
        if (!error.isEmpty())
            return fail(error);
    }

    switch (coding->alphabet) {
    case Alphabet::Default: {
        // Text starts at the first septet boundary after the header (fill bits).
        const int firstSeptet = int((headerOctets * 8 + 6) / 7);
        if (firstSeptet > out.userDataLength)
            return fail(QStringLiteral("user-data header longer than the user data"));
        out.text = septetsToText(userData, firstSeptet, out.userDataLength, out.tables);
        break;
    }
    case Alphabet::Ucs2: {
        const QByteArray body = userData.mid(headerOctets);
        if (body.size() % 2 != 0)
            return fail(QStringLiteral("UCS2 user data of an odd octet count"));
        out.text.reserve(body.size() / 2);
        for (qsizetype i = 0; i < body.size(); i += 2)
            out.text.append(QChar(char16_t((quint8(body.at(i)) << 8) | quint8(body.at(i + 1)))));
        break;
    }
    case Alphabet::EightBit:
        out.text = QString::fromLatin1(userData.mid(headerOctets));
        break;
    }
    return out;
}

std::optional<Reassembler::Message> Reassembler::add(const DecodedSubmit &submit)
{
    if (!submit.concatenated)
        return Message{submit.destination, false, 0, submit.text, {submit}};
    if (submit.concatSequence < 1 || submit.concatSequence > submit.concatTotal)
        return std::nullopt;
    const Key key{submit.destination, submit.concatReference, submit.concatTotal};
    QList<std::optional<DecodedSubmit>> &received = m_pending[key];
    if (received.isEmpty())
        received.resize(submit.concatTotal);
    received[submit.concatSequence - 1] = submit;
    for (const auto &slot : std::as_const(received)) {
        if (!slot)
            return std::nullopt;
    }
    Message message{submit.destination, true, submit.concatReference, QString(), {}};
    for (const auto &slot : std::as_const(received)) {
        message.text += slot->text;
        message.parts.append(*slot);
    }
    m_pending.remove(key);
    return message;
}

} // namespace corvane::gsm
