// The job's pure rules, apart from the job so that they build and test
// without the modem.

#include "sending/SendJob.h"
#include "sending/SendTexts.h"

using namespace corvane::sendtext;

bool corvane::SendJob::Blank_Msg_Chk(const QList<RecipientEntry> &rows, const QString &composerText)
{
    for (const RecipientEntry &row : rows) {
        if (row.Message.size() != 0)
            return false;
    }
    return composerText.isEmpty();
}

QString corvane::SendJob::completionText(const QList<RefusedRow> &notSent)
{
    QString text = kCompleted;
    if (notSent.isEmpty())
        return text;
    const int count = int(notSent.size());
    text += count == 1 ? QStringLiteral("\n\n1 message was not sent:")
                       : QStringLiteral("\n\n%1 messages were not sent:").arg(count);
    for (int i = 0; i < count && i < kListedRefusals; ++i)
        text += QLatin1Char('\n') + notSent.at(i).number + QStringLiteral(": ") + notSent.at(i).answer;
    if (count > kListedRefusals)
        text += QStringLiteral("\n... and %1 more.").arg(count - kListedRefusals);
    return text;
}

QString corvane::SendJob::lineFailureText(const RowResult &row)
{
    if (row.outcome == Outcome::PartlySent) {
        return kConnectionError
            + QStringLiteral("\n\nThe message to %1 was cut off: %2 of its %3 parts were sent, the rest never reached "
                             "the phone. Sending it again sends only the missing parts.")
                  .arg(row.number)
                  .arg(row.partsSent)
                  .arg(row.parts);
    }
    if (row.outcome != Outcome::NotConfirmed)
        return kConnectionError;
    QString text = kConnectionError
        + QStringLiteral("\n\nThe message to %1 was handed to the phone, but not confirmed: it may have been sent.")
              .arg(row.number);
    if (row.parts > 1)
        text += QStringLiteral("\n%1 of its %2 parts were handed to the phone.").arg(row.partsSent).arg(row.parts);
    return text;
}
