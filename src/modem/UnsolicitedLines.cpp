#include "modem/UnsolicitedLines.h"

namespace corvane {

namespace {

// The call result codes of V.250 and RING: final only for a dial command.
constexpr QByteArrayView kCallCodes[] = {"RING", "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE"};

// Reports of 27.005 and 27.007 that a phone sends on its own.
constexpr QByteArrayView kReports[] = {"+CRING", "+CLIP", "+CCWA", "+CMTI", "+CMT",  "+CBM",  "+CDS",
                                       "+CDSI",  "+CREG", "+CGREG", "+CEREG", "+CIEV", "+CUSD", "+CSSI",
                                       "+CSSU",  "+CGEV", "+CTZV", "+CUSATP"};

QByteArrayView reportName(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    return colon > 0 ? line.first(colon).trimmed() : QByteArrayView();
}

} // namespace

QByteArray UnsolicitedLine::code() const
{
    const QByteArrayView trimmed = QByteArrayView(line).trimmed();
    for (QByteArrayView call : kCallCodes) {
        if (trimmed == call)
            return call.toByteArray();
    }
    if (trimmed.startsWith('+') || trimmed.startsWith('^')) {
        const QByteArrayView name = reportName(trimmed);
        if (!name.isEmpty())
            return name.toByteArray();
        qsizetype end = 1;
        while (end < trimmed.size() && trimmed.at(end) != ' ' && trimmed.at(end) != ',')
            ++end;
        return trimmed.first(end).toByteArray();
    }
    return QByteArray();
}

namespace at {

bool isKnownUnsolicited(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    for (QByteArrayView call : kCallCodes) {
        if (trimmed == call)
            return true;
    }
    if (trimmed.startsWith('^'))
        return true;
    const QByteArrayView name = reportName(trimmed);
    for (QByteArrayView report : kReports) {
        if (name == report)
            return true;
    }
    return false;
}

bool hasSecondLine(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    const QByteArrayView name = reportName(trimmed);
    if (name == "+CMT")
        return true;
    // In text mode +CDS carries its fields on the one line.
    return name == "+CDS" && !trimmed.contains(',');
}

} // namespace at
} // namespace corvane
