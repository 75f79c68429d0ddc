#include "virtualphone/ExchangeInjections.h"

#include <QStringList>

namespace corvane {

namespace {

// The name a command is counted under: "+CMGS" for AT+CMGS=14, "AT" for AT, ATE0 or ATZ.
QString commandName(const QByteArray &line)
{
    const QByteArray upper = line.trimmed().toUpper();
    if (!upper.startsWith("AT+") && !upper.startsWith("AT^"))
        return QStringLiteral("AT");
    qsizetype end = 3;
    while (end < upper.size() && upper.at(end) != '=' && upper.at(end) != '?')
        ++end;
    return QString::fromLatin1(upper.mid(2, end - 2));
}

struct PointName
{
    ExchangePoint point;
    const char *name;
};
constexpr PointName kPointNames[] = {
    {ExchangePoint::BeforeCommand, "before-command"}, {ExchangePoint::BeforePrompt, "before-prompt"},
    {ExchangePoint::AfterPrompt, "after-prompt"},     {ExchangePoint::BeforeAnswer, "before-answer"},
    {ExchangePoint::BeforeOk, "before-ok"},
};

} // namespace

ExchangeInjections::ExchangeInjections(const VirtualPhoneProfile &profile)
    : m_profile(profile)
    , m_random(profile.noiseSeed)
{
}

void ExchangeInjections::beginCommand(const QByteArray &line)
{
    m_name = commandName(line);
    m_order = ++m_counts[m_name];
}

QByteArray ExchangeInjections::at(ExchangePoint point)
{
    QByteArray bytes;
    for (const InjectedLines &injected : std::as_const(m_profile.injectedLines)) {
        if (injected.point != point || (!injected.command.isEmpty() && injected.command.toUpper() != m_name)
            || (injected.order > 0 && injected.order != m_order))
            continue;
        for (const QString &line : injected.lines)
            bytes += "\r\n" + line.toUtf8() + "\r\n";
        if (injected.noise)
            bytes += noiseLine(m_random);
    }
    return bytes;
}

QByteArray ExchangeInjections::startupNoise()
{
    return m_answersSinceOpen < m_profile.startupNoiseLines ? noiseLine(m_random) : QByteArray();
}

int ExchangeInjections::startupDelayMs()
{
    return m_answersSinceOpen++ == 0 ? m_profile.startupLatencyMs : 0;
}

void ExchangeInjections::lineOpened()
{
    m_answersSinceOpen = 0;
}

QByteArray ExchangeInjections::noiseLine(std::minstd_rand &random)
{
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    switch (pick(8)) {
    case 0:
        return "\r\n^BOOT:" + QByteArray::number(pick(100000)) + ",0,0,0,72\r\n";
    case 1:
        return "\r\n^RSSI:" + QByteArray::number(pick(32)) + "\r\n";
    case 2:
        return "\r\n+CIEV: 2," + QByteArray::number(pick(6)) + "\r\n";
    case 3:
        return QByteArrayLiteral("\r\nNO CARRIER\r\n");
    case 4:
        return QByteArrayLiteral("\r\nRING\r\n");
    case 5: {
        // Bytes that are no text at all, as a line that is not yet settled sends.
        QByteArray garbage;
        for (int i = pick(12) + 1; i > 0; --i)
            garbage.append(char(0x80 + pick(0x80)));
        return "\r\n" + garbage + "\r\n";
    }
    case 6:
        return "\r\n+CREG: " + QByteArray::number(pick(6)) + "\r\n";
    default: {
        QByteArray text;
        for (int i = pick(20) + 1; i > 0; --i)
            text.append(char(0x21 + pick(0x5e)));
        return "\r\n" + text + "\r\n";
    }
    }
}

bool parseExchangePoint(const QString &text, InjectedLines *lines)
{
    QString rest = text.trimmed();
    int order = 0;
    if (const qsizetype hash = rest.indexOf(QLatin1Char('#')); hash >= 0) {
        bool ok = false;
        order = rest.mid(hash + 1).toInt(&ok);
        if (!ok || order < 1)
            return false;
        rest = rest.left(hash);
    }
    QString command;
    if (const qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0) {
        command = rest.mid(at + 1).trimmed().toUpper();
        rest = rest.left(at);
    }
    for (const PointName &known : kPointNames) {
        if (rest == QLatin1String(known.name)) {
            lines->point = known.point;
            lines->command = command;
            lines->order = order;
            return true;
        }
    }
    return false;
}

} // namespace corvane
