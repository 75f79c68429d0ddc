#include "virtualphone/ReportSchedule.h"

#include <algorithm>

namespace corvane {

ReportSchedule::ReportSchedule(const VirtualPhoneProfile &profile)
    : m_profile(profile)
{
}

void ReportSchedule::messageTaken(const ReceivedMessage &message, int reference, qint64 nowMs)
{
    if (!message.reportRequested || !m_profile.sendsReports)
        return;
    DueReport report;
    report.dueMs = nowMs + m_profile.reportAfterMs;
    report.reference = reference;
    report.recipient = message.destination;
    report.serviceCentre = message.serviceCentre;
    report.submitted = QDateTime::currentDateTimeUtc();
    report.status = m_profile.reportStatusFor.value(message.destination, m_profile.reportStatus);
    // After the last one due no later: reports due together keep the messages' order.
    const auto at = std::upper_bound(m_reports.begin(), m_reports.end(), report.dueMs,
                                     [](qint64 due, const DueReport &queued) { return due < queued.dueMs; });
    m_reports.insert(at, report);
}

std::optional<qint64> ReportSchedule::nextDueMs() const
{
    if (m_reports.isEmpty())
        return std::nullopt;
    return m_reports.first().dueMs;
}

std::optional<DueReport> ReportSchedule::takeDue(qint64 nowMs)
{
    if (m_reports.isEmpty() || m_reports.first().dueMs > nowMs)
        return std::nullopt;
    return m_reports.takeFirst();
}

} // namespace corvane
