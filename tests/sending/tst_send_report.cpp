#include "sending/LiveSendReport.h"
#include "sending/SendReport.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>


using corvane::Outcome;
using corvane::ReportRow;
using corvane::RowResult;

class SendReportTest : public QObject
{
    Q_OBJECT

private slots:
    void writtenAsCsv();
    void readBack();
    void fullDiskKeepsTheOldReport();
    void liveReportTellsTheRowInFlight();
    void liveReportUnderGroupCommit();
    void liveReportUnderGroupCommitOnAFullDisk();
    void refusesWhatIsNoReport_data();
    void refusesWhatIsNoReport();
};

namespace {

ReportRow row(const QString &number, Outcome outcome, const QString &answer = {}, const QDateTime &time = {})
{
    ReportRow r;
    r.number = number;
    r.outcome = outcome;
    r.answer = answer;
    r.time = time;
    return r;
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

void SendReportTest::writtenAsCsv()
{
    const QDate day(2026, 12, 18);
    QList<ReportRow> rows{
        row("111", Outcome::Sent, {}, QDateTime(day, QTime(14, 3, 9), Qt::OffsetFromUTC, 3600)),
        row("222", Outcome::NotSent, "+CMS ERROR: 500, \"busy\"",
            QDateTime(day, QTime(9, 0), Qt::OffsetFromUTC, -(5 * 3600 + 1800))),
        row("333", Outcome::NotConfirmed, {}, QDateTime(day, QTime(0, 0), Qt::UTC)),
        row("444", Outcome::Excluded, {}, QDateTime(day, QTime(0, 0), Qt::UTC)),
        row("111", Outcome::Skipped, "line\nbreak", QDateTime(day, QTime(0, 0), Qt::UTC)),
        row("555", Outcome::NotAttempted),
        row("666", Outcome::PartlySent, "+CMS ERROR: 38", QDateTime(day, QTime(0, 0), Qt::UTC)),
        row("777", Outcome::Sent, {}, QDateTime(day, QTime(0, 0), Qt::UTC)),
        row("888", Outcome::Sent, {}, QDateTime(day, QTime(0, 0), Qt::UTC)),
        row("999", Outcome::Sent, {}, QDateTime(day, QTime(0, 0), Qt::UTC)),
    };
    rows[7].delivery = Outcome::Delivered;
    rows[7].deliveryTime = QDateTime(day, QTime(14, 33, 5), Qt::OffsetFromUTC, 3600);
    rows[8].delivery = Outcome::NotDelivered;
    rows[8].deliveryTime = QDateTime(day, QTime(16, 0), Qt::OffsetFromUTC, 3600);
    rows[8].deliveryAnswer = QStringLiteral("validity period expired (0x46)");
    rows[9].delivery = Outcome::AwaitingReport;
    rows[0].messageDigest = corvane::messageDigest(QStringLiteral("Hi"));
    rows[0].cut = corvane::MessageCut{1, false, -1};
    rows[0].partsSent = 1;
    for (ReportRow &r : rows)
        r.duplicatesSkipped = true;
    rows[6].parts = 3;
    rows[6].partsSent = 1;
    rows[6].cut = corvane::MessageCut{1, true, 513};
    // The first four columns as they always were; how the message was cut
    // after them; what the delivery reports said at the end.
    QCOMPARE(corvane::sendReportText(rows),
             QByteArray("number,outcome,answer,time,parts,parts-sent,reference,coding,skip-duplicates,message-sha256,"
                        "delivery,delivery_time,delivery_answer\r\n"
                        "111,sent,,2026-12-18T14:03:09+01:00,1,1,,pdu,yes,"
                        "3639efcd08abb273b1619e82e78c29a7df02c1051b1820e99fc395dcaa3326b8,,,\r\n"
                        "222,not-sent,\"+CMS ERROR: 500, \"\"busy\"\"\",2026-12-18T09:00:00-05:30,1,0,,,yes,,,,\r\n"
                        "333,not-confirmed,,2026-12-18T00:00:00+00:00,1,0,,,yes,,,,\r\n"
                        "444,excluded,,2026-12-18T00:00:00+00:00,,,,,yes,,,,\r\n"
                        "111,skipped,\"line\nbreak\",2026-12-18T00:00:00+00:00,,,,,yes,,,,\r\n"
                        "555,not-attempted,,,,,,,yes,,,,\r\n"
                        "666,partly-sent,+CMS ERROR: 38,2026-12-18T00:00:00+00:00,3,1,513,pdu-ucs2,yes,,,,\r\n"
                        "777,sent,,2026-12-18T00:00:00+00:00,1,0,,,yes,,delivered,2026-12-18T14:33:05+01:00,\r\n"
                        "888,sent,,2026-12-18T00:00:00+00:00,1,0,,,yes,,not-delivered,2026-12-18T16:00:00+01:00,"
                        "validity period expired (0x46)\r\n"
                        "999,sent,,2026-12-18T00:00:00+00:00,1,0,,,yes,,waiting,,\r\n"));

    // A local time carries its own offset, whatever the zone.
    const QByteArray local = corvane::sendReportText({row("1", Outcome::Sent, {}, QDateTime::currentDateTime())});
    QVERIFY2(QRegularExpression(R"(,\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d,1,0,,,no,,,,\r\n$)").match(QString::fromUtf8(local)).hasMatch(),
             local.constData());
}

void SendReportTest::readBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    QList<ReportRow> rows{
        row("111", Outcome::Sent, {}, QDateTime::currentDateTime()),
        row("222", Outcome::NotSent, "+CMS ERROR: 500, \"busy\"\r\nagain"),
        row("555", Outcome::NotAttempted),
        row("666", Outcome::PartlySent, "+CMS ERROR: 38"),
    };
    rows[3].parts = 4;
    rows[3].partsSent = 2;
    rows[3].cut = corvane::MessageCut{1, false, 12, corvane::gsm::NationalLanguage::Turkish}; // "pdu-turkish"
    rows[3].duplicatesSkipped = true;
    rows[3].messageDigest = corvane::messageDigest(QStringLiteral("long"));
    // Tables another build wrote stay named, so the row is never cut otherwise.
    rows << row("777", Outcome::PartlySent, "+CMS ERROR: 38");
    rows[4].parts = 3;
    rows[4].partsSent = 1;
    rows[4].cut = corvane::MessageCut{1, false, 9, corvane::gsm::NationalLanguage::None, QStringLiteral("hindi")};
    rows[0].delivery = Outcome::NotDelivered;
    rows[0].deliveryTime = QDateTime(QDate(2026, 12, 18), QTime(16, 0), Qt::OffsetFromUTC, 3600);
    rows[0].deliveryAnswer = QStringLiteral("the recipient is busy (0x61), \"again\"");
    QString error;
    QVERIFY(corvane::writeSendReport(path, rows, &error));
    const QList<corvane::ReportRow> read = corvane::readSendReport(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(read.size(), 5);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(read.at(i).number, rows.at(i).number);
        QCOMPARE(read.at(i).outcome, rows.at(i).outcome);
        QCOMPARE(read.at(i).answer, rows.at(i).answer);
    }
    QCOMPARE(read.at(0).time.toSecsSinceEpoch(), rows.at(0).time.toSecsSinceEpoch());
    QCOMPARE(read.at(0).delivery, Outcome::NotDelivered);
    QCOMPARE(read.at(0).deliveryTime, rows.at(0).deliveryTime);
    QCOMPARE(read.at(0).deliveryAnswer, rows.at(0).deliveryAnswer);
    QCOMPARE(read.at(1).delivery, Outcome::None);
    // What completing a partly sent row needs comes back whole.
    QVERIFY(corvane::RecipientStatus(read.at(3)) == corvane::RecipientStatus(rows.at(3)));
    QCOMPARE(read.at(4).cut, rows.at(4).cut);
    QVERIFY(corvane::sendReportLine(read.at(4)).contains(",1,9,pdu-hindi,"));
    QCOMPARE(read.at(3).messageDigest, rows.at(3).messageDigest);

    // Written by hand or by a spreadsheet: LF line ends, a byte-order mark, no final line end.
    const QString edited = writeFile(dir, "\xEF\xBB\xBFnumber,outcome,answer,time\n\"0044 1\",not-sent,,\n2,sent,,");
    const QList<corvane::ReportRow> hand = corvane::readSendReport(edited, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(hand.size(), 2);
    QCOMPARE(hand.at(0).number, QStringLiteral("0044 1"));
    QCOMPARE(hand.at(1).outcome, Outcome::Sent);

    QVERIFY(!corvane::writeSendReport(dir.filePath("no/such/folder/report.csv"), rows, &error));
    QVERIFY(error.contains(QLatin1String("no/such/folder")));
}

// A report that cannot be written whole keeps the one before, and says so.
void SendReportTest::fullDiskKeepsTheOldReport()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, "number,outcome,answer,time\n111,sent,,\n");
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QList<ReportRow> rows;
    for (int i = 0; i < 100; ++i)
        rows << row(QString::number(5550000 + i), Outcome::NotAttempted);
    QString error;
    corvane::LiveSendReport live(path, rows, {0}, QStringLiteral("Hi"));
    {
        const FileSizeLimit full(1024);
        QVERIFY(!corvane::writeSendReport(path, rows, &error));
        QVERIFY(!live.write());
    }
    QVERIFY2(error.startsWith(QLatin1String("Cannot write the report ") + path), qPrintable(error));
    QVERIFY(live.error().startsWith(QLatin1String("Cannot write the report ") + path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.csv"});
}

// Before a part goes, its row is on disk as not confirmed; between the
// parts of a long message, as partly sent; after the answer, its outcome.
void SendReportTest::liveReportTellsTheRowInFlight()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    QList<ReportRow> list{row("111", Outcome::Sent), row("222", Outcome::NotSent), row("333", Outcome::NotAttempted)};
    corvane::LiveSendReport live(path, list, {1, 2}, QStringLiteral("Hi"));
    QString error;
    corvane::JobStart start;
    start.mode = 1;
    QVERIFY(live.jobStarting(start, &error));
    const auto outcomes = [&] {
        QList<Outcome> read;
        for (const ReportRow &r : corvane::readSendReport(path, &error))
            read << r.outcome;
        return read;
    };
    QCOMPARE(outcomes(), (QList<Outcome>{Outcome::Sent, Outcome::NotSent, Outcome::NotAttempted}));
    const corvane::SubmissionPart first{1, 2, 77, false};
    QVERIFY(live.partSubmitting(0, first, &error));
    QCOMPARE(outcomes(), (QList<Outcome>{Outcome::Sent, Outcome::NotConfirmed, Outcome::NotAttempted}));
    live.partAnswered(0, first, {corvane::SubmitOutcome::Sent, {}, 5});
    QCOMPARE(outcomes(), (QList<Outcome>{Outcome::Sent, Outcome::PartlySent, Outcome::NotAttempted}));
    const ReportRow between = corvane::readSendReport(path, &error).at(1);
    QCOMPARE(between.partsSent, 1);
    QCOMPARE(between.cut, (corvane::MessageCut{1, false, 77}));
    QCOMPARE(between.messageDigest, corvane::messageDigest(QStringLiteral("Hi")));
    RowResult done;
    done.number = "222";
    done.outcome = Outcome::Sent;
    done.parts = done.partsSent = 2;
    live.rowFinished(0, done);
    QCOMPARE(outcomes(), (QList<Outcome>{Outcome::Sent, Outcome::Sent, Outcome::NotAttempted}));
}

namespace {

// What this process has written so far, in bytes.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Rows through a live report as a gateway job tells them: a window of rows
// told, then one commit before their requests go, then the oldest answered.
struct GroupRun
{
    explicit GroupRun(const QString &path, const QList<ReportRow> &list, int window)
        : live(path, list, jobRows(list.size()), QStringLiteral("Hi")), m_path(path), m_window(window)
    {
        live.setGroupCommit(true);
        corvane::JobStart start;
        start.mode = corvane::kGatewayCutMode;
        started = live.jobStarting(start, &error);
    }
    static QList<int> jobRows(qsizetype size)
    {
        QList<int> rows;
        for (int i = 0; i < size; ++i)
            rows << i;
        return rows;
    }
    // Tells the row's part, answers the oldest row once the window is full, and commits.
    bool step(int row)
    {
        if (!live.partSubmitting(row, m_part, &error))
            return false;
        told << row;
        if (told.size() - int(finished.size()) > m_window) {
            const int oldest = told.at(finished.size());
            live.partAnswered(oldest, m_part, {corvane::SubmitOutcome::Sent, {}, -1});
            RowResult result;
            result.number = QString::number(oldest);
            result.outcome = Outcome::Sent;
            result.parts = result.partsSent = 1;
            result.time = QDateTime::currentDateTime();
            live.rowFinished(oldest, result);
            finished.insert(oldest);
        }
        const corvane::CommitStep commit = live.commitStep();
        return !commit || commit(&error);
    }

    corvane::LiveSendReport live;
    bool started = false;
    QString error;
    QList<int> told;
    QSet<int> finished;

private:
    QString m_path;
    int m_window;
    corvane::SubmissionPart m_part{1, 1, -1, false};
};

} // namespace

// With rows in flight the file is rewritten far less often than once a row,
// and still, whenever a row's request may go, never shows that row as
// anything a resend would take; a partly sent row keeps its parts until its
// own part is told, and the end leaves every row true.
void SendReportTest::liveReportUnderGroupCommit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    constexpr int kRows = 400;
    constexpr int kPartlySent = 150;
    QList<ReportRow> list;
    for (int i = 0; i < kRows; ++i)
        list << row(QString::number(i), Outcome::NotAttempted);
    list[kPartlySent].outcome = Outcome::PartlySent;
    list[kPartlySent].parts = 3;
    list[kPartlySent].partsSent = 1;
    list[kPartlySent].cut = corvane::MessageCut{1, false, 9};
    GroupRun run(path, list, 16);
    QVERIFY2(run.started, qPrintable(run.error));
    const qint64 fileSize = QFileInfo(path).size();
    const qint64 writtenBefore = bytesWritten();
    for (int r = 0; r < kRows; ++r) {
        QVERIFY2(run.step(r), qPrintable(run.error));
        // Read often, not always: reading takes long enough to bring rewrites due by time.
        if (r % 7 != 0)
            continue;
        const QList<ReportRow> onDisk = corvane::readSendReport(path, &run.error);
        QCOMPARE(onDisk.size(), kRows);
        for (int told : std::as_const(run.told)) {
            const Outcome shown = onDisk.at(told).outcome;
            QVERIFY2(shown == Outcome::NotConfirmed || (shown == Outcome::Sent && run.finished.contains(told)),
                     qPrintable(QStringLiteral("row %1 after row %2: %3").arg(told).arg(r).arg(corvane::outcomeName(shown))));
        }
        if (r < kPartlySent) {
            QCOMPARE(onDisk.at(kPartlySent).outcome, Outcome::PartlySent);
            QCOMPARE(onDisk.at(kPartlySent).partsSent, 1);
        }
    }
    // Reading the file writes nothing: what was written is the rewrites.
    const qint64 rewrites = (bytesWritten() - writtenBefore) / fileSize;
    QVERIFY2(writtenBefore >= 0 && rewrites < kRows / 8, qPrintable(QString::number(rewrites)));

    // The rest answered, then the end: no row ahead is left shown as tried.
    for (int r = 0; r < kRows; ++r) {
        if (run.finished.contains(r))
            continue;
        RowResult result;
        result.number = QString::number(r);
        result.outcome = Outcome::NotSent;
        result.answer = QStringLiteral("Not routable");
        run.live.rowFinished(r, result);
    }
    run.live.jobEnded(corvane::JobEnd::Completed);
    const QList<ReportRow> onDisk = corvane::readSendReport(path, &run.error);
    QCOMPARE(onDisk.size(), kRows);
    for (int r = 0; r < kRows; ++r)
        QCOMPARE(onDisk.at(r).outcome, run.finished.contains(r) ? Outcome::Sent : Outcome::NotSent);
}

// A rewrite the disk refuses fails the commit, and no further part is let go.
void SendReportTest::liveReportUnderGroupCommitOnAFullDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    QList<ReportRow> list;
    for (int i = 0; i < 2000; ++i)
        list << row(QString::number(5550000 + i), Outcome::NotAttempted);
    GroupRun run(path, list, 8);
    QVERIFY2(run.started, qPrintable(run.error));
    QVERIFY(run.step(0));
    bool refused = false;
    {
        const FileSizeLimit full(1024);
        for (int r = 1; r < 2000 && !refused; ++r)
            refused = !run.step(r);
    }
    QVERIFY(refused);
    QVERIFY2(run.error.startsWith(QLatin1String("Cannot write the report ") + path), qPrintable(run.error));
    QVERIFY(run.error.endsWith(QLatin1String("nothing more is sent.")));
    QString error;
    QVERIFY(!run.live.partSubmitting(1999, corvane::SubmissionPart{1, 1, -1, false}, &error));
}

void SendReportTest::refusesWhatIsNoReport_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    QTest::newRow("a numbers file") << QByteArray("111\n222\n") << "the first line is not";
    QTest::newRow("empty") << QByteArray() << "the first line is not";
    QTest::newRow("unknown outcome") << QByteArray("number,outcome,answer,time\n111,gone,,\n")
                                     << "record 2 has the unknown outcome \"gone\"";
    QTest::newRow("short record") << QByteArray("number,outcome,answer,time\n111,sent,,\n222,sent\n")
                                  << "record 3 has 2 fields instead of 4";
    const QByteArray header("number,outcome,answer,time,parts,parts-sent,reference,coding,skip-duplicates,"
                            "message-sha256,delivery,delivery_time,delivery_answer\n");
    QTest::newRow("a delivery as outcome") << header + "111,delivered,,,,,,,no,,,,\n"
                                           << "record 2 has the unknown outcome \"delivered\"";
    QTest::newRow("an outcome as delivery") << header + "111,sent,,,,,,,no,,sent,,\n"
                                            << "record 2 has the unknown delivery \"sent\"";
    QTest::newRow("delivery columns cut off") << header + "111,sent,,,,,,,no,\n"
                                              << "record 2 has 10 fields instead of 13";
    QTest::newRow("open quote") << QByteArray("number,outcome,answer,time\n111,not-sent,\"oops,\n")
                                << "a quoted field is not closed";
    QTest::newRow("not UTF-8") << QByteArray("number,outcome,answer,time\n\xff\xfe,sent,,\n") << "not UTF-8";
}

void SendReportTest::refusesWhatIsNoReport()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    QVERIFY(corvane::readSendReport(writeFile(dir, content), &error).isEmpty());
    QVERIFY2(error.contains(why), qPrintable(error));

    QVERIFY(corvane::readSendReport(dir.filePath("missing.csv"), &error).isEmpty());
    QVERIFY(error.contains(QLatin1String("missing.csv")));
}

QTEST_GUILESS_MAIN(SendReportTest)
#include "tst_send_report.moc"
