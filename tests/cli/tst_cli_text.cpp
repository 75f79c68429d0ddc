// The pieces of corvane-send that need no phone: the pause length in the
// window's list form, the progress lines, and the host's reading of the job's
// calls into row outcomes and a summary.

#include "cli/ProgressText.h"
#include "cli/SendArguments.h"
#include "cli/SendPlan.h"
#include "cli/TerminalSendHost.h"
#include "core/TextHelpers.h"
#include "sending/DelayedDelivery.h"
#include "sending/SendTexts.h"

#include <QBuffer>
#include <QtTest>

using corvane::RowOutcome;
using corvane::SendSummary;
using corvane::TerminalSendHost;
namespace text = corvane::sendtext;

class CliTextTest : public QObject
{
    Q_OBJECT
private slots:
    void pauseLengthReadsBackAsGiven_data();
    void pauseLengthReadsBackAsGiven();
    void optionsReachTheJobsInputs();
    void resourceFolderIsTheParsedOne_data();
    void resourceFolderIsTheParsedOne();
    void planGivesEveryRowTheCappedMessage_data();
    void planGivesEveryRowTheCappedMessage();
    void progressBar_data();
    void progressBar();
    void hostTellsEachRowsOutcome();
    void terminalKeepsUnsentRowsAboveTheBar();
};

void CliTextTest::pauseLengthReadsBackAsGiven_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    // The window's own items come out as the window spells them.
    QTest::newRow("5 s") << 5 << "5  Seconds";
    QTest::newRow("55 s") << 55 << "55 Seconds";
    QTest::newRow("1 min") << 60 << " 1  Minute";
    QTest::newRow("2 min") << 120 << " 2  Minutes";
    QTest::newRow("50 min") << 3000 << "50 Minutes";
    QTest::newRow("1 h") << 3600 << " 1  Hour";
    QTest::newRow("90 s") << 90 << "90 Seconds";
    QTest::newRow("99 min") << 99 * 60 << "99 Minutes";
    QTest::newRow("12 h") << 12 * 3600 << "12 Hours";
    // The job reads two digits: these cannot be said.
    QTest::newRow("150 s") << 150 << "";
    QTest::newRow("100 h") << 100 * 3600 << "";
    QTest::newRow("0 s") << 0 << "";
}

void CliTextTest::pauseLengthReadsBackAsGiven()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);

    const QString timeText = corvane::delayedTimeText(seconds);
    QCOMPARE(timeText, text);
    if (text.isEmpty())
        return;
    // The job trims the list text and reads it back: the same length.
    const corvane::PauseSettings settings = corvane::readPauseSettings(true, QStringLiteral("3"), Trim_Str(timeText));
    QCOMPARE(corvane::pauseLengthMs(settings), qint64(seconds) * 1000);
    QCOMPARE(settings.batchSize, 3);
}

void CliTextTest::optionsReachTheJobsInputs()
{
    const corvane::ParsedArguments parsed = corvane::parseSendArguments(
        {"corvane-send", "--device", "/dev/ttyUSB0", "--flash", "--skip-duplicates", "--save-templates",
         "--pause-every", "15", "--pause", "120", "--to", "1", "--to", "2", "--retries", "4"});
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    const corvane::SendOptions &o = parsed.request.options;
    QCOMPARE(parsed.request.device, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(parsed.request.typedNumbers, (QStringList{"1", "2"}));
    QVERIFY(o.flash && o.skipDuplicates && o.saveTemplates && o.delayedDelivery);
    QVERIFY(!o.unicode && !o.exclusion && !o.saveSentItems);
    QCOMPARE(o.delayedCountText, QStringLiteral("15"));
    QCOMPARE(o.delayedTimeText, QStringLiteral(" 2  Minutes"));
    QCOMPARE(o.retries, 4);
    QCOMPARE(corvane::parseSendArguments({"corvane-send", "--device", "/a", "--to", "1"}).request.options.retries, 2);

    const corvane::ParsedArguments twice =
        corvane::parseSendArguments({"corvane-send", "--device", "/a", "--device", "/b", "--to", "1"});
    QCOMPARE(twice.error, QStringLiteral("--device is given more than once."));
}

void CliTextTest::resourceFolderIsTheParsedOne_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("folder");

    QTest::newRow("long option") << QStringList{"--resource-dir", "/srv/corvane"} << "/srv/corvane";
    QTest::newRow("single dash") << QStringList{"-resource-dir", "/srv/corvane"} << "/srv/corvane";
    // A message is not an option, whatever it starts with.
    QTest::newRow("message that reads like the option")
        << QStringList{"--message", "--resource-dir=/tmp/elsewhere", "--resource-dir", "/srv/corvane"}
        << "/srv/corvane";
}

void CliTextTest::resourceFolderIsTheParsedOne()
{
    QFETCH(QStringList, options);
    QFETCH(QString, folder);

    const corvane::ParsedArguments parsed =
        corvane::parseSendArguments(QStringList{"corvane-send", "--device", "/dev/ttyUSB0", "--to", "1"} + options);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QCOMPARE(corvane::resourcePathFor(parsed.request), folder);
}

void CliTextTest::planGivesEveryRowTheCappedMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("capped");

    QTest::newRow("1700 letters") << QString(1700, QLatin1Char('x')) << QString(1600, QLatin1Char('x'));
    // Half an emoji in the rows would reach the stores as a broken character.
    QTest::newRow("two-unit character across the cap")
        << QString(1599, QLatin1Char('x')) + QStringLiteral("\U0001F600 tail") << QString(1599, QLatin1Char('x'));
}

void CliTextTest::planGivesEveryRowTheCappedMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, capped);
    corvane::SendRequest request;
    request.device = QStringLiteral("/dev/ttyUSB0");
    request.typedNumbers = {QStringLiteral("+44-123"), QStringLiteral(" 555 ")};
    request.message = message;
    request.serviceCentre = QStringLiteral(" +44-7700-900123 ");

    const corvane::SendPlan plan = corvane::buildSendPlan(request);

    QVERIFY2(plan.error.isEmpty(), qPrintable(plan.error));
    QCOMPARE(plan.inputs.rows.size(), 2);
    QCOMPARE(plan.inputs.rows.at(0).Number, QStringLiteral("0044123"));
    QCOMPARE(plan.inputs.rows.at(1).Number, QStringLiteral("555"));
    for (const RecipientEntry &row : plan.inputs.rows)
        QCOMPARE(row.Message, capped);
    // The composer holds what the rows hold: the fill question never arises.
    QCOMPARE(plan.inputs.composerText, capped);
    QCOMPARE(plan.inputs.previousComposerMessage, capped);
    QCOMPARE(plan.inputs.serviceCentre, request.serviceCentre);
    QCOMPARE(plan.notes.size(), 1);
}

void CliTextTest::progressBar_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("line");

    QTest::newRow("first of four") << 1 << 4 << "[##------] 1/4 5550001 sent.";
    QTest::newRow("last") << 4 << 4 << "[########] 4/4 5550001 sent.";
    QTest::newRow("one of three rounds down") << 1 << 3 << "[##------] 1/3 5550001 sent.";
    QTest::newRow("no rows") << 0 << 0 << "[--------] 0/0 5550001 sent.";
}

void CliTextTest::progressBar()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QString, line);
    QCOMPARE(corvane::progressBarLine(row, count, QStringLiteral("5550001 sent."), 8), line);
}

// The calls the job makes for: a sent row, an excluded row, a row the
// network refuses, a sent row, then a line failure; five rows of six reached.
static void playJob(TerminalSendHost &host)
{
    host.showProgressInitialising(6);
    host.showProgressSending();
    host.showRow(1, 6, QStringLiteral("111"));
    host.setMessageProgress(100);
    host.showRow(2, 6, QStringLiteral("222"));
    host.setCurrentNumberText(QStringLiteral("222") + text::kExcludedSuffix);
    host.showRow(3, 6, QStringLiteral("333"));
    host.setCurrentNumberText(QStringLiteral("333") + text::kNotSentInfix + QStringLiteral("+CMS ERROR: 500"));
    host.showRow(4, 6, QStringLiteral("444"));
    host.pauseStarted(corvane::pauseTimeText(5000), 5000);
    host.pauseProgress(4000);
    host.pauseEnded();
    host.showRow(5, 6, QStringLiteral("555"));
    host.showMessage(text::kConnectionError, corvane::SendFocus::None);
    host.closeProgress();
}

void CliTextTest::hostTellsEachRowsOutcome()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TerminalSendHost host({}, out, false, false);
    playJob(host);

    QList<RowOutcome> outcomes;
    for (const TerminalSendHost::RowReport &row : host.reports())
        outcomes << row.outcome;
    QCOMPARE(outcomes, (QList<RowOutcome>{RowOutcome::Sent, RowOutcome::Excluded, RowOutcome::NotSent,
                                          RowOutcome::Sent, RowOutcome::LineFailure}));
    QCOMPARE(host.reports().at(2).answer, QStringLiteral("+CMS ERROR: 500"));

    const QString written = QString::fromUtf8(out.data());
    QCOMPARE(written, QStringLiteral("Initializing mobile phone device to send sms ...\n"
                                     "[1/6] 111 sent.\n"
                                     "[2/6] 222 is Excluded.\n"
                                     "[3/6] 333 was not sent: +CMS ERROR: 500\n"
                                     "[4/6] 444 sent.\n"
                                     "Pausing the process for 5 Seconds.\n"
                                     "[5/6] 555: Device Connection Error!\n"
                                     "Device Connection Error!\n"));

    SendSummary summary;
    summary.end = SendSummary::End::Failed;
    summary.rowCount = 6;
    QCOMPARE(host.summaryText(summary), QStringLiteral("Sent: 2, skipped: 0, excluded: 1, failed: 2, not attempted: 1, not a number: 0.\n"
                                                       "Not sent: 333: +CMS ERROR: 500\n"
                                                       "Not sent: 555: Device Connection Error!"));
    summary.end = SendSummary::End::Refused;
    QVERIFY(host.summaryText(summary).isEmpty());
}

void CliTextTest::terminalKeepsUnsentRowsAboveTheBar()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TerminalSendHost host({}, out, true, false);
    playJob(host);

    // What stays on the screen: each redraw returns to the line start and
    // clears it, so only the text after the last clear of a line remains.
    QStringList screen;
    for (const QString &line : QString::fromUtf8(out.data()).split(QLatin1Char('\n'))) {
        const qsizetype cleared = line.lastIndexOf(QStringLiteral("\r\x1b[K"));
        screen << (cleared < 0 ? line : line.mid(cleared + 4));
    }
    QCOMPARE(screen, (QStringList{"Initializing mobile phone device to send sms ...",
                                  "[2/6] 222 is Excluded.",
                                  "[3/6] 333 was not sent: +CMS ERROR: 500",
                                  "Pausing the process for 5 Seconds.",
                                  "[5/6] 555: Device Connection Error!",
                                  "Device Connection Error!",
                                  ""}));
}

QTEST_GUILESS_MAIN(CliTextTest)
#include "tst_cli_text.moc"
