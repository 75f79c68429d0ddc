#include "stores/SentItemStore.h"

#include "core/DataFolder.h"
#include "core/TextHelpers.h"

namespace {

const QChar kBel(0x07);
const QChar kVt(0x0B);

QString withoutSeparators(QString field)
{
    field.replace(kBel, QLatin1Char(' '));
    field.replace(kVt, QLatin1Char(' '));
    return field;
}

} // namespace

QString corvane::sentRecordLine(const QString &number, const QString &message, const QString &date,
                                const QString &status)
{
    const QString joined = kBel + withoutSeparators(number) + kVt + withoutSeparators(message) + kBel
        + withoutSeparators(date) + kVt + withoutSeparators(status);
    return escapeLineFeeds(joined) + QLatin1Char('\n');
}

bool corvane::appendSentRecord(const QString &number, const QString &message, const QString &date,
                               QString *error)
{
    const QByteArray line = sentRecordLine(number, message, date).toUtf8();
    Check_Path_And_Create_Files();
    return appendStoreLines(Sent_Item_Path, line, error);
}

QList<corvane::SentRecord> corvane::SentItemParser::parseLine(const QString &line)
{
    QList<SentRecord> records;
    QString rest = restoreLineFeeds(line);
    while (!rest.isEmpty()) {
        qsizetype at = rest.indexOf(kVt);
        if (at >= 0) {
            m_number = rest.left(at);
            rest = rest.mid(at);
        }
        m_number = Trim_Str(m_number);
        if (m_number.startsWith(kBel))
            m_number.remove(0, 1);
        at = rest.indexOf(kBel);
        if (at >= 0) {
            m_message = rest.left(at);
            rest = rest.mid(at);
        }
        if (m_message.startsWith(kVt))
            m_message.remove(0, 1);
        if (rest.startsWith(kBel))
            rest.remove(0, 1);
        at = rest.indexOf(kVt);
        if (at >= 0) {
            m_date = rest.left(at);
            rest = rest.mid(at);
        }
        rest = Trim_Str(rest);
        if (rest.startsWith(kVt))
            rest.remove(0, 1);
        at = rest.indexOf(kBel);
        if (at >= 0) {
            m_status = rest.left(at);
            rest = rest.mid(at); // a further record on the same line
        } else {
            m_status = rest;
            rest.clear();
        }
        if (!m_number.isEmpty()) {
            const QString number = Trim_Str(m_number);
            if (!number.isEmpty())
                records.append(SentRecord{number, m_message, m_date, m_status});
            m_number.clear();
            m_message.clear();
            m_date.clear();
        }
    }
    return records;
}

corvane::SentItemsFile corvane::readSentItems(const QString &path)
{
    SentItemsFile file;
    StoreContent content;
    if (!readStoreFile(path, &content, &file.error)) {
        file.ok = false;
        return file;
    }
    file.unreadableLines = content.unreadableLines();
    SentItemParser parser;
    for (const StoreLine &line : std::as_const(content.lines)) {
        if (!line.readable || line.text.isEmpty())
            continue;
        const QList<SentRecord> records = parser.parseLine(line.text);
        if (records.isEmpty())
            continue;
        const int index = int(file.lines.size());
        file.lines.append(line.bytes);
        for (const SentRecord &record : records) {
            file.records.append(record);
            file.recordLine.append(index);
        }
    }
    return file;
}

bool corvane::removeSentLines(const QString &path, const QList<SentLineRemoval> &removals, QString *error)
{
    QList<LineChange> changes;
    changes.reserve(removals.size());
    for (const SentLineRemoval &removal : removals) {
        LineChange change{removal.line, !removal.kept.isEmpty(), QByteArray()};
        for (const SentRecord &record : removal.kept)
            change.replacement += sentRecordLine(record.Number, record.Message, record.Date).toUtf8();
        // The records that stay share the line again; its "\n" comes with it.
        change.replacement.replace('\n', QByteArray());
        changes.append(change);
    }
    Check_Path_And_Create_Files();
    return rewriteStoreFile(
        path, [&changes](const StoreContent &current) { return applyLineChanges(current, changes); }, error);
}
