// Submitting one message to one number, in PDU mode (concatenated parts) or
// in text mode (separate messages), and telling how it ended.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"
#include "gsm/GsmAlphabet.h"
#include "gsm/MessageParts.h"
#include "gsm/PDU.h"
#include "gsm/SevenBitText.h"
#include "modem/AtCodes.h"
#include "modem/ExchangeLine.h"

#include <QRegularExpression>

#include <optional>

using corvane::SubmitOutcome;

namespace {

using corvane::at::kEscape;
constexpr char16_t kCtrlZ = 0x1a;
const QByteArray kEndOfMessage = QByteArrayLiteral("\x1a\r\n");

constexpr int kTextPartSeptets = 160;
constexpr int kUcs2TextPartCharacters = 70;

const QString kNoPrompt = QStringLiteral("no prompt");
const QString kNoAnswer = QStringLiteral("no answer");
const QString kNotEncoded = QStringLiteral("the message could not be encoded");
const QString kNoCharacterSet =
    QStringLiteral("the phone offers no character set that carries this text in 7-bit; use Unicode");

// Ctrl-Z would end the message early and ESC cancel it, and the rest of the
// text would then run as commands: neither ever goes out as message data.
QString withoutControlCharacters(const QString &text)
{
    QString data = text;
    data.remove(QChar(kCtrlZ));
    data.remove(QLatin1Char(kEscape));
    return data;
}

// A quote or a control character would end the quoted argument and let the
// rest of the number run as a command line.
bool safeInQuotes(const QString &number)
{
    for (QChar c : number) {
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

void logPartHeader(int part, int parts)
{
    Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                       QStringLiteral("\n------ %1 / %2 of message ------\n").arg(part).arg(parts));
}

QByteArray ucs2Hex(const QString &text)
{
    PDU encoder;
    return encoder.EncodeUserData_16_bit(text).toUtf8();
}

// The names of an AT+CSCS=? answer, upper case: +CSCS: ("IRA","GSM","UCS2").
QStringList characterSetNames(const QString &answer)
{
    QStringList names;
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (const QRegularExpressionMatch &match : quoted.globalMatch(answer))
        names.append(match.captured(1).trimmed().toUpper());
    return names;
}

// Printable ASCII and line ends: the phone maps them to its own alphabet.
bool fitsIra(const QString &delivered)
{
    for (QChar c : delivered) {
        const char16_t u = c.unicode();
        if (!((u >= 0x20 && u < 0x7f) || u == u'\n' || u == u'\r'))
            return false;
    }
    return true;
}

QByteArray gsmSeptets(const QString &text)
{
    QByteArray septets;
    for (QChar c : text) {
        bool escaped = false;
        const int septet = corvane::gsm::sendingSeptet(c.unicode(), &escaped);
        if (escaped)
            septets.append(char(corvane::gsm::EscapeSeptet));
        septets.append(char(septet));
    }
    return septets;
}

// The phone's alphabet is the same in every set, so the text is given in a
// set the phone reads unambiguously and it converts it: IRA for plain ASCII,
// else UCS2 or HEX; GSM codes as bytes only when none of those is offered,
// and never with an escape, a Ctrl-Z or a NUL (which end or cancel the data).
// Empty: the set in force (a phone that names none is taken to read IRA,
// its usual default); nullopt: no offered set can carry the text.
std::optional<QString> sevenBitSet(const QString &message, const QStringList &offered)
{
    if (fitsIra(corvane::gsm::delivered7BitText(message))) {
        if (offered.isEmpty())
            return QString();
        if (offered.contains(QLatin1String("IRA")))
            return QStringLiteral("IRA");
    } else if (offered.isEmpty()) {
        return std::nullopt;
    }
    for (const char *set : {"UCS2", "HEX"}) {
        if (offered.contains(QLatin1String(set)))
            return QString::fromLatin1(set);
    }
    const QByteArray septets = gsmSeptets(message);
    if (offered.contains(QLatin1String("GSM")) && !septets.contains(char(corvane::gsm::EscapeSeptet))
        && !septets.contains(char(kCtrlZ)) && !septets.contains('\0'))
        return QStringLiteral("GSM");
    return std::nullopt;
}

// A piece of 7-bit text as data in the set sevenBitSet chose.
QByteArray sevenBitData(const QString &piece, const QString &set)
{
    if (set == QLatin1String("UCS2"))
        return ucs2Hex(corvane::gsm::delivered7BitText(piece));
    if (set == QLatin1String("HEX"))
        return gsmSeptets(piece).toHex().toUpper();
    if (set == QLatin1String("GSM"))
        return gsmSeptets(piece);
    return corvane::gsm::delivered7BitText(piece).toLatin1();
}

} // namespace

void MFCSMS::beginSubmission()
{
    m_lastParts = 1;
    m_lastPartsConfirmed = 0;
    m_lastAnswer.clear();
}

bool MFCSMS::finish(SubmitOutcome outcome, const QString &reason)
{
    m_lastOutcome = outcome;
    if (!reason.isEmpty())
        m_lastAnswer = reason;
    if (outcome == SubmitOutcome::Sent)
        m_lastAnswer.clear();
    return outcome == SubmitOutcome::Sent;
}

SubmitOutcome MFCSMS::finishSubmission(const QByteArray &data)
{
    // A blank message is the end sequence alone.
    if (!data.isEmpty() && !writeBytes(data)) {
        m_needsResync = true;
        m_lastAnswer = kNoAnswer;
        return SubmitOutcome::LineFailure;
    }
    if (!writeBytes(kEndOfMessage)) {
        // The Ctrl-Z may have gone out before the line failed.
        m_needsResync = true;
        m_lastAnswer = kNoAnswer;
        return SubmitOutcome::Unconfirmed;
    }
    const Answer answer = readAnswer(AnswerKind::Submission, data);
    if (answer.reply.state == corvane::AtReplyState::Ok && answer.reply.hasSubmitReference)
        return SubmitOutcome::Sent;
    if (answer.reply.state == corvane::AtReplyState::Ok || answer.reply.state == corvane::AtReplyState::Error) {
        m_lastAnswer = QString::fromUtf8(answer.reply.finalLine);
        return SubmitOutcome::Rejected;
    }
    m_lastAnswer = kNoAnswer;
    return SubmitOutcome::Unconfirmed;
}

SubmitOutcome MFCSMS::submit(const QByteArray &announcement, const QByteArray &data)
{
    waitForSendPace(false);
    m_lastSubmissionStart.start();
    if (!Write_Command(0, announcement)) {
        m_lastAnswer = kNoAnswer;
        return SubmitOutcome::LineFailure;
    }
    const Answer prompt = readAnswer(AnswerKind::Prompt);
    if (prompt.reply.state == corvane::AtReplyState::Prompt)
        return finishSubmission(data);
    if (prompt.reply.state == corvane::AtReplyState::Error || prompt.reply.state == corvane::AtReplyState::Ok) {
        // A final answer: the phone is back at its command line already.
        m_lastAnswer = QString::fromUtf8(prompt.reply.finalLine);
        return SubmitOutcome::Rejected;
    }
    // No final answer: the prompt may still come, so the phone is brought
    // back to its command line now rather than left waiting for data.
    m_needsResync = true;
    resynchroniseIfNeeded();
    m_lastAnswer = prompt.arrived ? kNoPrompt : kNoAnswer;
    return prompt.arrived ? SubmitOutcome::Rejected : SubmitOutcome::LineFailure;
}

SubmitOutcome MFCSMS::submitPdu(const QString &pdu)
{
    const int octets = corvane::gsm::tpduLength(pdu);
    return submit(QStringLiteral("AT+CMGS=%1\r\n").arg(octets).toUtf8(), pdu.toUtf8());
}

SubmitOutcome MFCSMS::submitText(const QString &number, const QByteArray &data, const QString &characterSet)
{
    // The phone reads the parameters in its character set too.
    const QByteArray address = characterSet == QLatin1String("UCS2") ? ucs2Hex(number) : number.toUtf8();
    return submit("AT+CMGS=\"" + address + "\"\r\n", data);
}

bool MFCSMS::Send_PDU_SMS(int32_t, const QString &number, const QString &message, const QString &smsc_num,
                          bool flash_sms, bool unicode_sms)
{
    beginSubmission();
    PDU encoder;
    if (corvane::gsm::fitsInOneMessage(message, number, smsc_num, flash_sms, unicode_sms)) {
        const QString pdu = encoder.EncodePDU(message, number, smsc_num, 0, true, flash_sms, unicode_sms);
        if (pdu.isEmpty())
            return finish(SubmitOutcome::Rejected, kNotEncoded);
        const SubmitOutcome outcome = submitPdu(pdu);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                           unicode_sms ? QStringLiteral("UNICODE Standard SMS PDU Response:: ")
                                       : QStringLiteral("Standard SMS PDU Response:: "));
        m_lastPartsConfirmed = outcome == SubmitOutcome::Sent ? 1 : 0;
        return finish(outcome);
    }

    const int parts = int(corvane::gsm::splitIntoParts(message, unicode_sms).size());
    m_lastParts = parts;
    int16_t lastLength = 0;
    // Once begun, a long message goes out whole: a stop request waits for the next row.
    for (int part = 1; part <= parts; ++part) {
        logPartHeader(part, parts);
        const QString pdu = encoder.Encode_UDH_PDU(message, number, smsc_num, lastLength, true, flash_sms,
                                                   parts, part, unicode_sms);
        if (pdu.isEmpty())
            return finish(SubmitOutcome::Rejected, kNotEncoded);
        lastLength = int16_t(corvane::gsm::tpduLength(pdu));
        const SubmitOutcome outcome = submitPdu(pdu);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                           unicode_sms ? QStringLiteral("UNICODE Long SMS PDU Response:: ")
                                       : QStringLiteral("Long SMS PDU Response:: "));
        if (outcome != SubmitOutcome::Sent)
            return finish(outcome); // later parts would only make a broken message
        ++m_lastPartsConfirmed;
    }
    return finish(SubmitOutcome::Sent);
}

QStringList MFCSMS::offeredCharacterSets()
{
    setM_sLastResponse(QString());
    if (!Write_Command(0, "AT+CSCS=?\r\n"))
        return {};
    readOk();
    return characterSetNames(m_sLastResponse());
}

bool MFCSMS::useCharacterSet(const QString &wanted, QString *previousSet)
{
    // Remember the set in force, so the phone is left as it was found.
    if (!Write_Command(0, "AT+CSCS?\r\n"))
        return false;
    if (readOk()) {
        const QStringList current = characterSetNames(m_sLastResponse());
        if (!current.isEmpty() && current.first() == wanted)
            return true;
        if (!current.isEmpty() && !current.first().isEmpty())
            *previousSet = current.first();
    }
    if (!Write_Command(0, QByteArray("AT+CSCS=\"") + wanted.toLatin1() + "\"\r\n"))
        return false;
    readOk();
    return true;
}

void MFCSMS::restoreCharacterSet(const QString &previousSet)
{
    if (previousSet.isEmpty() || !safeInQuotes(previousSet))
        return;
    // The caller reads the message's answer afterwards; keep it.
    const QString answer = m_sLastResponse();
    if (Write_Command(0, QStringLiteral("AT+CSCS=\"%1\"\r\n").arg(previousSet).toUtf8()))
        readOk();
    setM_sLastResponse(answer);
}

SubmitOutcome MFCSMS::sendSevenBitText(const QString &number, const QString &message, const QString &smsc_num,
                                       bool flash_sms)
{
    if (!Write_Command(0, flash_sms ? "AT+CSMP=17,255,0,16\r\n" : "AT+CSMP=17,255,0,0\r\n"))
        return SubmitOutcome::LineFailure;
    readOk();
    const QString text = withoutControlCharacters(message);
    const QStringList pieces = corvane::gsm::fitsInOneMessage(text, number, smsc_num, flash_sms, false)
        ? QStringList{text}
        : corvane::gsm::splitBySeptets(text, kTextPartSeptets);
    m_lastParts = int(pieces.size());

    // One set for the whole message, told to the phone before the first piece.
    const std::optional<QString> set = sevenBitSet(text, offeredCharacterSets());
    if (!set) {
        m_lastAnswer = kNoCharacterSet;
        return SubmitOutcome::Rejected;
    }
    QString previousSet;
    if (!set->isEmpty() && !useCharacterSet(*set, &previousSet))
        return SubmitOutcome::LineFailure;
    SubmitOutcome outcome = SubmitOutcome::Sent;
    for (int part = 1; part <= pieces.size() && outcome == SubmitOutcome::Sent; ++part) {
        if (pieces.size() > 1)
            logPartHeader(part, int(pieces.size()));
        outcome = submitText(number, sevenBitData(pieces.at(part - 1), *set), *set);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, pieces.size() > 1 ? QStringLiteral("Long SMS Text :: ") : QStringLiteral("Short SMS Text :: "));
        if (outcome == SubmitOutcome::Sent)
            ++m_lastPartsConfirmed;
    }
    restoreCharacterSet(previousSet);
    return outcome;
}

SubmitOutcome MFCSMS::sendUcs2Text(const QString &number, const QString &message, const QString &smsc_num,
                                   bool flash_sms)
{
    auto sendPiece = [&](const QString &piece) {
        QString previousSet;
        SubmitOutcome outcome = SubmitOutcome::LineFailure;
        const QStringList offered = offeredCharacterSets();
        const QString wanted = offered.contains(QLatin1String("HEX"))    ? QStringLiteral("HEX")
                               : offered.contains(QLatin1String("UCS2")) ? QStringLiteral("UCS2")
                                                                         : QString();
        if ((wanted.isEmpty() || useCharacterSet(wanted, &previousSet))
            && Write_Command(0, flash_sms ? "AT+CSMP=17,255,0,24\r\n" : "AT+CSMP=17,255,0,8\r\n")) {
            readOk();
            const QByteArray data = wanted.isEmpty() ? withoutControlCharacters(piece).toUtf8() : ucs2Hex(piece);
            outcome = submitText(number, data, wanted);
        }
        // Later 7-bit text would otherwise be read as hexadecimal.
        restoreCharacterSet(previousSet);
        return outcome;
    };

    if (corvane::gsm::fitsInOneMessage(message, number, smsc_num, flash_sms, true)) {
        const SubmitOutcome outcome = sendPiece(message);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("UNICODE Short SMS Text :: "));
        m_lastPartsConfirmed = outcome == SubmitOutcome::Sent ? 1 : 0;
        return outcome;
    }
    const QStringList pieces = corvane::gsm::splitByUnits(message, kUcs2TextPartCharacters);
    m_lastParts = int(pieces.size());
    for (int part = 1; part <= pieces.size(); ++part) {
        logPartHeader(part, int(pieces.size()));
        const SubmitOutcome outcome = sendPiece(pieces.at(part - 1));
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("UNICODE Long SMS Text Response:: "));
        if (outcome != SubmitOutcome::Sent)
            return outcome;
        ++m_lastPartsConfirmed;
    }
    return SubmitOutcome::Sent;
}

bool MFCSMS::Send_Text_SMS(int32_t, const QString &number, const QString &message, const QString &smsc_num,
                           bool flash_sms, bool unicode_sms)
{
    beginSubmission();
    if (!safeInQuotes(number) || !safeInQuotes(smsc_num))
        return finish(SubmitOutcome::Rejected, QStringLiteral("the number cannot be given to the phone"));
    if (!smsc_num.isEmpty()) {
        const QString command = smsc_num.startsWith(QLatin1Char('+')) ? QStringLiteral("AT+CSCA=\"%1\",145\r\n")
                                                                        : QStringLiteral("AT+CSCA=\"%1\",129\r\n");
        if (!Write_Command(0, command.arg(smsc_num).toUtf8()))
            return finish(SubmitOutcome::LineFailure);
        readOk();
    }
    return finish(unicode_sms ? sendUcs2Text(number, message, smsc_num, flash_sms)
                              : sendSevenBitText(number, message, smsc_num, flash_sms));
}
