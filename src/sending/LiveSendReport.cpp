#include "sending/LiveSendReport.h"

#include "core/WholeFile.h"

corvane::LiveSendReport::LiveSendReport(const QString &path, const QList<ReportRow> &list, const QList<int> &jobRows,
                                        const QString &message)
    : m_path(path), m_list(list), m_jobRows(jobRows), m_digest(messageDigest(message))
{
    m_text = sendReportHeader();
    m_starts.reserve(m_list.size() + 1);
    for (const ReportRow &row : std::as_const(m_list)) {
        m_starts.append(m_text.size());
        m_text += sendReportLine(row);
    }
    m_starts.append(m_text.size());
}

bool corvane::LiveSendReport::write()
{
    return write(WholeFileSync::ToDisk);
}

bool corvane::LiveSendReport::write(WholeFileSync sync)
{
    QString why;
    if (!replaceFileWhole(m_path, m_text, &why, WholeFileFallback::DirectWrite, sync)) {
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
    // The line is changed where it stands; the lines after it move if its length changed.
    const QByteArray line = sendReportLine(row);
    const qsizetype start = m_starts.at(index);
    const qsizetype delta = line.size() - (m_starts.at(index + 1) - start);
    m_text.replace(start, m_starts.at(index + 1) - start, line);
    if (delta != 0) {
        for (qsizetype i = index + 1; i < m_starts.size(); ++i)
            m_starts[i] += delta;
    }
    m_dirty = true;
}

bool corvane::LiveSendReport::jobStarting(const JobStart &start, QString *error)
{
    m_cut = MessageCut{start.mode, start.options.unicode, -1, start.options.languageTables};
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
    // What is not in the file before the part goes could be sent twice.
    if (write(WholeFileSync::Replacing))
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
    // The coding the parts went in, which language tables may have made 7-bit, and the tables offered.
    const bool known = between.cut.mode != 0;
    between.cut = MessageCut{known ? between.cut.mode : m_cut.mode, part.unicode, part.reference,
                             known ? between.cut.languageTables : m_cut.languageTables};
    setRow(row, between);
    write(WholeFileSync::Replacing);
}

void corvane::LiveSendReport::rowFinished(int row, const RowResult &result)
{
    setRow(row, result);
    // A row that went nowhere near the phone is told with the next write.
    if (row == m_inFlight && !m_failed)
        write(WholeFileSync::Replacing);
    m_inFlight = -1;
}

void corvane::LiveSendReport::jobEnded(JobEnd)
{
    if (m_dirty && !m_failed)
        write();
}
