#pragma once
// The outcome of each row of a job as corvane-send writes it to a report:
// CSV (RFC 4180, UTF-8), a header line, then one line per row of the list,
// the time in ISO 8601 with its offset. The first four columns are
// "number,outcome,answer,time"; the ones after them tell how a message was
// cut, so a partly sent one can be completed: "parts,parts-sent,reference,
// coding,skip-duplicates,message-sha256", and at the end what the delivery
// reports said: "delivery,delivery_time,delivery_answer". delivery is
// "delivered", "completed", "not-delivered" (the reason in delivery_answer),
// "waiting" (asked for, none came yet), or empty when the job asked for no
// reports. A report is read back to send again to the rows with chosen
// outcomes; one of four or of ten columns is read too.

#include "sending/RowResult.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace corvane {

// One row of a report: the row's result and the SHA-256 (hexadecimal) of the
// message it was sent, for a row that reached the phone.
struct ReportRow : RowResult
{
    QString messageDigest;
};

QString messageDigest(const QString &message);

// The header line and one row's line, each ending in CRLF.
QByteArray sendReportHeader();
QByteArray sendReportLine(const ReportRow &row);
// The whole report text, header line included.
QByteArray sendReportText(const QList<ReportRow> &rows);
// Written through a temporary file that replaces path only when complete.
bool writeSendReport(const QString &path, const QList<ReportRow> &rows, QString *error);

// The rows of a report; empty with *error set when the file cannot be read
// or is not such a report (no header, a line of another width, an unknown
// outcome). Errors count records from 1, the header line being the first.
QList<ReportRow> readSendReport(const QString &path, QString *error);

// True when the file's first line is a report's header (so it may be replaced).
bool isSendReport(const QString &path);

} // namespace corvane
