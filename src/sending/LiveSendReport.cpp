#include "sending/LiveSendReport.h"

#include "core/WholeFile.h"

corvane::LiveSendReport::LiveSendReport(const QString &path, const QList<ReportRow> &list, const QList<int> &jobRows,
                                        const QString &message)
    : m_path(path), m_list(list), m_jobRows(jobRows), m_digest(messageDigest(message))
{
    m_lines.reserve(m_list.size());
    for (const ReportRow &row : std::as_const(m_list))
        m_lines.append(sendReportLine(row));
}

bool corvane::LiveSendReport::write()
{
    QList<QByteArray> pieces;
    pieces.reserve(m_lines.size() + 1);
    pieces << sendReportHeader() << m_lines;
    QString why;
    if (!replaceFileWhole(m_path, pieces, &why, WholeFileFallback::DirectWrite)) {
        m_failed = true;
        if (m_error.isEmpty())
            m_error = QStringLiteral("Cannot write the report ") + why;
        return false;
    }
    m_dirty = false;
    return true;
}

void corvane::LiveSendReport::setRow(int jobRow, const RowResult &result)
{
    const int index = m_jobRows.value(jobRow, -1);
    if (index < 0 || index >= m_list.size())
        return;
    ReportRow &row = m_list[index];
    static_cast<RowResult &>(row) = result;
    row.number = m_list.at(index).number;
    row.messageDigest = m_digest;
    m_lines[index] = sendReportLine(row);
    m_dirty = true;
}

bool corvane::LiveSendReport::jobStarting(const JobStart &start, QString *error)
{
    m_cut = MessageCut{start.mode, start.options.unicode, -1};
    if (write())
        return true;
    *error = m_error;
    return false;
}

bool corvane::LiveSendReport::partSubmitting(int row, const SubmissionPart &part, QString *error)
{
    m_inFlight = row;
    const int index = m_jobRows.value(row, -1);
    if (index >= 0 && index < m_list.size()) {
        RowResult inFlight = m_list.at(index);
        inFlight.outcome = Outcome::NotConfirmed;
        inFlight.parts = part.parts;
        inFlight.partsSent = part.part;
        inFlight.answer.clear();
        inFlight.time = QDateTime::currentDateTime();
        setRow(row, inFlight);
    }
    // What is not on disk before the part goes could be sent twice.
    if (write())
        return true;
    *error = m_error + QStringLiteral(": nothing more is sent.");
    return false;
}

void corvane::LiveSendReport::partAnswered(int row, const SubmissionPart &part, const PartAnswer &answer)
{
    // The last part's answer is the row's outcome, which follows at once.
    if (answer.outcome != SubmitOutcome::Sent || part.part >= part.parts)
        return;
    const int index = m_jobRows.value(row, -1);
    if (index < 0 || index >= m_list.size())
        return;
    RowResult between = m_list.at(index);
    between.outcome = Outcome::PartlySent;
    between.partsSent = part.part;
    between.cut.reference = part.reference;
    if (between.cut.mode == 0)
        between.cut = MessageCut{m_cut.mode, m_cut.unicode, part.reference};
    setRow(row, between);
    write();
}

void corvane::LiveSendReport::rowFinished(int row, const RowResult &result)
{
    setRow(row, result);
    // A row that went nowhere near the phone is told with the next write.
    if (row == m_inFlight && !m_failed)
        write();
    m_inFlight = -1;
}

void corvane::LiveSendReport::jobEnded(JobEnd)
{
    if (m_dirty && !m_failed)
        write();
}
