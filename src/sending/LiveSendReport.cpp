#include "sending/LiveSendReport.h"

#include "core/WholeFile.h"

#include <algorithm>

namespace {

// Rewrites during a job with rows in flight come no oftener than this, and
// no oftener than this many times what one takes: a bounded share of the time.
constexpr qint64 kMinRewriteIntervalMs = 250;
constexpr qint64 kRewriteCostFactor = 40;
// Rows shown ahead at least, and the shortest span the job's pace is taken over.
constexpr int kMinRowsAhead = 32;
constexpr qint64 kMinPaceSpanMs = 50;

} // namespace

corvane::LiveSendReport::LiveSendReport(const QString &path, const QList<ReportRow> &list, const QList<int> &jobRows,
                                        const QString &message)
    : m_path(path), m_list(list), m_jobRows(jobRows), m_digest(messageDigest(message))
{
    m_bytes = sendReportHeader().size();
    m_lines.reserve(m_list.size());
    for (const ReportRow &row : std::as_const(m_list)) {
        m_lines.append(sendReportLine(row));
        m_bytes += m_lines.last().size();
    }
}

bool corvane::LiveSendReport::write()
{
    return write(WholeFileSync::ToDisk);
}

bool corvane::LiveSendReport::write(WholeFileSync sync)
{
    return writeText(text(), sync);
}

QByteArray corvane::LiveSendReport::text(const QList<QPair<int, QByteArray>> &replaced) const
{
    QByteArray text;
    text.reserve(m_bytes + replaced.size() * 64);
    text += sendReportHeader();
    qsizetype next = 0;
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        if (next < replaced.size() && replaced.at(next).first == index)
            text += replaced.at(next++).second;
        else
            text += m_lines.at(index);
    }
    return text;
}

bool corvane::LiveSendReport::writeText(const QByteArray &text, WholeFileSync sync)
{
    QString why;
    if (!replaceFileWhole(m_path, text, &why, WholeFileFallback::DirectWrite, sync)) {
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
    QByteArray &line = m_lines[index];
    m_bytes -= line.size();
    line = sendReportLine(row);
    m_bytes += line.size();
    m_dirty = true;
}

bool corvane::LiveSendReport::jobStarting(const JobStart &start, QString *error)
{
    m_cut = MessageCut{start.mode, start.options.unicode, -1, start.options.languageTables};
    m_shownTried.assign(size_t(m_jobRows.size()), 0);
    for (qsizetype row = 0; row < m_jobRows.size(); ++row) {
        const int index = m_jobRows.at(row);
        m_shownTried[size_t(row)] = index >= 0 && index < m_list.size() && m_list.at(index).outcome == Outcome::NotConfirmed;
    }
    m_unshownTried = false;
    m_reached = m_reachedAtWrite = -1;
    m_finished = 0;
    m_sinceWrite.start();
    if (write())
        return true;
    *error = m_error;
    return false;
}

bool corvane::LiveSendReport::partSubmitting(int row, const SubmissionPart &part, QString *error)
{
    m_inFlight = row;
    m_reached = std::max(m_reached, row);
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
    if (m_groupCommit) {
        // The commit before the part goes shows it, unless the file does already.
        if (row >= 0 && size_t(row) < m_shownTried.size() && !m_shownTried[size_t(row)])
            m_unshownTried = true;
        if (!m_failed)
            return true;
        *error = m_error + QStringLiteral(": nothing more is sent.");
        return false;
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
    // Under group commit the file shows the row not confirmed until its next rewrite.
    if (!m_groupCommit)
        write(WholeFileSync::Replacing);
}

void corvane::LiveSendReport::rowFinished(int row, const RowResult &result)
{
    setRow(row, result);
    if (m_groupCommit) {
        m_reached = std::max(m_reached, row);
        ++m_finished;
        // The last outcome is not left waiting through the wait for delivery reports.
        if (!m_failed && (m_finished >= m_jobRows.size() || m_sinceWrite.elapsed() >= rewriteIntervalMs()))
            writeAhead();
        return;
    }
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

corvane::CommitStep corvane::LiveSendReport::commitStep()
{
    if (!m_groupCommit || (!m_unshownTried && !m_failed))
        return {};
    if (!m_failed)
        writeAhead();
    if (!m_failed)
        return {};
    return [error = m_error + QStringLiteral(": nothing more is sent.")](QString *out) {
        if (out)
            *out = error;
        return false;
    };
}

qint64 corvane::LiveSendReport::rewriteIntervalMs() const
{
    return std::max(kMinRewriteIntervalMs, kRewriteCostFactor * m_writeMs);
}

int corvane::LiveSendReport::rowsAhead() const
{
    // As many as the job reached over the last span, stretched to one interval.
    const qint64 span = std::max(kMinPaceSpanMs, m_sinceWrite.elapsed());
    const qint64 reached = std::max(0, m_reached - m_reachedAtWrite);
    return int(std::max<qint64>(kMinRowsAhead, reached * rewriteIntervalMs() / span));
}

bool corvane::LiveSendReport::writeAhead()
{
    // The rows ahead, in the order of the file: a row partly sent keeps what it
    // says of its parts, and is shown only once its part is told.
    const int last = int(std::min<qint64>(m_jobRows.size() - 1, qint64(m_reached) + rowsAhead()));
    QList<QPair<int, int>> ahead; // (index in the list, job row)
    for (int row = m_reached + 1; row <= last; ++row) {
        const int index = m_jobRows.at(row);
        if (index >= 0 && index < m_list.size() && m_list.at(index).outcome != Outcome::PartlySent)
            ahead.append({index, row});
    }
    std::sort(ahead.begin(), ahead.end());
    QList<QPair<int, QByteArray>> shownTried;
    shownTried.reserve(ahead.size());
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto &[index, row] : std::as_const(ahead)) {
        ReportRow shown = m_list.at(index);
        shown.outcome = Outcome::NotConfirmed;
        shown.answer.clear();
        shown.time = now;
        shown.messageDigest = m_digest;
        shownTried.append({index, sendReportLine(shown)});
    }

    QElapsedTimer clock;
    clock.start();
    if (!writeText(text(shownTried), WholeFileSync::Replacing))
        return false;
    m_writeMs = clock.elapsed();
    m_dirty = !ahead.isEmpty(); // the rows ahead are not true until the job reaches them
    for (qsizetype row = 0; row < m_jobRows.size(); ++row) {
        const int index = m_jobRows.at(row);
        m_shownTried[size_t(row)] = index >= 0 && index < m_list.size() && m_list.at(index).outcome == Outcome::NotConfirmed;
    }
    for (const auto &[index, row] : std::as_const(ahead))
        m_shownTried[size_t(row)] = 1;
    m_unshownTried = false;
    m_reachedAtWrite = m_reached;
    m_sinceWrite.restart();
    return true;
}
