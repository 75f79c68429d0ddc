#include "sending/JobJournal.h"

#include "core/DataFolder.h"
#include "core/DeveloperLog.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray kMagic = QByteArrayLiteral("corvane-journal\t1\n");
const QString kSuffix = QStringLiteral(".journal");

// Text fields keep to one field of one line.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QString unescaped(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const char next = field.at(++i);
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return QString::fromUtf8(out);
}

// Logs a write or sync that failed and words it for the job, which sends nothing more.
void writeFailed(const QString &path, const char *what, int error, QString *text)
{
    const QString why = QString::fromLocal8Bit(std::strerror(error));
    Show_NSLog_Message(corvane::logFiles(), QtWarningMsg, QStringLiteral("%1: %2: %3").arg(path, QLatin1String(what), why));
    if (text)
        *text = QStringLiteral("The job journal %1 cannot be written (%2): nothing more is sent.").arg(path, why);
}

QByteArray timeText(const QDateTime &time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate).toLatin1();
}

QByteArray line(std::initializer_list<QByteArray> fields)
{
    QByteArray text;
    for (const QByteArray &field : fields) {
        if (!text.isEmpty())
            text += '\t';
        text += field;
    }
    return text + '\n';
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

QByteArray flag(const char *name, bool on)
{
    return QByteArray(name) + (on ? "=1" : "=0");
}

QByteArray answerWord(corvane::SubmitOutcome outcome)
{
    switch (outcome) {
    case corvane::SubmitOutcome::Sent: return "sent";
    case corvane::SubmitOutcome::Rejected: return "refused";
    case corvane::SubmitOutcome::LineFailure: return "lost";
    case corvane::SubmitOutcome::Unconfirmed: return "unconfirmed";
    }
    return "lost";
}

// Record numbers (from 1) as runs: "1-500,502,504-900".
QByteArray runsText(const QList<int> &rows)
{
    QByteArray text;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype end = i;
        while (end + 1 < rows.size() && rows.at(end + 1) == rows.at(end) + 1)
            ++end;
        if (!text.isEmpty())
            text += ',';
        text += QByteArray::number(rows.at(i) + 1);
        if (end > i)
            text += '-' + QByteArray::number(rows.at(end) + 1);
        i = end + 1;
    }
    return text;
}

QList<int> runsOf(const QByteArray &text)
{
    QList<int> rows;
    for (const QByteArray &run : text.split(',')) {
        const qsizetype dash = run.indexOf('-');
        const int first = run.left(dash < 0 ? run.size() : dash).toInt() - 1;
        const int last = dash < 0 ? first : run.mid(dash + 1).toInt() - 1;
        if (first < 0 || last < first)
            return {};
        for (int r = first; r <= last; ++r)
            rows.append(r);
    }
    return rows;
}

bool appendSynced(const QString &path, const QByteArray &text)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    const off_t start = ::lseek(fd, 0, SEEK_END);
    bool ok = corvane::writeAllBytes(fd, text.constData(), text.size());
    if (!ok && start >= 0 && ::ftruncate(fd, start) != 0)
        Show_NSLog_Message(corvane::logFiles(), QtWarningMsg, path + QStringLiteral(": cannot cut back a cut-off line"));
    ok = ok && ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

// The status a row has after the part lines so far: the confirmed parts are
// always the first ones, since a message stops at its first failed part.
corvane::RecipientStatus afterAnswer(corvane::RecipientStatus status, const QList<QByteArray> &f)
{
    using corvane::Outcome;
    const int part = f.value(2).toInt();
    status.parts = f.value(3).toInt();
    const QByteArray word = f.value(4);
    status.answer = unescaped(f.value(6));
    if (word == "sent") {
        status.partsSent = part;
        status.outcome = part >= status.parts ? Outcome::Sent : Outcome::PartlySent;
        status.answer.clear();
    } else if (word == "unconfirmed") {
        status.partsSent = part;
        status.outcome = Outcome::NotConfirmed;
    } else {
        status.partsSent = part - 1;
        status.outcome = status.partsSent > 0 ? Outcome::PartlySent : Outcome::NotSent;
    }
    return status;
}

// A language number as the journal writes it; one this build lacks is kept as written.
QByteArray tablesField(const corvane::MessageCut &cut)
{
    return cut.unknownTables.isEmpty() ? QByteArray::number(int(cut.languageTables)) : cut.unknownTables.toLatin1();
}

void readTables(const QByteArray &field, corvane::MessageCut *cut)
{
    bool ok = false;
    const std::optional<corvane::gsm::NationalLanguage> language = corvane::gsm::languageWithIdentifier(field.toInt(&ok));
    cut->languageTables = ok && language ? *language : corvane::gsm::NationalLanguage::None;
    cut->unknownTables = ok && language ? QString() : QString::fromLatin1(field);
}

} // namespace

QString corvane::journalFolderPath()
{
    return Corvane_Data_Folder_Path.isEmpty() ? QString() : Corvane_Data_Folder_Path + QStringLiteral("/Journals");
}

corvane::JobJournal::JobJournal(const QString &origin, const QString &folder) : m_origin(origin), m_folder(folder)
{
}

corvane::JobJournal::~JobJournal()
{
    close();
}

void corvane::JobJournal::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool corvane::JobJournal::append(const QByteArray &lines, bool sync, QString *error)
{
    const auto failed = [&](const char *what) {
        m_failed = true;
        writeFailed(m_path, what, errno, error);
        return false;
    };
    if (m_fd < 0 || m_failed || m_syncFailed->load()) {
        if (error)
            *error = QStringLiteral("The job journal %1 cannot be written: nothing more is sent.").arg(m_path);
        return false;
    }
    const off_t start = ::lseek(m_fd, 0, SEEK_END);
    if (!writeAllBytes(m_fd, lines.constData(), lines.size())) {
        // A line cut short would read as another line: cut back to where it began.
        const int writeError = errno;
        if (start >= 0 && ::ftruncate(m_fd, start) != 0)
            Show_NSLog_Message(logFiles(), QtWarningMsg, m_path + QStringLiteral(": cannot cut back a cut-off line"));
        errno = writeError;
        return failed("write");
    }
    if (sync && ::fdatasync(m_fd) != 0)
        return failed("sync");
    return true;
}

bool corvane::JobJournal::jobStarting(const JobStart &start, QString *error)
{
    close();
    m_failed = false;
    // A step of the last job may still hold the old flag.
    m_syncFailed = std::make_shared<std::atomic<bool>>(false);
    // Folders user-only, as the data folder's own.
    if (m_folder.isEmpty() || !createResourceFolder(m_folder)) {
        *error = QStringLiteral("The job journal cannot be made in %1.").arg(m_folder);
        return false;
    }
    const QString stem = start.time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 0; attempt < 20 && m_fd < 0; ++attempt) {
        m_path = QStringLiteral("%1/%2-%3%4")
                     .arg(m_folder, stem)
                     .arg(QRandomGenerator::global()->bounded(1u << 30), 8, 16, QLatin1Char('0'))
                     .arg(kSuffix);
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        *error = QStringLiteral("The job journal %1 cannot be made: %2.")
                     .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const SendOptions &opt = start.options;
    QByteArray text = kMagic;
    text += line({"job", timeText(start.time), escaped(m_origin), number(int(start.rows.size())),
                  start.mode == 2 ? "text" : start.mode == kGatewayCutMode ? "gateway" : "pdu", flag("unicode", opt.unicode), flag("flash", opt.flash),
                  flag("skip-duplicates", opt.skipDuplicates), flag("exclusion", opt.exclusion),
                  "tables=" + number(int(opt.languageTables)), flag("delivery-reports", opt.deliveryReports)});
    if (!m_reportPath.isEmpty())
        text += line({"report", escaped(m_reportPath), runsText(m_reportRows)});
    for (qsizetype i = 0; i < start.rows.size(); ++i) {
        const RecipientEntry &row = start.rows.at(i);
        const RecipientStatus prior = start.prior.value(i);
        if (prior.outcome == Outcome::PartlySent) {
            text += line({"row", number(int(i) + 1), escaped(row.Number), escaped(row.Message),
                          outcomeName(prior.outcome).toLatin1(), number(prior.partsSent), number(prior.parts),
                          number(prior.cut.reference), prior.cut.unicode ? "1" : "0", number(prior.cut.mode),
                          tablesField(prior.cut)});
        } else {
            text += line({"row", number(int(i) + 1), escaped(row.Number), escaped(row.Message)});
        }
    }
    return append(text, true, error);
}

bool corvane::JobJournal::partSubmitting(int row, const SubmissionPart &part, QString *error)
{
    return append(line({"submitting", number(row + 1), number(part.part), number(part.parts), number(part.reference),
                        number(part.unicode ? 1 : 0)}),
                  !m_groupCommit, error);
}

corvane::CommitStep corvane::JobJournal::commitStep()
{
    const auto refused = [](const QString &error) {
        return [error](QString *out) {
            if (out)
                *out = error;
            return false;
        };
    };
    QString error;
    // A journal that failed before (or none) commits nothing.
    if (!append(QByteArray(), false, &error))
        return refused(error);
    // A copy of the descriptor: the journal may close its own at the job's end.
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        m_failed = true;
        writeFailed(m_path, "sync", errno, &error);
        return refused(error);
    }
    const std::shared_ptr<const int> descriptor(new int(fd), [](const int *owned) {
        ::close(*owned);
        delete owned;
    });
    return [descriptor, failed = m_syncFailed, path = m_path](QString *out) {
        // Every line written before the step was handed out reaches the disk, or no part goes.
        if (::fdatasync(*descriptor) == 0)
            return true;
        failed->store(true);
        writeFailed(path, "sync", errno, out);
        return false;
    };
}

void corvane::JobJournal::partAnswered(int row, const SubmissionPart &part, const PartAnswer &answer)
{
    // A failure here is caught by the next part's intent, which it withholds.
    append(line({"answer", number(row + 1), number(part.part), number(part.parts), answerWord(answer.outcome),
                 number(answer.messageReference), escaped(answer.answer)}),
           !m_groupCommit, nullptr);
}

void corvane::JobJournal::rowFinished(int row, const RowResult &result)
{
    append(line({"outcome", number(row + 1), outcomeName(result.outcome).toLatin1(), number(result.partsSent),
                 number(result.parts), number(result.cut.reference), timeText(result.time), escaped(result.answer)}),
           false, nullptr);
}

void corvane::JobJournal::rowDelivery(int row, const RowResult &result)
{
    append(line({"delivery", number(row + 1), outcomeName(result.delivery).toLatin1(), timeText(result.deliveryTime),
                 escaped(result.deliveryAnswer)}),
           false, nullptr);
}

void corvane::JobJournal::setReport(const QString &path, const QList<int> &reportRows)
{
    m_reportPath = path;
    m_reportRows = reportRows;
}

void corvane::JobJournal::partReported(const PartReport &report)
{
    append(line({"reported", number(report.row + 1), number(report.part), number(report.status),
                 timeText(report.discharged)}),
           false, nullptr);
}

void corvane::JobJournal::jobEnded(JobEnd end)
{
    const QByteArray word = end == JobEnd::Completed ? "completed" : end == JobEnd::Stopped ? "stopped" : "failed";
    append(line({"end", timeText(QDateTime::currentDateTime()), word}), true, nullptr);
    close();
}

bool corvane::readJournal(const QString &path, JournalState *state)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (!content.startsWith(kMagic))
        return false;
    *state = JournalState();
    state->path = path;
    state->lastWritten = QFileInfo(file).lastModified();
    bool unicode = false;
    bool skipDuplicates = false;
    int mode = 1;
    MessageCut jobCut; // the tables the job offered
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const QList<QByteArray> f = lines.at(l).split('\t');
        const QByteArray &kind = f.first();
        // An unfinished last line (a cut-off write) tells nothing.
        if (l == lines.size() - 1)
            break;
        if (kind == "job") {
            state->started = QDateTime::fromString(QString::fromLatin1(f.value(1)), Qt::ISODate);
            state->origin = unescaped(f.value(2));
            mode = f.value(4) == "text" ? 2 : f.value(4) == "gateway" ? kGatewayCutMode : 1;
            unicode = f.contains("unicode=1");
            skipDuplicates = f.contains("skip-duplicates=1");
            state->deliveryReports = f.contains("delivery-reports=1");
            for (const QByteArray &field : f) {
                if (field.startsWith("tables="))
                    readTables(field.mid(7), &jobCut);
            }
            continue;
        }
        if (kind == "end") {
            state->finished = true;
            continue;
        }
        if (kind == "report") {
            state->reportPath = unescaped(f.value(1));
            state->reportRows = runsOf(f.value(2));
            continue;
        }
        const int row = f.value(1).toInt() - 1;
        if (kind == "row") {
            if (row != state->rows.size())
                return false;
            state->rows.append(RecipientEntry{unescaped(f.value(2)), unescaped(f.value(3))});
            RecipientStatus status;
            status.outcome = Outcome::NotAttempted;
            status.duplicatesSkipped = skipDuplicates;
            status.cut = MessageCut{mode, unicode, -1, jobCut.languageTables, jobCut.unknownTables};
            if (f.size() >= 10 && outcomeFromName(QString::fromLatin1(f.at(4)), &status.outcome)) {
                status.partsSent = f.at(5).toInt();
                status.parts = f.at(6).toInt();
                status.cut = MessageCut{f.at(9).toInt(), f.at(8) == "1", f.at(7).toInt()};
                // A journal from before the tables were kept wrote none: the default.
                readTables(f.value(10, "0"), &status.cut);
            }
            state->statuses.append(status);
            state->parts.append(QList<JournalPart>());
            continue;
        }
        if (row < 0 || row >= state->statuses.size())
            continue;
        RecipientStatus &status = state->statuses[row];
        state->lastRowReached = qMax(state->lastRowReached, row + 1);
        if (kind == "submitting") {
            status.outcome = Outcome::NotConfirmed;
            status.partsSent = f.value(2).toInt();
            status.parts = f.value(3).toInt();
            status.cut.reference = f.value(4).toInt();
            // The parts' own coding; a journal without it keeps the job's.
            if (f.size() > 5)
                status.cut.unicode = f.value(5) == "1";
            status.time = state->lastWritten;
        } else if (kind == "answer") {
            status = afterAnswer(status, f);
            const int part = f.value(2).toInt();
            if (f.value(4) == "sent" && part >= 1 && part <= status.parts) {
                QList<JournalPart> &parts = state->parts[row];
                if (parts.size() < part)
                    parts.resize(part);
                parts[part - 1].messageReference = f.value(5).toInt();
            }
        } else if (kind == "reported") {
            const int part = f.value(2).toInt();
            QList<JournalPart> &parts = state->parts[row];
            if (part >= 1 && part <= parts.size()) {
                parts[part - 1].reported = true;
                parts[part - 1].status = f.value(3).toInt();
                parts[part - 1].discharged = QDateTime::fromString(QString::fromLatin1(f.value(4)), Qt::ISODate);
            }
        } else if (kind == "outcome") {
            outcomeFromName(QString::fromLatin1(f.value(2)), &status.outcome);
            status.partsSent = f.value(3).toInt();
            status.parts = f.value(4).toInt();
            status.cut.reference = f.value(5).toInt();
            status.time = QDateTime::fromString(QString::fromLatin1(f.value(6)), Qt::ISODate);
            status.answer = unescaped(f.value(7));
        } else if (kind == "delivery") {
            outcomeFromName(QString::fromLatin1(f.value(2)), &status.delivery);
            status.deliveryTime = QDateTime::fromString(QString::fromLatin1(f.value(3)), Qt::ISODate);
            status.deliveryAnswer = unescaped(f.value(4));
        }
    }
    return !state->origin.isEmpty();
}

bool corvane::findInterruptedJournal(const QString &origin, JournalState *state, const QString &folder, int keepDays)
{
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-keepDays);
    bool found = false;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo &info : files) {
        JournalState candidate;
        const bool read = readJournal(info.filePath(), &candidate);
        if (read && !candidate.finished) {
            if (!found && candidate.origin == origin) {
                *state = candidate;
                found = true;
            }
            continue;
        }
        if (info.lastModified() < oldest)
            QFile::remove(info.filePath());
    }
    return found;
}

QString corvane::restoreQuestion(const JournalState &state)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("The last send stopped at row %1 of %2 (%3). Restore the list with each row's outcome?")
        .arg(english.toString(state.lastRowReached), english.toString(qsizetype(state.rows.size())),
             state.lastWritten.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

bool corvane::appendLateDeliveries(const QString &path, const QList<PartReport> &parts,
                                   const QList<QPair<int, RowDelivery>> &rows)
{
    QByteArray text;
    for (const PartReport &part : parts)
        text += line({"reported", number(part.row + 1), number(part.part), number(part.status),
                      timeText(part.discharged)});
    for (const auto &[row, delivery] : rows)
        text += line({"delivery", number(row + 1), outcomeName(delivery.delivery).toLatin1(), timeText(delivery.time),
                      escaped(delivery.answer)});
    return text.isEmpty() || appendSynced(path, text);
}

bool corvane::closeInterruptedJournal(const QString &path)
{
    return appendSynced(path, line({"end", timeText(QDateTime::currentDateTime()), "interrupted"}));
}
