#include "modem/ReportRouting.h"

namespace corvane::at {
namespace {

constexpr int kSettings = 5; // mode, mt, bm, ds, bfr

// The groups of a test answer after its "+NAME:", split at commas outside parentheses.
QList<QByteArray> groupsOf(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView body = colon >= 0 ? line.sliced(colon + 1) : line;
    QList<QByteArray> groups(1);
    int depth = 0;
    for (const char c : body) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == ',' && depth == 0)
            groups.append(QByteArray());
        else
            groups.last().append(c);
    }
    for (QByteArray &group : groups)
        group = group.trimmed();
    return groups;
}

QByteArray command(const QList<QByteArray> &values)
{
    QByteArray text = "AT+CNMI=";
    for (qsizetype i = 0; i < values.size(); ++i)
        text += (i > 0 ? "," : "") + values.at(i);
    return text + "\r\n";
}

} // namespace

QList<int> offeredValues(QByteArrayView group)
{
    QByteArray text = group.trimmed().toByteArray();
    if (text.startsWith('('))
        text = text.mid(1);
    if (text.endsWith(')'))
        text.chop(1);
    QList<int> values;
    for (const QByteArray &item : text.split(',')) {
        const QList<QByteArray> range = item.trimmed().split('-');
        bool firstOk = false;
        bool lastOk = false;
        const int first = range.first().toInt(&firstOk);
        const int last = range.size() == 2 ? range.last().toInt(&lastOk) : first;
        if (!firstOk || (range.size() == 2 && !lastOk) || range.size() > 2 || last < first || last - first > 255)
            continue;
        for (int value = first; value <= last; ++value) {
            if (!values.contains(value))
                values.append(value);
        }
    }
    return values;
}

ReportRouting chooseReportRouting(QByteArrayView offered, QByteArrayView current)
{
    ReportRouting routing;
    const QList<QByteArray> groups = groupsOf(offered);
    if (groups.size() < 4)
        return routing;
    const QList<int> modes = offeredValues(groups.at(0));
    const QList<int> reportRoutes = offeredValues(groups.at(3));

    // What the phone has now, field by field; a field it did not tell is left out.
    QList<QByteArray> now = current.trimmed().isEmpty() ? QList<QByteArray>() : groupsOf(current);
    now.resize(kSettings);
    bool modeOk = false;
    const int currentMode = now.at(0).toInt(&modeOk);

    // Leaving, the phone keeps its own mode and the rest; only ds changes.
    if (reportRoutes.contains(2))
        routing.leave = command({now.at(0), now.at(1), now.at(2), "2", now.at(4)});
    else if (reportRoutes.contains(0) && now.at(3) != "0")
        routing.leave = command({now.at(0), now.at(1), now.at(2), "0", now.at(4)});

    routing.ds = reportRoutes.contains(1) ? 1 : reportRoutes.contains(2) ? 2 : 0;
    QByteArray mode;
    if (modeOk && currentMode >= 1 && modes.contains(currentMode))
        mode = now.at(0);
    else if (modes.contains(2))
        mode = "2";
    else if (modes.contains(1))
        mode = "1";
    else if (modes.contains(3))
        mode = "3";
    if (routing.ds == 0 || mode.isEmpty()) {
        routing.ds = 0;
        return routing;
    }
    routing.enter = command({mode, now.at(1), now.at(2), QByteArray::number(routing.ds), now.at(4)});
    return routing;
}

QByteArray readingStorage(QByteArrayView answer)
{
    const qsizetype open = answer.indexOf('"');
    if (open < 0)
        return {};
    const qsizetype close = answer.sliced(open + 1).indexOf('"');
    return close < 0 ? QByteArray() : answer.sliced(open + 1, close).toByteArray();
}

} // namespace corvane::at
