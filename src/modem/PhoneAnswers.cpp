#include "modem/PhoneAnswers.h"

#include "core/TextHelpers.h"
#include "gsm/PDU.h"

#include <QStringList>

namespace corvane {

namespace {

QStringList ownTexts(PhoneDetail field)
{
    switch (field) {
    case PhoneDetail::Manufacturer: return {"AT+GMI", "AT+CGMI", "+GMI", "+CGMI"};
    case PhoneDetail::Model: return {"AT+GMM", "AT+CGMM", "+GMM", "+CGMM"};
    case PhoneDetail::Imei: return {"AT+CGSN", "+CGSN"};
    case PhoneDetail::Imsi: return {"AT+CIMI", "+CIMI"};
    case PhoneDetail::Battery: return {"AT+CBC", "+CBC"};
    case PhoneDetail::Signal: return {"AT+CSQ", "+CSQ"};
    case PhoneDetail::Operator: return {"AT+COPS", "+COPS"};
    case PhoneDetail::Revision: return {"AT+GMR", "+GMR", "AT+CGMR", "+CGMR"};
    case PhoneDetail::ServiceCentre: return {"AT+CSCA", "+CSCA"};
    case PhoneDetail::SimCard: return {"AT+CPIN", "+CPIN"};
    }
    return {};
}

QString betweenFirstQuotes(const QString &text, bool *found)
{
    const qsizetype open = text.indexOf(QLatin1Char('"'));
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('"'), open + 1);
    *found = close > open;
    return *found ? text.mid(open + 1, close - open - 1) : text;
}

} // namespace

QString cleanPhoneAnswer(const QString &answer, PhoneDetail field)
{
    // Names and numbers of these two stand in double quotes; the quotes stay.
    const bool keepQuotes = field == PhoneDetail::Operator || field == PhoneDetail::ServiceCentre;
    QStringList removals = {"?", "\"", "<", ">", "OK", "\\r\\n", "\\n", "\\r"};
    if (keepQuotes)
        removals.removeAll(QStringLiteral("\""));
    removals += ownTexts(field);

    QString text = answer;
    for (const QString &removal : std::as_const(removals))
        text.remove(removal);
    text = Trim_Str(text);
    if (text.startsWith(QLatin1Char(':')))
        text = Trim_Str(text.mid(1));
    return text;
}

QString modelText(const QString &cleaned)
{
    const qsizetype at = cleaned.indexOf(QLatin1String("MODEL"));
    return Trim_Str(at < 0 ? cleaned : cleaned.mid(at + 6));
}

QString withoutPrefix(const QString &cleaned, const QString &prefix)
{
    return Trim_Str(cleaned.startsWith(prefix) ? cleaned.mid(prefix.size()) : cleaned);
}

QString batteryText(const QString &cleaned)
{
    const QString status = cleaned.left(1);
    const QString level = cleaned.size() > 1 && cleaned.at(1) == QLatin1Char(',') ? cleaned.mid(2) : QString();
    if (status == QLatin1String("0"))
        return level + QLatin1String("%");
    if (status == QLatin1String("1"))
        return level + QLatin1String("% ( Charging )");
    if (status == QLatin1String("2"))
        return QString::fromLatin1(kNoBatteryText);
    if (status == QLatin1String("3"))
        return QStringLiteral("Recognized power fault.");
    return level;
}

QString signalText(const QString &cleaned)
{
    const QString value = cleaned.section(QLatin1Char(','), 0, 0);
    if (value == QLatin1String("99"))
        return QStringLiteral("Unknown");
    qsizetype digits = 0;
    while (digits < value.size() && value.at(digits).isDigit() && value.at(digits).unicode() < 128)
        ++digits;
    const int number = qMin(value.left(digits).toLongLong(), qint64(1) << 30);
    if (number <= 8)
        return QStringLiteral("Low (%1)").arg(number);
    if (number <= 14)
        return QStringLiteral("Medium (%1)").arg(number);
    if (number <= 18)
        return QStringLiteral("Good (%1)").arg(number);
    return QStringLiteral("High (%1)").arg(number);
}

QString operatorText(const QString &cleaned)
{
    bool found = false;
    return betweenFirstQuotes(cleaned, &found);
}

QString serviceCentreText(const QString &cleaned)
{
    if (cleaned == QLatin1String("COMMAND NOT SUPPORT"))
        return cleaned;
    bool found = false;
    QString number = betweenFirstQuotes(cleaned, &found);
    if (!number.startsWith(QLatin1Char('+'))) {
        PDU decoder;
        const QString decoded = decoder.DecodeUserData_16_bit(number);
        if (decoded.startsWith(QLatin1Char('+')))
            number = decoded;
    }
    return number;
}

} // namespace corvane
