// The phone identity and status queries of the device wizard.

#include "modem/MFCSMS.h"

#include "modem/AtCodes.h"
#include "modem/PhoneAnswers.h"

using corvane::PhoneDetail;

namespace {

using Shape = QString (*)(const QString &cleaned);

QString asIs(const QString &text)
{
    return text;
}

QString withoutImei(const QString &text)
{
    return corvane::withoutPrefix(text, QStringLiteral("IMEI"));
}

QString withoutImsi(const QString &text)
{
    return corvane::withoutPrefix(text, QStringLiteral("IMSI"));
}

// One detail of the wizard, in the order the phone is asked.
struct DetailQuery
{
    PhoneDetail field;
    const char *command;
    const char *fallback;    // asked when the first answer is "Undefined"; null for none
    Shape shape;             // the cleaned answer to the text shown
    const char *failureText; // shown when the phone gives no usable answer; null shows nothing
};

const DetailQuery kDetailQueries[] = {
    {PhoneDetail::Manufacturer, "AT+GMI\r\n", "AT+CGMI\r", asIs, nullptr},
    {PhoneDetail::Model, "AT+GMM\r", "AT+CGMM\r", corvane::modelText, nullptr},
    {PhoneDetail::Imei, "AT+CGSN\r", "AT+GSN\r", withoutImei, nullptr},
    {PhoneDetail::Imsi, "AT+CIMI\r", nullptr, withoutImsi, nullptr},
    {PhoneDetail::Battery, "AT+CBC\r", nullptr, corvane::batteryText, corvane::kNoBatteryText},
    {PhoneDetail::Signal, "AT+CSQ\r", nullptr, corvane::signalText, nullptr},
    {PhoneDetail::Operator, "AT+COPS?\r", nullptr, corvane::operatorText, nullptr},
    {PhoneDetail::Revision, "AT+GMR\r", "AT+CGMR\r", asIs, nullptr},
    {PhoneDetail::ServiceCentre, "AT+CSCA?\r", nullptr, corvane::serviceCentreText, nullptr},
};

} // namespace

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

    if (ask("AT\r\n") == Reply::WriteFailed)
        return false;

    for (const DetailQuery &query : kDetailQueries) {
        Reply reply = ask(query.command);
        QString text;
        if (reply == Reply::Answered) {
            text = query.shape(corvane::cleanPhoneAnswer(m_sLastResponse(), query.field));
            if (query.fallback && text == QLatin1String("Undefined")) {
                reply = ask(query.fallback);
                if (reply == Reply::Answered)
                    text = query.shape(corvane::cleanPhoneAnswer(m_sLastResponse(), query.field));
            }
        }
        // A line that takes no more commands ends the queries; a refused one
        // leaves its field as it was.
        if (reply == Reply::WriteFailed)
            return false;
        if (reply == Reply::Answered)
            show(query.field, text);
        else if (query.failureText)
            show(query.field, QString::fromLatin1(query.failureText));
    }
    // A SIM that waits for its PIN explains a phone that sends nothing.
    const corvane::SimStatus sim = simStatus();
    if (sim.state != corvane::SimState::Unknown)
        show(PhoneDetail::SimCard, corvane::simStateText(sim));
    return true;
}
