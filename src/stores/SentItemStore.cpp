#include "stores/SentItemStore.h"

#include "core/DataFolder.h"
#include "stores/StoreFile.h"

QString corvane::sentRecordLine(const QString &number, const QString &message, const QString &date,
                                const QString &status)
{
    const QChar bel(0x07);
    const QChar vt(0x0B);
    const QString joined = bel + number + vt + message + bel + date + vt + status;
    return escapeLineFeeds(joined) + QLatin1Char('\n');
}

bool corvane::appendSentRecord(const QString &number, const QString &message, const QString &date)
{
    const QByteArray line = sentRecordLine(number, message, date).toUtf8();
    Check_Path_And_Create_Files();
    return appendStoreLines(Sent_Item_Path, line);
}
