// Submitting one message to one number, in PDU mode (concatenated parts) or
// in text mode (separate messages), and telling how it ended.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"
#include "gsm/MessageParts.h"
#include "gsm/PDU.h"
#include "modem/AtCodes.h"
#include "modem/ExchangeLine.h"

#include <QThread>

using corvane::SubmitOutcome;

namespace {

using corvane::at::kEscape;
constexpr char kCtrlZ = 0x1a;
const QByteArray kEndOfMessage = QByteArrayLiteral("\x1a\r\n");

constexpr int kTextPartCharacters = 160;
constexpr int kUcs2TextPartCharacters = 70;

// Ctrl-Z would end the message early and ESC cancel it, and the rest of the
// text would then run as commands: neither ever goes out as message data.
QByteArray textModeData(const QString &text)
{
    QString data = text;
    data.remove(QChar(kCtrlZ));
    data.remove(QChar(kEscape));
    return data.toUtf8();
}

// Pieces of at most size units; a piece never ends between the two halves of
// a surrogate pair, or both messages would show a broken character.
QStringList textPieces(const QString &message, int size)
{
    QStringList pieces;
    qsizetype from = 0;
    while (from < message.size()) {
        qsizetype end = qMin(from + size, message.size());
        if (end < message.size() && message.at(end - 1).isHighSurrogate() && message.at(end).isLowSurrogate())
            --end;
        pieces.append(message.mid(from, end - from));
        from = end;
    }
    if (pieces.isEmpty())
        pieces.append(QString());
    return pieces;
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

} // namespace

void MFCSMS::pauseBetweenParts()
{
    if (m_partPauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(m_partPauseMs));
}

SubmitOutcome MFCSMS::finishSubmission(const QByteArray &data)
{
    if (!writeBytes(data) || !writeBytes(kEndOfMessage)) {
        m_needsResync = true;
        return SubmitOutcome::LineFailure;
    }
    const Answer answer = readAnswer(AnswerKind::Submission, data);
    if (answer.reply.state == corvane::AtReplyState::Ok && answer.reply.hasSubmitReference)
        return SubmitOutcome::Sent;
    if (answer.reply.state == corvane::AtReplyState::Ok || answer.reply.state == corvane::AtReplyState::Error)
        return SubmitOutcome::Rejected;
    return SubmitOutcome::LineFailure;
}

SubmitOutcome MFCSMS::submit(const QByteArray &announcement, const QByteArray &data)
{
    if (!Write_Command(0, announcement))
        return SubmitOutcome::LineFailure;
    const Answer prompt = readAnswer(AnswerKind::Prompt);
    if (prompt.reply.state != corvane::AtReplyState::Prompt) {
        m_needsResync = true;
        if (!prompt.arrived)
            return SubmitOutcome::LineFailure;
        // The phone may still wait for data; ESC ends that, and the data stays unsent.
        writeBytes(QByteArray(1, kEscape));
        return SubmitOutcome::Rejected;
    }
    return finishSubmission(data);
}

SubmitOutcome MFCSMS::submitPdu(const QString &pdu)
{
    const int octets = corvane::gsm::tpduLength(pdu);
    return submit(QStringLiteral("AT+CMGS=%1\r\n").arg(octets).toUtf8(), pdu.toUtf8());
}

SubmitOutcome MFCSMS::submitText(const QString &number, const QByteArray &data)
{
    return submit(QStringLiteral("AT+CMGS=\"%1\"\r\n").arg(number).toUtf8(), data);
}

bool MFCSMS::Send_PDU_SMS(int32_t, const QString &number, const QString &message, const QString &smsc_num,
                          bool flash_sms, bool unicode_sms)
{
    auto finish = [this](SubmitOutcome outcome) {
        m_lastOutcome = outcome;
        return outcome == SubmitOutcome::Sent;
    };
    PDU encoder;
    if (corvane::gsm::fitsInOneMessage(message, number, smsc_num, flash_sms, unicode_sms)) {
        const QString pdu = encoder.EncodePDU(message, number, smsc_num, 0, true, flash_sms, unicode_sms);
        if (pdu.isEmpty())
            return finish(SubmitOutcome::Rejected);
        const SubmitOutcome outcome = submitPdu(pdu);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                           unicode_sms ? QStringLiteral("UNICODE Standard SMS PDU Response:: ")
                                       : QStringLiteral("Standard SMS PDU Response:: "));
        return finish(outcome);
    }

    const int parts = int(corvane::gsm::splitIntoParts(message, unicode_sms).size());
    int16_t lastLength = 0;
    // Once begun, a long message goes out whole: a stop request waits for the next row.
    for (int part = 1; part <= parts; ++part) {
        logPartHeader(part, parts);
        const QString pdu = encoder.Encode_UDH_PDU(message, number, smsc_num, lastLength, true, flash_sms,
                                                   parts, part, unicode_sms);
        if (pdu.isEmpty())
            return finish(SubmitOutcome::Rejected);
        lastLength = int16_t(corvane::gsm::tpduLength(pdu));
        const SubmitOutcome outcome = submitPdu(pdu);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                           unicode_sms ? QStringLiteral("UNICODE Long SMS PDU Response:: ")
                                       : QStringLiteral("Long SMS PDU Response:: "));
        if (outcome != SubmitOutcome::Sent)
            return finish(outcome); // later parts would only make a broken message
        pauseBetweenParts();
    }
    return finish(SubmitOutcome::Sent);
}

bool MFCSMS::selectCharacterSet(QString *setsAnswer, QString *previousSet)
{
    setM_sLastResponse(QString());
    if (!Write_Command(0, "AT+CSCS=?\r\n"))
        return false;
    readOk();
    *setsAnswer = m_sLastResponse();
    const char *wanted = setsAnswer->contains(QLatin1String("HEX"))    ? "HEX"
                         : setsAnswer->contains(QLatin1String("UCS2")) ? "UCS2"
                                                                       : nullptr;
    if (!wanted)
        return true;
    // Remember the set in force, so the phone is left as it was found.
    if (!Write_Command(0, "AT+CSCS?\r\n"))
        return false;
    if (readOk()) {
        const QString answer = m_sLastResponse();
        const qsizetype open = answer.indexOf(QLatin1Char('"'));
        const qsizetype close = open < 0 ? -1 : answer.indexOf(QLatin1Char('"'), open + 1);
        if (close > open + 1 && answer.mid(open + 1, close - open - 1) != QLatin1String(wanted))
            *previousSet = answer.mid(open + 1, close - open - 1);
    }
    if (!Write_Command(0, QByteArray("AT+CSCS=\"") + wanted + "\"\r\n"))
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

bool MFCSMS::Send_Text_SMS(int32_t, const QString &number, const QString &message, const QString &smsc_num,
                           bool flash_sms, bool unicode_sms)
{
    auto finish = [this](SubmitOutcome outcome) {
        m_lastOutcome = outcome;
        return outcome == SubmitOutcome::Sent;
    };
    if (!safeInQuotes(number) || !safeInQuotes(smsc_num))
        return finish(SubmitOutcome::Rejected);
    if (!smsc_num.isEmpty()) {
        const QString command = smsc_num.startsWith(QLatin1Char('+')) ? QStringLiteral("AT+CSCA=\"%1\",145\r\n")
                                                                        : QStringLiteral("AT+CSCA=\"%1\",129\r\n");
        if (!Write_Command(0, command.arg(smsc_num).toUtf8()))
            return finish(SubmitOutcome::LineFailure);
        readOk();
    }

    if (!unicode_sms) {
        if (!Write_Command(0, flash_sms ? "AT+CSMP=17,255,0,16\r\n" : "AT+CSMP=17,255,0,0\r\n"))
            return finish(SubmitOutcome::LineFailure);
        readOk();
        if (corvane::gsm::fitsInOneMessage(message, number, smsc_num, flash_sms, false)) {
            const SubmitOutcome outcome = submitText(number, textModeData(message));
            Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Short SMS Text :: "));
            return finish(outcome);
        }
        const QStringList pieces = textPieces(message, kTextPartCharacters);
        for (int part = 1; part <= pieces.size(); ++part) {
            logPartHeader(part, int(pieces.size()));
            const SubmitOutcome outcome = submitText(number, textModeData(pieces.at(part - 1)));
            Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("Long SMS Text :: "));
            if (outcome != SubmitOutcome::Sent)
                return finish(outcome);
            pauseBetweenParts();
        }
        return finish(SubmitOutcome::Sent);
    }

    PDU encoder;
    auto sendUcs2Piece = [&](const QString &piece) {
        QString sets;
        QString previousSet;
        SubmitOutcome outcome = SubmitOutcome::LineFailure;
        if (selectCharacterSet(&sets, &previousSet)
            && Write_Command(0, flash_sms ? "AT+CSMP=17,255,0,24\r\n" : "AT+CSMP=17,255,0,8\r\n")) {
            readOk();
            const bool hexData = sets.contains(QLatin1String("HEX")) || sets.contains(QLatin1String("UCS2"));
            outcome = submitText(number, hexData ? encoder.EncodeUserData_16_bit(piece).toUtf8() : textModeData(piece));
        }
        // Later 7-bit text would otherwise be read as hexadecimal.
        restoreCharacterSet(previousSet);
        return outcome;
    };

    if (corvane::gsm::fitsInOneMessage(message, number, smsc_num, flash_sms, true)) {
        const SubmitOutcome outcome = sendUcs2Piece(message);
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("UNICODE Short SMS Text :: "));
        return finish(outcome);
    }
    const QStringList pieces = textPieces(message, kUcs2TextPartCharacters);
    for (int part = 1; part <= pieces.size(); ++part) {
        logPartHeader(part, int(pieces.size()));
        const SubmitOutcome outcome = sendUcs2Piece(pieces.at(part - 1));
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, QStringLiteral("UNICODE Long SMS Text Response:: "));
        if (outcome != SubmitOutcome::Sent)
            return finish(outcome);
        pauseBetweenParts();
    }
    return finish(SubmitOutcome::Sent);
}
