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
