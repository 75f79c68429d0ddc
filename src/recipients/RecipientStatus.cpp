#include "recipients/RecipientStatus.h"

QString corvane::statusText(const RecipientStatus &status)
{
    const int details = outcomeDetails(status.outcome);
    QString text = outcomeText(status.outcome);
    if ((details & TimeDetail) && status.time.isValid())
        text += QLatin1Char(' ') + status.time.toString(QStringLiteral("HH:mm:ss"));
    if (details & PartsDetail)
        text += QStringLiteral(" (%1 of %2 parts)").arg(status.partsSent).arg(status.parts);
    if ((details & AnswerDetail) && !status.answer.isEmpty())
        text += QStringLiteral(": ") + status.answer;
    return text;
}

QString corvane::statusToolTip(const RecipientStatus &status)
{
    QString tip = statusText(status);
    if (tip.isEmpty())
        return tip;
    tip += outcomeNote(status.outcome);
    if (status.time.isValid())
        tip += QStringLiteral("\n") + status.time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return tip;
}
