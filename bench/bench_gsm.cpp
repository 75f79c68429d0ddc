// Encoding a message of the longest length the composer allows into the
// PDUs of its concatenated parts, 7-bit and UCS2.

#include "Bench.h"

#include "gsm/MessageParts.h"
#include "gsm/PDU.h"
#include "recipients/MessageLength.h"

#include <QElapsedTimer>

namespace {

QString longMessage(bool unicode)
{
    // Mixed text: plain letters, an extension character now and then, and for
    // UCS2 some Cyrillic and an emoji.
    const QString piece = unicode ? QStringLiteral("Привет, мир \U0001F600 ") : QStringLiteral("Hello [world] ");
    QString message;
    while (message.size() < corvane::kMaxMessageLength)
        message += piece;
    return corvane::cutToMessageLimit(message);
}

// Messages encoded per second, each into all of its parts.
void measure(bool unicode)
{
    const QString message = longMessage(unicode);
    const QString number = QStringLiteral("+447700900123");
    qint64 octets = 0;
    int messages = 0;
    int parts = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000 || messages < 10) {
        PDU pdu; // a fresh encoder per message, as the senders make one
        parts = int(corvane::gsm::splitIntoParts(message, unicode).size());
        for (int part = 1; part <= parts; ++part)
            octets += corvane::gsm::tpduLength(
                pdu.Encode_UDH_PDU(message, number, QString(), 0, true, false, parts, part, unicode));
        ++messages;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    bench::print(QStringLiteral("%1 message of 1600 units into %2 parts: %3 messages/s (%4 TPDU octets each)")
                     .arg(unicode ? QStringLiteral("UCS2") : QStringLiteral("7-bit"))
                     .arg(parts)
                     .arg(messages / seconds, 0, 'f', 0)
                     .arg(octets / messages));
}

} // namespace

CORVANE_BENCH("gsm: encoding a 1600-unit message into its parts")
{
    measure(false);
    measure(true);
}
