// Submitting one message to one number, in PDU mode (concatenated parts) or
// in text mode (separate messages), and telling how it ended.

#include "modem/MFCSMS.h"

#include "core/DeveloperLog.h"
#include "gsm/GsmAlphabet.h"
#include "gsm/MessageParts.h"
#include "gsm/PDU.h"
#include "gsm/PartCount.h"
#include "gsm/SevenBitText.h"
#include "modem/AtCodes.h"
#include "modem/ErrorCauses.h"
#include "modem/ExchangeLine.h"

#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <optional>

using corvane::SubmitOutcome;

namespace {

constexpr char16_t kCtrlZ = 0x1a;
const QByteArray kEndOfMessage = QByteArrayLiteral("\x1a\r\n");

const QString kNoPrompt = QStringLiteral("no prompt");
const QString kNoAnswer = QStringLiteral("no answer");
const QString kNotEncoded = QStringLiteral("the message could not be encoded");
const QString kWithheld = QStringLiteral("withheld");
const QString kOtherCut = QStringLiteral("the message is now cut into %1 parts, not %2: it is not the message that was sent");
const QString kNoUnicodeText = QStringLiteral("This phone cannot send Unicode messages in text mode.");
const QLatin1String kLineEnd("\r\n");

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

bool hexSetOffered(const QStringList &offered)
{
    return offered.contains(QLatin1String("UCS2")) || offered.contains(QLatin1String("HEX"));
}

// The characters that GSM codes as bytes cannot carry: an escape, a Ctrl-Z
// or a NUL would end or cancel the data.
bool gsmBytesCarry(QChar c)
{
    const QByteArray septets = gsmSeptets(QString(c));
    return !septets.contains(char(corvane::gsm::EscapeSeptet)) && !septets.contains(char(kCtrlZ))
        && !septets.contains('\0');
}

// The phone's alphabet is the same in every set, so the text is given in a
// set the phone reads unambiguously and it converts it: IRA for plain ASCII,
// else UCS2 or HEX; GSM codes as bytes only when none of those is offered.
// A CR LF goes in UCS2 or HEX where offered, since a phone reading text
// line by line keeps only its CR. Empty: the set in force (a phone that
// names none is taken to read IRA, its usual default); nullopt: no offered
// set can carry the text.
std::optional<QString> sevenBitSet(const QString &text, const QStringList &offered)
{
    const bool ira = fitsIra(text);
    const auto iraSet = [&offered]() -> std::optional<QString> {
        if (offered.isEmpty())
            return QString();
        if (offered.contains(QLatin1String("IRA")))
            return QStringLiteral("IRA");
        return std::nullopt;
    };
    if (ira && !text.contains(kLineEnd)) {
        if (const auto set = iraSet())
            return set;
    }
    for (const char *set : {"UCS2", "HEX"}) {
        if (offered.contains(QLatin1String(set)))
            return QString::fromLatin1(set);
    }
    if (ira) {
        if (const auto set = iraSet())
            return set;
    }
    if (offered.contains(QLatin1String("GSM")) && std::all_of(text.begin(), text.end(), gsmBytesCarry))
        return QStringLiteral("GSM");
    return std::nullopt;
}

// Why no set can carry the text: the characters in the way, and what this
// phone can do instead.
QString noSevenBitSetReason(const QString &text, const QStringList &offered, bool refusesUnicode)
{
    // Text beyond IRA has GSM codes left, where offered.
    const bool gsm = offered.contains(QLatin1String("GSM"));
    QString blocking;
    for (QChar c : text) {
        const bool carried = gsm ? gsmBytesCarry(c) : fitsIra(QString(c));
        if (!carried && !blocking.contains(c))
            blocking.append(c);
    }
    QStringList shown;
    for (QChar c : std::as_const(blocking))
        shown << QLatin1Char('"') + QString(c) + QLatin1Char('"');
    return QStringLiteral("this phone cannot take %1 in 7-bit text; %2")
        .arg(shown.join(QStringLiteral(", ")),
             refusesUnicode ? QStringLiteral("leave them out") : QStringLiteral("send the message as Unicode"));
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
    m_lastReference = -1;
    m_lastMessageReferences.clear();
    m_lastAnswer.clear();
    m_lastAmbiguous = false;
    m_selection = m_nextSelection;
    m_nextSelection = corvane::PartSelection();
}

bool MFCSMS::partWanted(int part) const
{
    return m_selection.parts.isEmpty() || m_selection.parts.contains(part);
}

SubmitOutcome MFCSMS::submitPart(const corvane::SubmissionPart &part, const std::function<SubmitOutcome()> &send)
{
    const int tries = 1 + std::max(0, m_retryPolicy.retries);
    for (int attempt = 1;; ++attempt) {
        if (m_observer && !m_observer->partSubmitting(part)) {
            m_lastAnswer = kWithheld;
            return SubmitOutcome::Rejected;
        }
        m_lastMessageReference = -1;
        m_lastErrorKind = corvane::AtErrorKind::None;
        m_lastErrorCode = -1;
        SubmitOutcome outcome = send();
        // The one table of causes decides; a refusal that is no +CMS ERROR
        // (ERROR, no prompt) says nothing of the network and is not retried.
        const corvane::CauseKind cause = outcome == SubmitOutcome::Rejected && m_lastErrorKind == corvane::AtErrorKind::Cms
                                             ? corvane::cmsCauseKind(m_lastErrorCode)
                                             : corvane::CauseKind::Permanent;
        if (cause == corvane::CauseKind::Ambiguous) {
            // The network may have taken it: never sent again, reported not confirmed.
            outcome = SubmitOutcome::Unconfirmed;
            m_lastAmbiguous = true;
        }
        if (outcome == SubmitOutcome::Sent)
            m_lastMessageReferences.append(m_lastMessageReference);
        if (m_observer) {
            m_observer->partAnswered(
                part, corvane::PartAnswer{outcome, outcome == SubmitOutcome::Sent ? QString() : m_lastAnswer,
                                          m_lastMessageReference});
        }
        if (cause != corvane::CauseKind::Temporary || attempt >= tries)
            return outcome;
        const QList<int> &waits = m_retryPolicy.waitsMs;
        const int waitMs = waits.isEmpty() ? 0 : waits.value(attempt - 1, waits.last());
        if (m_retryNotice)
            m_retryNotice(part, attempt + 1, tries, waitMs, m_lastAnswer);
        if (!waitForRetry(waitMs))
            return outcome; // stopped: the refusal stands
    }
}

bool MFCSMS::waitForRetry(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    // Short slices, so that Stop is seen within a moment.
    while (waited.elapsed() < milliseconds) {
        if (stopRequested())
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, milliseconds - waited.elapsed())));
    }
    return true;
}

void MFCSMS::setRetryPolicy(const corvane::RetryPolicy &policy)
{
    m_retryPolicy = policy;
}

void MFCSMS::setRetryNotice(corvane::RetryNotice notice)
{
    m_retryNotice = std::move(notice);
}

bool MFCSMS::lastSubmitAmbiguous() const
{
    return m_lastAmbiguous;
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
    m_lastMessageReference = answer.reply.submitReference;
    if (answer.reply.state == corvane::AtReplyState::Ok && answer.reply.hasSubmitReference)
        return SubmitOutcome::Sent;
    if (answer.reply.state == corvane::AtReplyState::Ok || answer.reply.state == corvane::AtReplyState::Error) {
        m_lastAnswer = QString::fromUtf8(answer.reply.finalLine);
        m_lastErrorKind = answer.reply.errorKind;
        m_lastErrorCode = answer.reply.errorCode;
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
        m_lastErrorKind = prompt.reply.errorKind;
        m_lastErrorCode = prompt.reply.errorCode;
        return SubmitOutcome::Rejected;
    }
    // No final answer: the prompt may still come, so the phone is brought
    // back to its command line now rather than left waiting for data, and
    // nothing of the message is written. A phone that answers the probe is
    // still there for the next row; one that does not has gone.
    const bool inStep = resynchronise();
    m_lastAnswer = kNoPrompt;
    return inStep ? SubmitOutcome::Rejected : SubmitOutcome::LineFailure;
}

SubmitOutcome MFCSMS::submitPdu(const QString &pdu)
{
    const int octets = corvane::gsm::tpduLength(pdu);
    return submit(QStringLiteral("AT+CMGS=%1\r\n").arg(octets).toUtf8(), pdu.toUtf8());
}

SubmitOutcome MFCSMS::submitText(const QString &number, const QByteArray &data, const QString &characterSet)
{
    // The phone reads the parameters in its character set too: four hex
    // digits a character in UCS2, two in HEX.
    QByteArray address = number.toUtf8();
    if (characterSet == QLatin1String("UCS2"))
        address = ucs2Hex(number);
    else if (characterSet == QLatin1String("HEX"))
        address = number.toLatin1().toHex().toUpper();
    // A number with "+" is international: say so with its type (145), as the
    // service centre is given.
    const QByteArray type = number.startsWith(QLatin1Char('+')) ? QByteArray(",145") : QByteArray();
    return submit("AT+CMGS=\"" + address + "\"" + type + "\r\n", data);
}

bool MFCSMS::Send_PDU_SMS(int32_t, const QString &number, const QString &message, const QString &smsc_num,
                          bool flash_sms, bool unicode_sms)
{
    beginSubmission();
    PDU encoder;
    encoder.setStatusReportRequest(m_statusReportRequest);
    const corvane::gsm::ShiftTables tables =
        unicode_sms ? corvane::gsm::ShiftTables{} : corvane::gsm::bestShiftTables(message, m_languageTables);
    encoder.setShiftTables(tables);
    const bool single = corvane::gsm::fitsInOneMessage(message, number, smsc_num, flash_sms, unicode_sms, tables);
    const int parts = single ? 1 : int(corvane::gsm::splitIntoParts(message, unicode_sms, tables).size());
    m_lastParts = parts;
    if (m_selection.partCount > 0 && m_selection.partCount != parts)
        return finish(SubmitOutcome::Rejected, kOtherCut.arg(parts).arg(m_selection.partCount));
    if (single) {
        if (!partWanted(1))
            return finish(SubmitOutcome::Sent);
        const QString pdu = encoder.EncodePDU(message, number, smsc_num, 0, true, flash_sms, unicode_sms);
        if (pdu.isEmpty())
            return finish(SubmitOutcome::Rejected, kNotEncoded);
        const SubmitOutcome outcome = submitPart({1, 1, -1, unicode_sms}, [&] { return submitPdu(pdu); });
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg,
                           unicode_sms ? QStringLiteral("UNICODE Standard SMS PDU Response:: ")
                                       : QStringLiteral("Standard SMS PDU Response:: "));
        m_lastPartsConfirmed = outcome == SubmitOutcome::Sent ? 1 : 0;
        return finish(outcome);
    }

    // A given reference leaves the process's counter untouched.
    const quint16 reference =
        m_selection.reference >= 0 ? quint16(m_selection.reference) : corvane::gsm::takeConcatReference();
    encoder.setConcatReference(reference);
    m_lastReference = reference;
    int16_t lastLength = 0;
    // Once begun, a long message goes out whole: a stop request waits for the next row.
    for (int part = 1; part <= parts; ++part) {
        // Every part is encoded, so the chosen ones are cut as the first time.
        const QString pdu = encoder.Encode_UDH_PDU(message, number, smsc_num, lastLength, true, flash_sms,
                                                   parts, part, unicode_sms);
        if (pdu.isEmpty())
            return finish(SubmitOutcome::Rejected, kNotEncoded);
        if (!partWanted(part))
            continue;
        logPartHeader(part, parts);
        lastLength = int16_t(corvane::gsm::tpduLength(pdu));
        const SubmitOutcome outcome = submitPart({part, parts, reference, unicode_sms}, [&] { return submitPdu(pdu); });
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

void MFCSMS::setLanguageTables(corvane::gsm::NationalLanguage language)
{
    m_languageTables = language;
}

corvane::gsm::NationalLanguage MFCSMS::languageTables() const
{
    return m_languageTables;
}

QStringList MFCSMS::textModePieces(const QString &number, const QString &message, const QString &smsc_num,
                                   bool flash_sms, bool unicode_sms)
{
    const QString text = unicode_sms ? message : corvane::gsm::delivered7BitText(message);
    if (corvane::gsm::fitsInOneMessage(text, number, smsc_num, flash_sms, unicode_sms))
        return {text};
    // Separate SMS, each as much as one message without a header holds.
    const int perPiece = corvane::gsm::partSizes({unicode_sms}).single;
    return unicode_sms ? corvane::gsm::splitByUnits(text, perPiece) : corvane::gsm::splitBySeptets(text, perPiece);
}

MFCSMS::TextModeForecast MFCSMS::forecastTextMode(const QList<QPair<QString, QString>> &numbersAndMessages,
                                                  const QString &smsc_num, bool flash_sms, bool unicode_sms)
{
    TextModeForecast forecast;
    bool lineEnds = false;
    for (const auto &[number, message] : numbersAndMessages) {
        const int pieces = int(textModePieces(number, message, smsc_num, flash_sms, unicode_sms).size());
        if (pieces > 1) {
            forecast.fewestPieces = forecast.longMessages == 0 ? pieces : qMin(forecast.fewestPieces, pieces);
            forecast.mostPieces = qMax(forecast.mostPieces, pieces);
            ++forecast.longMessages;
        }
        lineEnds = lineEnds || (!unicode_sms && corvane::gsm::delivered7BitText(message).contains(kLineEnd));
        forecast.tablesUnused = forecast.tablesUnused
            || (!unicode_sms && !corvane::gsm::bestShiftTables(message, m_languageTables).isDefault());
    }
    // A UCS2 body is hexadecimal in every set; 7-bit text only in UCS2 or HEX.
    forecast.lineEndsChange = lineEnds && !hexSetOffered(offeredCharacterSets());
    return forecast;
}

QByteArray MFCSMS::textParameters(int codingScheme) const
{
    // First octet: SMS-SUBMIT with a relative validity period, and TP-SRR
    // when delivery reports are asked for.
    const int first = m_statusReportRequest ? 17 | 0x20 : 17;
    return "AT+CSMP=" + QByteArray::number(first) + ",255,0," + QByteArray::number(codingScheme) + "\r\n";
}

SubmitOutcome MFCSMS::sendSevenBitText(const QString &number, const QString &message, const QString &smsc_num,
                                       bool flash_sms)
{
    if (!Write_Command(0, textParameters(flash_sms ? 16 : 0)))
        return SubmitOutcome::LineFailure;
    readOk();
    // Every character of the text is in the GSM tables from here on.
    const QString text = corvane::gsm::delivered7BitText(message);
    const QStringList pieces = textModePieces(number, text, smsc_num, flash_sms, false);
    m_lastParts = int(pieces.size());
    if (m_selection.partCount > 0 && m_selection.partCount != m_lastParts) {
        m_lastAnswer = kOtherCut.arg(m_lastParts).arg(m_selection.partCount);
        return SubmitOutcome::Rejected;
    }

    // One set for the whole message, told to the phone before the first piece.
    const QStringList offered = offeredCharacterSets();
    const std::optional<QString> set = sevenBitSet(text, offered);
    if (!set) {
        m_lastAnswer = noSevenBitSetReason(text, offered, m_refusesUnicodeText);
        return SubmitOutcome::Rejected;
    }
    QString previousSet;
    if (!set->isEmpty() && !useCharacterSet(*set, &previousSet))
        return SubmitOutcome::LineFailure;
    SubmitOutcome outcome = SubmitOutcome::Sent;
    for (int part = 1; part <= pieces.size() && outcome == SubmitOutcome::Sent; ++part) {
        if (!partWanted(part))
            continue;
        if (pieces.size() > 1)
            logPartHeader(part, int(pieces.size()));
        outcome = submitPart({part, int(pieces.size()), -1, false},
                             [&] { return submitText(number, sevenBitData(pieces.at(part - 1), *set), *set); });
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
    // In text mode a UCS2 body is hexadecimal octets whatever the character
    // set (3GPP TS 27.005); UCS2 or HEX is still chosen where offered, as a
    // phone may read the body in its set.
    auto sendPiece = [&](const QString &piece) {
        QString previousSet;
        SubmitOutcome outcome = SubmitOutcome::LineFailure;
        const QStringList offered = offeredCharacterSets();
        const QString wanted = offered.contains(QLatin1String("HEX"))    ? QStringLiteral("HEX")
                               : offered.contains(QLatin1String("UCS2")) ? QStringLiteral("UCS2")
                                                                         : QString();
        if ((wanted.isEmpty() || useCharacterSet(wanted, &previousSet))
            && Write_Command(0, textParameters(flash_sms ? 24 : 8))) {
            if (readOk()) {
                outcome = submitText(number, ucs2Hex(piece), wanted);
            } else {
                m_refusesUnicodeText = true;
                m_lastAnswer = kNoUnicodeText;
                outcome = SubmitOutcome::Rejected;
            }
        }
        // Later 7-bit text would otherwise be read as hexadecimal.
        restoreCharacterSet(previousSet);
        return outcome;
    };

    const QStringList pieces = textModePieces(number, message, smsc_num, flash_sms, true);
    m_lastParts = int(pieces.size());
    if (m_selection.partCount > 0 && m_selection.partCount != m_lastParts) {
        m_lastAnswer = kOtherCut.arg(m_lastParts).arg(m_selection.partCount);
        return SubmitOutcome::Rejected;
    }
    for (int part = 1; part <= pieces.size(); ++part) {
        if (!partWanted(part))
            continue;
        if (pieces.size() > 1)
            logPartHeader(part, int(pieces.size()));
        const SubmitOutcome outcome =
            submitPart({part, int(pieces.size()), -1, true}, [&] { return sendPiece(pieces.at(part - 1)); });
        Show_NSLog_Message(corvane::logModem(), QtDebugMsg, pieces.size() > 1 ? QStringLiteral("UNICODE Long SMS Text Response:: ")
                                                                              : QStringLiteral("UNICODE Short SMS Text :: "));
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
