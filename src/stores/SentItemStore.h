#pragma once
// The sent-items file: one record per sent message, appended by the send job.

#include <QString>

namespace corvane {

// BEL number VT message BEL date VT status, line feeds escaped, then "\n".
QString sentRecordLine(const QString &number, const QString &message, const QString &date,
                       const QString &status = QString());

// Appends one record (empty status) to Sent_Item_Path after making sure the
// data folder exists. False when the file could not be written.
bool appendSentRecord(const QString &number, const QString &message, const QString &date);

} // namespace corvane
