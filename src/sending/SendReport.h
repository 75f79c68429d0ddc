#pragma once
// The outcome of each row of a job, as the recipient table shows it and as
// corvane-send writes it to a report: CSV (RFC 4180, UTF-8), a header line
// "number,outcome,answer,time", then one line per row of the job, the time in
// ISO 8601 with its offset. A report is read back to send again to the rows
// with chosen outcomes.

#include "sending/RowResult.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace corvane {

// The whole report text, header line included; every line ends in CRLF.
QByteArray sendReportText(const QList<RowResult> &rows);
// Written through a temporary file that replaces path only when complete.
bool writeSendReport(const QString &path, const QList<RowResult> &rows, QString *error);

// One row of a report read back.
struct ReportRow
{
    QString number;
    Outcome outcome = Outcome::NotAttempted;
    QString answer;
    QString time;
};

// The rows of a report; empty with *error set when the file cannot be read
// or is not such a report (no header, a line of another width, an unknown
// outcome). Errors count records from 1, the header line being the first.
QList<ReportRow> readSendReport(const QString &path, QString *error);

} // namespace corvane
