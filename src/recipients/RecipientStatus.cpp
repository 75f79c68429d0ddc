#include "recipients/RecipientStatus.h"

namespace {

using namespace corvane;

QString describe(Outcome outcome, const QDateTime &time, const QString &answer, const RecipientStatus &status)
{
    const int details = outcomeDetails(outcome);
    QString text = outcomeText(outcome);
    if ((details & TimeDetail) && time.isValid())
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    if ((details & MinuteDetail) && time.isValid())
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm"));
    if (details & PartsDetail)
        text += QStringLiteral(" (%1 of %2 parts)").arg(status.partsSent).arg(status.parts);
    if ((details & AnswerDetail) && !answer.isEmpty())
        text += QStringLiteral(": ") + answer;
    return text;
}

// The delivery speaks for a sent row once reports were asked for.
Outcome shownOutcome(const RecipientStatus &status)
{
    return status.delivery != Outcome::None ? status.delivery : status.outcome;
}

} // namespace

QString corvane::statusText(const RecipientStatus &status)
{
    if (status.delivery != Outcome::None)
        return describe(status.delivery, status.deliveryTime.toLocalTime(), status.deliveryAnswer, status);
    return describe(status.outcome, status.time, status.answer, status);
}

QString corvane::statusToolTip(const RecipientStatus &status)
{
    QString tip = statusText(status);
    if (tip.isEmpty())
        return tip;
    tip += outcomeNote(shownOutcome(status));
    if (status.time.isValid())
        tip += QStringLiteral("\n") + status.time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (status.deliveryTime.isValid())
        tip += QStringLiteral("\nReported for ")
            + status.deliveryTime.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return tip;
}
