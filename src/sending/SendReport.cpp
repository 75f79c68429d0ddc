#include "sending/SendReport.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstdlib>

namespace {

const QString kHeader = QStringLiteral("number,outcome,answer,time");

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// ISO 8601 with the offset spelt out, also for UTC ("+00:00", never "Z").
QString isoTime(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

} // namespace

QByteArray corvane::sendReportText(const QList<RowResult> &rows)
{
    QString text = kHeader + QLatin1String("\r\n");
    for (const RowResult &row : rows) {
        text += csvField(row.number) + QLatin1Char(',') + outcomeName(row.outcome) + QLatin1Char(',')
            + csvField(row.answer) + QLatin1Char(',') + isoTime(row.time) + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

bool corvane::writeSendReport(const QString &path, const QList<RowResult> &rows, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sendReportText(rows)) < 0 || !file.commit()) {
        *error = QStringLiteral("Cannot write the report %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

namespace {

// The fields of each record of CSV text; false at a quote left open.
bool parseCsv(const QString &text, QList<QStringList> *records)
{
    records->clear();
    QStringList record;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
            fieldStarted = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (fieldStarted || !field.isEmpty() || !record.isEmpty()) {
                record << field;
                records->append(record);
            }
            record.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return false;
    if (fieldStarted || !field.isEmpty() || !record.isEmpty()) {
        record << field;
        records->append(record);
    }
    return true;
}

} // namespace

QList<corvane::ReportRow> corvane::readSendReport(const QString &path, QString *error)
{
    const auto fail = [&](const QString &why) {
        *error = QStringLiteral("%1 is not a send report: %2").arg(path, why);
        return QList<ReportRow>();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the report %1: %2").arg(path, file.errorString());
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        return fail(QStringLiteral("it is not UTF-8 text."));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> records;
    if (!parseCsv(text, &records))
        return fail(QStringLiteral("a quoted field is not closed."));
    if (records.isEmpty() || records.first().join(QLatin1Char(',')) != kHeader)
        return fail(QStringLiteral("the first line is not \"%1\".").arg(kHeader));
    QList<ReportRow> rows;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList &fields = records.at(i);
        ReportRow row;
        if (fields.size() != 4)
            return fail(QStringLiteral("record %1 has %2 fields instead of 4.").arg(i + 1).arg(fields.size()));
        if (!outcomeFromName(fields.at(1), &row.outcome))
            return fail(QStringLiteral("record %1 has the unknown outcome \"%2\".").arg(i + 1).arg(fields.at(1)));
        row.number = fields.at(0);
        row.answer = fields.at(2);
        row.time = fields.at(3);
        rows.append(row);
    }
    return rows;
}
