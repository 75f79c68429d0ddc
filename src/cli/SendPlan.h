#pragma once
// Turns a send request into the inputs the send job reads from the main
// window: the rows (every one with the given message), the composer text, the
// options and the device. Files are read here, before anything is opened.

#include "cli/SendArguments.h"
#include "sending/SendJobHost.h"
#include "sending/SendReport.h"

#include <QDateTime>
#include <QStringList>

namespace corvane {

// A line of a numbers file that is no number: told, counted and reported.
struct InvalidNumberLine
{
    QString path;
    int line = 0;
    QString text;
};

struct SendPlan
{
    SendInputs inputs;
    // What --report tells: every row of the --from-report report (the ones
    // sent again and the others as they were) and the new rows, in the order
    // the numbers come; reportRows[jobRows[i]] is the job's row i.
    QList<ReportRow> reportRows;
    QList<int> jobRows;
    QString error;      // empty when the job may run
    QStringList notes;  // things worth saying that do not stop the job
    // In the report too, after the numbers of their file.
    QList<InvalidNumberLine> invalidLines;
};

// "members.txt: line 3: not a number: John", for each of the first lines.
QStringList invalidLineNotes(const QList<InvalidNumberLine> &lines);
// The report's row for such a line: outcome invalid, its text as the answer.
ReportRow invalidLineRow(const QString &text, const QDateTime &time);

// Numbers files are read with the loader's rules and --to numbers with the
// typing rules. Duplicates and excluded numbers are kept in the rows: the job
// skips them itself (with --skip-duplicates, --exclusions), so they show in
// the progress and the summary instead of vanishing. A --smsc number is
// checked as the wizard checks it and kept as typed.
SendPlan buildSendPlan(const SendRequest &request);

// The message file as UTF-8 text without a byte-order mark and without one
// final line end; null with *error set when it cannot be read or is not UTF-8.
QString readMessageFile(const QString &path, QString *error);

} // namespace corvane
