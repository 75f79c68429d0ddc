#include "recipients/RecipientStatus.h"

QString corvane::statusText(const RecipientStatus &status)
{
    using Kind = RecipientStatus::Kind;
    switch (status.kind) {
    case Kind::None:
        return QString();
    case Kind::Sent:
        return status.time.isValid() ? QStringLiteral("Sent %1").arg(status.time.toString(QStringLiteral("HH:mm:ss")))
                                     : QStringLiteral("Sent");
    case Kind::NotSent:
        return status.answer.isEmpty() ? QStringLiteral("Not sent") : QStringLiteral("Not sent: ") + status.answer;
    case Kind::NotConfirmed:
        return QStringLiteral("Not confirmed");
    case Kind::Excluded:
        return QStringLiteral("Excluded");
    case Kind::Skipped:
        return QStringLiteral("Skipped (duplicate)");
    case Kind::NotAttempted:
        return QStringLiteral("Not attempted");
    }
    return QString();
}

QString corvane::statusToolTip(const RecipientStatus &status)
{
    QString tip = statusText(status);
    if (status.kind == RecipientStatus::Kind::NotConfirmed)
        tip += QStringLiteral(": handed to the phone, but no answer came. It may have been sent.");
    if (!tip.isEmpty() && status.time.isValid())
        tip += QStringLiteral("\n") + status.time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return tip;
}
