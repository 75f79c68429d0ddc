// The phone identity and status queries of the device wizard.

#include "modem/MFCSMS.h"

#include "modem/AtCodes.h"
#include "modem/PhoneAnswers.h"

#include <functional>

using corvane::PhoneDetail;

bool MFCSMS::Read_Ph_Values(int32_t fileDescriptor, corvane::PhoneDetailSink *sink)
{
    enum class Reply { WriteFailed, ReadFailed, Answered };
    auto ask = [&](const char *command) {
        setM_sLastResponse(QString());
        if (!Write_Command(fileDescriptor, command))
            return Reply::WriteFailed;
        return Read_Command(fileDescriptor, corvane::at::kOk) ? Reply::Answered : Reply::ReadFailed;
    };
    auto show = [&](PhoneDetail field, const QString &text) {
        if (sink)
            sink->showPhoneDetail(field, text);
    };
    auto cleaned = [&](PhoneDetail field) { return corvane::cleanPhoneAnswer(m_sLastResponse(), field); };
    const QString undefined = QStringLiteral("Undefined");

    // A query with a fallback command, asked only when the first answer is "Undefined".
    // False when a write failed; *text is empty when no usable answer came.
    auto askWithFallback = [&](PhoneDetail field, const char *command, const char *fallback,
                               const std::function<QString(const QString &)> &shape, bool *answered) {
        *answered = false;
        Reply reply = ask(command);
        if (reply != Reply::Answered)
            return std::make_pair(reply != Reply::WriteFailed, QString());
        QString text = shape(cleaned(field));
        if (text == undefined) {
            reply = ask(fallback);
            if (reply != Reply::Answered)
                return std::make_pair(reply != Reply::WriteFailed, QString());
            text = shape(cleaned(field));
        }
        *answered = true;
        return std::make_pair(true, text);
    };
    auto asIs = [](const QString &text) { return text; };
    auto withoutImei = [](const QString &text) { return corvane::withoutPrefix(text, QStringLiteral("IMEI")); };

    if (ask("AT\r\n") == Reply::WriteFailed)
        return false;

    struct Step
    {
        PhoneDetail field;
        const char *command;
        const char *fallback;
        std::function<QString(const QString &)> shape;
    };
    const Step identity[] = {
        {PhoneDetail::Manufacturer, "AT+GMI\r\n", "AT+CGMI\r", asIs},
        {PhoneDetail::Model, "AT+GMM\r", "AT+CGMM\r", asIs},
        {PhoneDetail::Imei, "AT+CGSN\r", "AT+GSN\r", withoutImei},
    };
    for (const Step &step : identity) {
        bool answered = false;
        const auto [written, text] = askWithFallback(step.field, step.command, step.fallback, step.shape, &answered);
        if (!written)
            return false;
        if (answered)
            show(step.field, step.field == PhoneDetail::Model ? corvane::modelText(text) : text);
    }

    Reply reply = ask("AT+CIMI\r");
    if (reply == Reply::WriteFailed)
        return false;
    if (reply == Reply::Answered)
        show(PhoneDetail::Imsi, corvane::withoutPrefix(cleaned(PhoneDetail::Imsi), QStringLiteral("IMSI")));

    reply = ask("AT+CBC\r");
    if (reply == Reply::WriteFailed)
        return false;
    show(PhoneDetail::Battery, reply == Reply::Answered ? corvane::batteryText(cleaned(PhoneDetail::Battery))
                                                        : QString::fromLatin1(corvane::kNoBatteryText));

    reply = ask("AT+CSQ\r");
    if (reply == Reply::WriteFailed)
        return false;
    if (reply == Reply::Answered)
        show(PhoneDetail::Signal, corvane::signalText(cleaned(PhoneDetail::Signal)));

    reply = ask("AT+COPS?\r");
    if (reply == Reply::WriteFailed)
        return false;
    if (reply == Reply::Answered)
        show(PhoneDetail::Operator, corvane::operatorText(cleaned(PhoneDetail::Operator)));

    bool answered = false;
    const auto [written, revision] = askWithFallback(PhoneDetail::Revision, "AT+GMR\r", "AT+CGMR\r", asIs, &answered);
    if (!written)
        return false;
    if (answered)
        show(PhoneDetail::Revision, revision);

    reply = ask("AT+CSCA?\r");
    if (reply == Reply::WriteFailed)
        return false;
    if (reply == Reply::Answered)
        show(PhoneDetail::ServiceCentre, corvane::serviceCentreText(cleaned(PhoneDetail::ServiceCentre)));
    return true;
}
