#include "stores/TemplateStore.h"

#include "core/DataFolder.h"
#include "core/TextHelpers.h"
#include "recipients/MessageLength.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <sys/stat.h>

namespace {

// What tells one state of the file from another without reading it.
struct FileStamp
{
    QString path;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;

    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    FileStamp stamp;
    stamp.path = path;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

// The templates of the file, as the send job compares them.
class TemplateIndex
{
public:
    bool contains(const QString &text)
    {
        QMutexLocker locker(&m_mutex);
        refresh();
        return m_texts.contains(text);
    }

    // After an append of text made while holding the store lock.
    void appended(const QString &text)
    {
        QMutexLocker locker(&m_mutex);
        m_texts.insert(text);
        m_stamp = stampOf(Templates_Path);
    }

private:
    void refresh()
    {
        const FileStamp now = stampOf(Templates_Path);
        if (now == m_stamp && m_valid)
            return;
        m_texts.clear();
        corvane::StoreContent content;
        // Lines that are not UTF-8 are left out; the others still count.
        if (corvane::readStoreFile(Templates_Path, &content)) {
            for (const corvane::StoreLine &line : std::as_const(content.lines)) {
                if (line.readable && !line.text.isEmpty())
                    m_texts.insert(corvane::restoreLineFeeds(line.text));
            }
        }
        m_stamp = now;
        m_valid = true;
    }

    QMutex m_mutex;
    FileStamp m_stamp;
    bool m_valid = false;
    QSet<QString> m_texts;
};

TemplateIndex &templateIndex()
{
    static TemplateIndex index;
    return index;
}

QByteArray storedLine(const QString &message)
{
    QByteArray line = corvane::templateLine(message).toUtf8();
    line.chop(1);
    return line;
}

} // namespace

bool Check_Duplicate_Template(const QString &text)
{
    if (text.isEmpty())
        return false;
    return templateIndex().contains(text);
}

QString corvane::templateLine(const QString &message)
{
    return escapeLineFeeds(message) + QLatin1Char('\n');
}

bool corvane::appendTemplateIfNew(const QString &message, QString *error)
{
    const QString text = cutToMessageLimit(message);
    if (Trim_Str(text).isEmpty())
        return false;
    Check_Path_And_Create_Files();
    // The test and the append are one step for every writer of the store.
    StoreLock lock;
    if (!lock.isLocked()) {
        if (error)
            *error = QFileInfo(Templates_Path).fileName() + QStringLiteral(": ") + lock.error();
        return false;
    }
    if (Check_Duplicate_Template(text))
        return false;
    if (!appendStoreLines(Templates_Path, templateLine(text).toUtf8(), error))
        return false;
    templateIndex().appended(text);
    return true;
}

corvane::TemplatesFile corvane::readTemplates(const QString &path)
{
    TemplatesFile file;
    StoreContent content;
    if (!readStoreFile(path, &content, &file.error)) {
        file.ok = false;
        return file;
    }
    file.unreadableLines = content.unreadableLines();
    QHash<QString, qsizetype> firstWithMessage;
    for (const StoreLine &line : std::as_const(content.lines)) {
        if (!line.readable)
            continue;
        const QString text = restoreLineFeeds(line.text);
        if (text.isEmpty())
            continue;
        // The untrimmed text against the trimmed templates, as the window compares.
        const auto same = firstWithMessage.constFind(text);
        if (same != firstWithMessage.constEnd()) {
            file.records[*same].lines.append(line.bytes);
            continue;
        }
        const QString trimmed = cutToMessageLimit(Trim_Str(text));
        if (trimmed.isEmpty())
            continue;
        if (!firstWithMessage.contains(trimmed))
            firstWithMessage.insert(trimmed, file.records.size());
        file.records.append(TemplateRecord{trimmed, trimmed, {line.bytes}});
    }
    return file;
}

bool corvane::writeTemplateChanges(const QString &path, const QList<TemplateRecord> &removed,
                                   const QList<TemplateRecord> &current, QString *error)
{
    QList<LineChange> changes;
    QList<qsizetype> editOf; // for each change, the edited record whose new line it writes (or -1)
    for (const TemplateRecord &record : removed) {
        for (const QByteArray &line : record.lines) {
            changes.append(LineChange{line, false, QByteArray()});
            editOf.append(-1);
        }
    }
    for (qsizetype i = 0; i < current.size(); ++i) {
        const TemplateRecord &record = current.at(i);
        if (record.lines.isEmpty() || !record.changed())
            continue;
        for (qsizetype j = 0; j < record.lines.size(); ++j) {
            changes.append(LineChange{record.lines.at(j), j == 0, j == 0 ? storedLine(record.Message) : QByteArray()});
            editOf.append(j == 0 ? i : -1);
        }
    }
    Check_Path_And_Create_Files();
    return rewriteStoreFile(
        path,
        [&](const StoreContent &now) {
            QList<bool> matched;
            QByteArray scratch = applyLineChanges(now, changes, QByteArray(), &matched);
            // Edits whose line is gone meanwhile, and new templates, go at the end.
            QByteArray appended;
            for (qsizetype c = 0; c < changes.size(); ++c) {
                if (editOf.at(c) >= 0 && !matched.at(c))
                    appended += templateLine(current.at(editOf.at(c)).Message).toUtf8();
            }
            for (const TemplateRecord &record : current) {
                if (record.lines.isEmpty())
                    appended += templateLine(record.Message).toUtf8();
            }
            if (appended.isEmpty())
                return scratch;
            return applyLineChanges(now, changes, appended);
        },
        error);
}
