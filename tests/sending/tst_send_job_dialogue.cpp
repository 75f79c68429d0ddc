// The send job against a phone that behaves as phones do: calls, reports and
// noise at every point of an exchange, a slow start, a late prompt. Whatever
// the phone says on its own, every row's outcome is what the phone accepted.

#include "JobRig.h"

#include "core/DataFolder.h"
#include "core/DeveloperLog.h"
#include "sending/SendTexts.h"
#include "modem/MFCSMS.h"
#include "sending/SendJob.h"
#include "virtualphone/VirtualPhone.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using corvane::ExchangePoint;
using corvane::RowResult;
using corvane::SendSummary;
using corvane::VirtualPhoneProfile;

Q_DECLARE_METATYPE(corvane::ExchangePoint)

namespace {

using jobtest::fileContent;
using jobtest::recordsFor;
using jobtest::Rig;

} // namespace

class SendJobDialogueTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linesAtEveryPointOfAnExchange_data();
    void linesAtEveryPointOfAnExchange();
    void slowStartSends();
    void startupTriesOnceMoreAfterResynchronising();
    void startupNoiseIsSurvived_data();
    void startupNoiseIsSurvived();
    void latePromptLeavesNothingBehind();
    void simCard_data();
    void simCard();
    void registrationIsAwaited_data();
    void registrationIsAwaited();
    void temporaryRefusalsAreTriedAgain_data();
    void temporaryRefusalsAreTriedAgain();
    void onlyTheRefusedPartIsTriedAgain();

private:
    std::unique_ptr<Rig> makeRig(const QList<RecipientEntry> &rows, const VirtualPhoneProfile &profile);
    SendSummary run(Rig &rig, const corvane::SendJobSettings &settings = jobtest::fastSettings());

    std::unique_ptr<QTemporaryDir> m_dir;
};

void SendJobDialogueTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    corvane::setStorePaths(m_dir->path());
    Check_Path_And_Create_Files();
}

void SendJobDialogueTest::cleanup()
{
    QCOMPARE(sms_thread_var.load(), 0);
}

std::unique_ptr<Rig> SendJobDialogueTest::makeRig(const QList<RecipientEntry> &rows, const VirtualPhoneProfile &profile)
{
    auto rig = jobtest::startRig(rows, profile);
    if (rig) {
        rig->host.given.composerText = rows.first().Message;
        rig->host.given.previousComposerMessage = rows.first().Message;
    }
    return rig;
}

SendSummary SendJobDialogueTest::run(Rig &rig, const corvane::SendJobSettings &settings)
{
    return jobtest::runJob(rig, settings);
}

void SendJobDialogueTest::linesAtEveryPointOfAnExchange_data()
{
    QTest::addColumn<bool>("textMode");
    QTest::addColumn<ExchangePoint>("point");
    QTest::addColumn<QString>("line"); // empty: noise

    const struct
    {
        ExchangePoint point;
        const char *name;
    } points[] = {
        {ExchangePoint::BeforeCommand, "before a command"},
        {ExchangePoint::BeforePrompt, "between the command and its prompt"},
        {ExchangePoint::AfterPrompt, "right after the prompt"},
        {ExchangePoint::BeforeAnswer, "between the message and its answer"},
        {ExchangePoint::BeforeOk, "between the answer and its OK"},
    };
    for (const bool textMode : {false, true}) {
        for (const auto &point : points) {
            for (const char *line : {"NO CARRIER", "RING", "+CMTI: \"SM\",4", ""}) {
                QTest::addRow("%s, %s, %s", textMode ? "text" : "pdu", *line ? line : "noise", point.name)
                    << textMode << point.point << QString::fromLatin1(line);
            }
        }
    }
}

// The faults this pins: a NO CARRIER taken for an answer put every later
// answer one step behind, a "> " line was taken for the prompt, and a text
// message went out holding the program's own commands.
void SendJobDialogueTest::linesAtEveryPointOfAnExchange()
{
    QFETCH(bool, textMode);
    QFETCH(ExchangePoint, point);
    QFETCH(QString, line);

    VirtualPhoneProfile profile;
    if (textMode)
        profile.cmgfModes = QStringLiteral("(1)");
    profile.refuseSubmissions = {2};
    corvane::InjectedLines injected;
    injected.point = point; // at this point of every exchange
    if (line.isEmpty())
        injected.noise = true;
    else
        injected.lines = {line};
    profile.injectedLines = {injected};

    const QString longText = QStringLiteral("Long notice ").repeated(16); // two parts
    const QList<RecipientEntry> rows = {{"5551001", "First notice"}, {"5551002", "Second notice"},
                                        {"5551003", longText}, {"5551004", "Last notice"}};
    auto rig = makeRig(rows, profile);
    QVERIFY(rig);
    struct Heard : corvane::UnsolicitedListener
    {
        void unsolicitedLine(const corvane::UnsolicitedLine &heardLine) override { lines << heardLine.line; }
        QList<QByteArray> lines;
    } heard;
    rig->modem.addUnsolicitedListener(&heard);
    const SendSummary summary = run(*rig);

    QCOMPARE(summary.end, SendSummary::End::Completed);
    // Every line the phone added was heard, and none was an answer.
    QVERIFY(!heard.lines.isEmpty());
    if (!line.isEmpty())
        QVERIFY(heard.lines.contains(line.toLatin1()));
    QList<corvane::Outcome> outcomes;
    for (const RowResult &row : summary.rows)
        outcomes << row.outcome;
    QCOMPARE(outcomes, (QList<corvane::Outcome>{corvane::Outcome::Sent, corvane::Outcome::NotSent,
                                                  corvane::Outcome::Sent, corvane::Outcome::Sent}));
    QCOMPARE(summary.rows.at(1).answer, QStringLiteral("+CMS ERROR: 500"));

    // What the phone accepted is exactly the sent rows, each text as written.
    QStringList accepted;
    for (const corvane::ReceivedMessage &submission : rig->phone.submissions()) {
        QVERIFY2(!submission.text.contains(QLatin1String("AT")) && !submission.text.contains(QLatin1Char('\r')),
                 qPrintable(submission.text));
        accepted << submission.destination;
    }
    QCOMPARE(accepted, (QStringList{"5551001", "5551003", "5551003", "5551004"}));
    QStringList texts;
    for (const corvane::ReceivedMessage &message : rig->phone.messages())
        texts << message.text;
    if (textMode)
        QCOMPARE(texts, (QStringList{"First notice", longText.left(160), longText.mid(160), "Last notice"}));
    else
        QCOMPARE(texts, (QStringList{"First notice", longText, "Last notice"}));
    // No record without a submission.
    QCOMPARE(fileContent(Sent_Item_Path), recordsFor({rows.at(0), rows.at(2), rows.at(3)}));
}

// Many USB modems take 2-3 s to answer just after the port opens.
void SendJobDialogueTest::slowStartSends()
{
    // The first answer comes well after the read timeout, within the start-up one.
    VirtualPhoneProfile profile;
    profile.startupLatencyMs = 1000;
    auto rig = makeRig({{"5551001", "Slow start"}}, profile);
    QVERIFY(rig);
    corvane::SendJobSettings settings = jobtest::fastSettings();
    settings.probeReadTimeoutSeconds = 0.4;
    const SendSummary summary = run(*rig, settings);
    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(summary.sent, 1);
    QCOMPARE(rig->phone.messages().size(), 1);
    // Awaited, not given up on and brought back in step.
    QVERIFY(!rig->phone.commandLog().contains(QStringLiteral("\x1b")));
}

// The first answer comes after the start-up deadline: the line is brought
// back in step (the late OK is dropped) and the attention command tried again.
void SendJobDialogueTest::startupTriesOnceMoreAfterResynchronising()
{
    VirtualPhoneProfile profile;
    profile.startupLatencyMs = 600;
    auto rig = makeRig({{"5551001", "Second try"}}, profile);
    QVERIFY(rig);
    rig->modem.setStartupTimeout(300);
    corvane::SendJobSettings settings = jobtest::fastSettings();
    settings.probeReadTimeoutSeconds = 0.3;
    const SendSummary summary = run(*rig, settings);
    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(summary.sent, 1);
    const QStringList commands = rig->phone.commandLog();
    QCOMPARE(commands.mid(0, 4), (QStringList{"AT", "\x1b", "AT+CMGF?", "AT"}));
}

void SendJobDialogueTest::startupNoiseIsSurvived_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 18; ++seed)
        QTest::addRow("run %u", seed) << seed;
}

void SendJobDialogueTest::startupNoiseIsSurvived()
{
    QFETCH(unsigned, seed);
    VirtualPhoneProfile profile;
    profile.startupNoiseLines = 12;
    profile.noiseSeed = seed;
    corvane::InjectedLines boot;
    boot.point = ExchangePoint::BeforeCommand;
    boot.noise = true;
    boot.order = 1; // each command's first time
    profile.injectedLines = {boot};
    auto rig = makeRig({{"5551001", "Noisy start"}, {"5551002", "Noisy start"}}, profile);
    QVERIFY(rig);
    const SendSummary summary = run(*rig);
    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(summary.sent, 2);
    QCOMPARE(rig->phone.messages().size(), 2);
}

// The prompt comes after the read gave up: ESC, the line back in step, the
// row not sent with "no prompt", and its late OK is not the next row's answer.
void SendJobDialogueTest::latePromptLeavesNothingBehind()
{
    VirtualPhoneProfile profile;
    // The prompt comes while the line is drained, with room on both sides.
    profile.promptLatencyMs = 1000;
    profile.latePrompts = {1};
    auto rig = makeRig({{"5551001", "Too late"}, {"5551002", "In time"}}, profile);
    QVERIFY(rig);
    corvane::SendJobSettings settings = jobtest::fastSettings();
    settings.sendReadTimeoutSeconds = 0.5;
    const SendSummary summary = run(*rig, settings);
    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(summary.rows.at(0).outcome, corvane::Outcome::NotSent);
    QCOMPARE(summary.rows.at(0).answer, QStringLiteral("no prompt"));
    QCOMPARE(summary.rows.at(1).outcome, corvane::Outcome::Sent);
    QCOMPARE(rig->phone.messages().size(), 1);
    QCOMPARE(rig->phone.messages().first().text, QStringLiteral("In time"));
    QCOMPARE(rig->phone.messages().first().destination, QStringLiteral("5551002"));
    QCOMPARE(fileContent(Sent_Item_Path), recordsFor({{"5551002", "In time"}}));
}

void SendJobDialogueTest::simCard_data()
{
    QTest::addColumn<QString>("simState");
    QTest::addColumn<bool>("pinGiven");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("message"); // the job's closing message; empty: it sends
    QTest::addColumn<QStringList>("pinCommands");

    const QStringList none;
    QTest::newRow("ready") << "READY" << false << "" << "" << none;
    QTest::newRow("right pin") << "SIM PIN" << true << "2468" << "" << QStringList{"AT+CPIN=\"2468\""};
    // One try only: a PIN tried again on its own would use up the SIM's tries.
    QTest::newRow("wrong pin") << "SIM PIN" << true << "1111" << corvane::sendtext::kSimPinRefused
                               << QStringList{"AT+CPIN=\"1111\""};
    QTest::newRow("no pin given") << "SIM PIN" << false << "" << corvane::sendtext::kSimPinNotGiven << none;
    // Nothing else than digits is written inside the quotes.
    QTest::newRow("not a pin") << "SIM PIN" << true << "12\"\r\nAT" << corvane::sendtext::kSimPinRefused << none;
    QTest::newRow("puk") << "SIM PUK" << true << "2468" << corvane::sendtext::kSimPukRequired << none;
    QTest::newRow("no sim") << "NO SIM" << true << "2468" << corvane::sendtext::kNoSimCard << none;
    QTest::newRow("blocked") << "BLOCKED" << true << "2468" << corvane::sendtext::kSimBlocked << none;
}

void SendJobDialogueTest::simCard()
{
    QFETCH(QString, simState);
    QFETCH(bool, pinGiven);
    QFETCH(QString, pin);
    QFETCH(QString, message);
    QFETCH(QStringList, pinCommands);

    VirtualPhoneProfile profile;
    profile.simState = simState;
    profile.pin = QStringLiteral("2468");
    profile.pinTries = 2;
    auto rig = makeRig({{"5551001", "After the PIN"}, {"5551002", "After the PIN"}}, profile);
    QVERIFY(rig);
    if (pinGiven)
        rig->host.simPin = pin;
    QStringList log;
    corvane::setDeveloperLogSink([&log](const QString &line) { log << line; });
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.modem.debug=true"));
    const SendSummary summary = run(*rig);
    QLoggingCategory::setFilterRules(QString());
    corvane::setDeveloperLogSink(nullptr);

    QCOMPARE(rig->phone.commandLog().filter(QStringLiteral("AT+CPIN=")), pinCommands);
    QCOMPARE(rig->host.eventsStartingWith("pin question"),
             simState == QLatin1String("SIM PIN") ? QStringList{"pin question 2"} : QStringList());
    // The PIN is never written to the log, even with the whole dialogue on.
    QVERIFY(!log.isEmpty());
    QVERIFY(log.filter(QStringLiteral("2468")).isEmpty() && log.filter(QStringLiteral("1111")).isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(summary.end, SendSummary::End::Completed);
        QCOMPARE(rig->phone.messages().size(), 2);
        return;
    }
    QCOMPARE(summary.end, SendSummary::End::Failed);
    QCOMPARE(summary.message, message);
    QVERIFY(rig->host.messages.contains(message));
    QVERIFY(rig->phone.submissions().isEmpty());
    for (const RowResult &row : summary.rows)
        QCOMPARE(row.outcome, corvane::Outcome::NotAttempted);
}

void SendJobDialogueTest::registrationIsAwaited_data()
{
    QTest::addColumn<int>("searchingFor"); // commands
    QTest::addColumn<bool>("sends");
    QTest::newRow("registered") << 0 << true;
    QTest::newRow("registers while waited for") << 12 << true;
    QTest::newRow("never within the wait") << 100000 << false;
}

void SendJobDialogueTest::registrationIsAwaited()
{
    QFETCH(int, searchingFor);
    QFETCH(bool, sends);
    VirtualPhoneProfile profile;
    profile.searchingForCommands = searchingFor;
    auto rig = makeRig({{"5551001", "Once registered"}}, profile);
    QVERIFY(rig);
    corvane::SendJobSettings settings = jobtest::fastSettings();
    // A countdown of three short seconds, with room for the twelve polls.
    settings.registrationWaitMs = 900;
    settings.registrationSecondMs = 300;
    settings.registrationPollMs = 20;
    const SendSummary summary = run(*rig, settings);
    const QStringList countdown = rig->host.eventsStartingWith("network wait");
    if (searchingFor > 0)
        QCOMPARE(countdown.first(), QStringLiteral("network wait 3"));
    else
        QVERIFY(countdown.isEmpty());
    if (sends) {
        QCOMPARE(summary.end, SendSummary::End::Completed);
        QCOMPARE(rig->phone.messages().size(), 1);
        return;
    }
    QCOMPARE(countdown, (QStringList{"network wait 3", "network wait 2", "network wait 1"}));
    QCOMPARE(summary.end, SendSummary::End::Failed);
    QCOMPARE(summary.message, corvane::sendtext::kNotRegistered);
    QVERIFY(rig->phone.submissions().isEmpty());
    QCOMPARE(summary.rows.first().outcome, corvane::Outcome::NotAttempted);
}

void SendJobDialogueTest::temporaryRefusalsAreTriedAgain_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<QSet<int>>("refused"); // submissions, in order
    QTest::addColumn<int>("retries");
    QTest::addColumn<bool>("loseNetwork"); // at the first message, found again one command later
    QTest::addColumn<corvane::Outcome>("outcome");
    QTest::addColumn<int>("tries");

    using corvane::Outcome;
    QTest::newRow("congestion, then taken") << 42 << QSet<int>{1} << 2 << false << Outcome::Sent << 2;
    QTest::newRow("temporary failure twice") << 41 << QSet<int>{1, 2} << 2 << false << Outcome::Sent << 3;
    QTest::newRow("network out of order every time") << 38 << QSet<int>{1, 2, 3} << 2 << false << Outcome::NotSent
                                                     << 3;
    QTest::newRow("retries off") << 47 << QSet<int>{1} << 0 << false << Outcome::NotSent << 1;
    QTest::newRow("unknown subscriber") << 30 << QSet<int>{1} << 2 << false << Outcome::NotSent << 1;
    QTest::newRow("facility rejected") << 29 << QSet<int>{1} << 2 << false << Outcome::NotSent << 1;
    QTest::newRow("invalid pdu parameter") << 304 << QSet<int>{1} << 2 << false << Outcome::NotSent << 1;
    QTest::newRow("a cause not in the table") << 77 << QSet<int>{1} << 2 << false << Outcome::NotSent << 1;
    // The network may have taken it: never sent again.
    QTest::newRow("network timeout") << 332 << QSet<int>{1} << 2 << false << Outcome::NotConfirmed << 1;
    QTest::newRow("network lost and found") << 0 << QSet<int>() << 2 << true << Outcome::Sent << 2;
}

void SendJobDialogueTest::temporaryRefusalsAreTriedAgain()
{
    QFETCH(int, cause);
    QFETCH(QSet<int>, refused);
    QFETCH(int, retries);
    QFETCH(bool, loseNetwork);
    QFETCH(corvane::Outcome, outcome);
    QFETCH(int, tries);
    // A notice built with more arguments than its text has places warns.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QString::arg")));

    VirtualPhoneProfile profile;
    profile.refusalCause = cause;
    profile.refuseSubmissions = refused;
    if (loseNetwork) {
        profile.loseRegistrationAt = 1;
        profile.regainAfterCommands = 1;
    }
    auto rig = makeRig({{"5551001", "Try again"}, {"5551002", "Next"}}, profile);
    QVERIFY(rig);
    rig->host.given.options.retries = retries;
    corvane::SendJobSettings settings = jobtest::fastSettings();
    settings.retryWaitsMs = {30, 60};
    const SendSummary summary = run(*rig, settings);

    QCOMPARE(summary.end, SendSummary::End::Completed);
    QCOMPARE(summary.rows.at(0).outcome, outcome);
    QCOMPARE(summary.rows.at(1).outcome, corvane::Outcome::Sent);
    // Tries of the first row, then one for the second.
    QCOMPARE(rig->phone.commandLog().filter(QStringLiteral("AT+CMGS=")).size(), tries + 1);
    QStringList notices = rig->host.eventsStartingWith("number 5551001 was refused");
    QCOMPARE(notices.size(), tries - 1);
    if (tries > 1)
        QVERIFY2(notices.first().endsWith(QStringLiteral("try 2 of 3 in 1 s")), qPrintable(notices.first()));
    QCOMPARE(rig->phone.messages().size(), outcome == corvane::Outcome::Sent ? 2 : 1);
}

// A long message whose second part meets congestion: only that part goes
// again, with the message's reference; no part reaches the phone twice.
void SendJobDialogueTest::onlyTheRefusedPartIsTriedAgain()
{
    VirtualPhoneProfile profile;
    profile.refusalCause = 42;
    profile.refuseSubmissions = {2};
    const QString longText = QStringLiteral("Three parts ").repeated(30);
    auto rig = makeRig({{"5551001", longText}}, profile);
    QVERIFY(rig);
    corvane::SendJobSettings settings = jobtest::fastSettings();
    settings.retryWaitsMs = {30};
    const SendSummary summary = run(*rig, settings);

    QCOMPARE(summary.rows.first().outcome, corvane::Outcome::Sent);
    QCOMPARE(rig->phone.commandLog().filter(QStringLiteral("AT+CMGS=")).size(), 4);
    const QList<corvane::ReceivedMessage> parts = rig->phone.submissions();
    QCOMPARE(parts.size(), 3);
    QList<int> sequence;
    for (const corvane::ReceivedMessage &part : parts) {
        sequence << part.concatSequence;
        QCOMPARE(part.concatReference, parts.first().concatReference);
    }
    QCOMPARE(sequence, (QList<int>{1, 2, 3}));
    QCOMPARE(rig->phone.messages().size(), 1);
    QCOMPARE(rig->phone.messages().first().text, longText);
    QStringList notices = rig->host.eventsStartingWith("number 5551001 was refused");
    QCOMPARE(notices, QStringList{"number 5551001 was refused (+CMS ERROR: 42): part 2 of 3, try 2 of 3 in 1 s"});
}

QTEST_GUILESS_MAIN(SendJobDialogueTest)
#include "tst_send_job_dialogue.moc"
