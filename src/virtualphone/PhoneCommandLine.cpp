#include "virtualphone/PhoneCommandLine.h"

#include "virtualphone/ExchangeInjections.h"
#include "gsm/MessageParts.h"
#include "gsm/NetworkPdus.h"
#include "gsm/PartCount.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <functional>

namespace corvane {

namespace {

QSet<QString> nameSet(const QString &list)
{
    QSet<QString> names;
    for (const QString &name : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names.insert(name.trimmed().toUpper());
    return names;
}

bool toInt(const QString &text, int minimum, int *value)
{
    bool ok = false;
    const int parsed = text.toInt(&ok);
    if (!ok || parsed < minimum)
        return false;
    *value = parsed;
    return true;
}

// One option and what its value does, when it is given; apply returns why the
// value is refused, or an empty text. Fields keep their defaults otherwise.
struct OptionRow
{
    QCommandLineOption option;
    std::function<QString(const QString &value)> apply;
};

OptionRow flagOption(const char *name, const char *description, bool *target, bool whenGiven = true)
{
    return {QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description)),
            [target, whenGiven](const QString &) {
                *target = whenGiven;
                return QString();
            }};
}

OptionRow textOption(const char *name, const char *description, const char *valueName, QString *target)
{
    return {QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                               QString::fromLatin1(valueName)),
            [target](const QString &value) {
                *target = value;
                return QString();
            }};
}

OptionRow namesOption(const char *name, const char *description, QSet<QString> *target)
{
    return {QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description), QStringLiteral("names")),
            [target](const QString &value) {
                *target = nameSet(value);
                return QString();
            }};
}

OptionRow numberOption(const char *name, const char *description, const char *valueName, int minimum, int *target)
{
    const QString option = QString::fromLatin1(name);
    return {QCommandLineOption(option, QString::fromLatin1(description), QString::fromLatin1(valueName)),
            [option, minimum, target](const QString &value) {
                return toInt(value, minimum, target)
                           ? QString()
                           : QStringLiteral("--%1 needs a whole number of at least %2").arg(option).arg(minimum);
            }};
}

OptionRow orderListOption(const char *name, const char *description, QSet<int> *target)
{
    const QString option = QString::fromLatin1(name);
    return {QCommandLineOption(option, QString::fromLatin1(description), QStringLiteral("list")),
            [option, target](const QString &value) {
                for (const QString &entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    int order = 0;
                    if (!toInt(entry.trimmed(), 1, &order))
                        return QStringLiteral("--%1 needs 1-based numbers").arg(option);
                    target->insert(order);
                }
                return QString();
            }};
}

// Lines at a point of chosen exchanges: "before-prompt@+CMGS#1=RING|NO CARRIER";
// lines empty for --ring-at and --noise-at, which say them themselves.
OptionRow injectionOption(const char *name, const char *description, const char *valueName,
                          QList<InjectedLines> *target, QStringList fixedLines, bool noise)
{
    const QString option = QString::fromLatin1(name);
    return {QCommandLineOption(option, QString::fromLatin1(description), QString::fromLatin1(valueName)),
            [option, target, fixedLines, noise](const QString &value) {
                InjectedLines injected;
                const qsizetype equals = value.indexOf(QLatin1Char('='));
                const bool withLines = fixedLines.isEmpty() && !noise;
                if (!parseExchangePoint(withLines ? value.left(equals) : value, &injected) || (withLines && equals < 0))
                    return QStringLiteral("--%1: %2 does not read as a point of an exchange").arg(option, value);
                injected.lines = withLines ? value.mid(equals + 1).split(QLatin1Char('|')) : fixedLines;
                injected.noise = noise;
                target->append(injected);
                return QString();
            }};
}

bool isNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9]{1,20}$"));
    return number.match(text).hasMatch();
}

// --hold-message SENDER:TEXT
QString holdMessage(const QString &value, QList<HeldMessage> *held)
{
    const QString sender = value.section(QLatin1Char(':'), 0, 0);
    const QString text = value.section(QLatin1Char(':'), 1);
    const bool sevenBit = gsm::inDefaultAlphabet(text);
    const qsizetype length = sevenBit ? gsm::defaultAlphabetSeptets(text).size() : text.size();
    if (!isNumber(sender) || !value.contains(QLatin1Char(':')))
        return QStringLiteral("--hold-message needs SENDER:TEXT, the sender a number");
    if (length > gsm::partSizes({!sevenBit}).single)
        return QStringLiteral("--hold-message takes the text of one message");
    held->append({sender, text});
    return {};
}

// --hold-report REFERENCE:RECIPIENT[:STATUS]
QString holdReport(const QString &value, QList<HeldReport> *held)
{
    const QStringList fields = value.split(QLatin1Char(':'));
    HeldReport report;
    bool referenceOk = false;
    bool statusOk = true;
    report.reference = fields.first().toInt(&referenceOk);
    report.recipient = fields.value(1);
    if (fields.size() == 3)
        report.status = fields.at(2).toInt(&statusOk, 0);
    if (fields.size() < 2 || fields.size() > 3 || !referenceOk || report.reference < 0 || report.reference > 255
        || !isNumber(report.recipient) || !statusOk || report.status < 0 || report.status > 255)
        return QStringLiteral("--hold-report needs REFERENCE:RECIPIENT[:STATUS], numbers of 0 to 255 and a number");
    held->append(report);
    return {};
}

// A TP-ST, in decimal or 0x hex.
bool reportStatus(const QString &text, int *status)
{
    bool ok = false;
    *status = text.trimmed().toInt(&ok, 0);
    return ok && *status >= 0 && *status <= 255;
}

// --report-status-for NUMBER=STATUS
QString reportStatusFor(const QString &value, QHash<QString, int> *statuses)
{
    int status = 0;
    const QString number = value.section(QLatin1Char('='), 0, 0);
    if (!isNumber(number) || !reportStatus(value.section(QLatin1Char('='), 1), &status))
        return QStringLiteral("--report-status-for needs NUMBER=STATUS, the status 0 to 255");
    statuses->insert(number, status);
    return {};
}

} // namespace

PhoneCommandLineResult parsePhoneCommandLine(const QStringList &arguments, PhoneOptions *options, QString *text)
{
    PhoneOptions result;
    VirtualPhoneProfile &p = result.profile;
    int noiseSeed = int(p.noiseSeed);
    const OptionRow rows[] = {
        textOption("link", "Make a symbolic link to the device at <path>.", "path", &result.link),
        textOption("received", "Append one JSON line per received message to <file>.", "file",
                        &result.receivedPath),
        numberOption("max-seconds", "End after <n> seconds (default 3600).", "n", 1, &result.maxSeconds),
        flagOption("no-echo", "Start with echo off (as after ATE0).", &p.echo, false),
        textOption("cmgf-modes", "AT+CMGF=? list, e.g. \"(0,1)\", \"(1)\"; \"\" for OK alone, ERROR.", "list",
                        &p.cmgfModes),
        {QCommandLineOption(QStringLiteral("character-sets"),
                            QStringLiteral("AT+CSCS=? sets, comma-separated (default IRA,GSM,UCS2,HEX)."),
                            QStringLiteral("list")),
         [&p](const QString &value) {
             p.characterSets = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
             return QString();
         }},
        flagOption("reject-csms", "Answer AT+CSMS=0 with ERROR.", &p.rejectCsms),
        flagOption("reject-at", "Answer AT with ERROR.", &p.rejectAt),
        flagOption("reject-mode-setting", "Answer AT+CMGF=<mode> with ERROR.", &p.rejectModeSetting),
        flagOption("data-in-character-set", "Read text-mode data in the set in force (GSM: a septet per byte).",
                   &p.readsDataInCharacterSet),
        flagOption("parameters-in-character-set", "In UCS2 or HEX, take the AT+CMGS number only in that set's hex.",
                   &p.parametersInCharacterSet),
        flagOption("refuse-unicode-text", "Refuse a UCS2 coding scheme in AT+CSMP (text mode).",
                   &p.refusesUnicodeText),
        textOption("manufacturer", "AT+GMI answer.", "text", &p.manufacturer),
        textOption("model", "AT+GMM answer.", "text", &p.model),
        textOption("imei", "AT+CGSN answer.", "text", &p.imei),
        textOption("imsi", "AT+CIMI answer.", "text", &p.imsi),
        textOption("battery", "AT+CBC answer after \"+CBC: \".", "text", &p.battery),
        textOption("signal", "AT+CSQ answer after \"+CSQ: \".", "text", &p.signal),
        textOption("operator", "AT+COPS? answer after \"+COPS: \".", "text", &p.operatorName),
        textOption("revision", "AT+GMR answer.", "text", &p.revision),
        textOption("service-centre", "AT+CSCA? answer after \"+CSCA: \"; \"\" for none.", "text",
                        &p.serviceCentre),
        namesOption("undefined-queries", "Commands answered \"Undefined\", e.g. +GMI,+GMR.", &p.undefinedQueries),
        namesOption("error-queries", "Commands answered ERROR, e.g. +CBC.", &p.errorQueries),
        numberOption("answer-latency", "Wait <ms> before every answer.", "ms", 0, &p.answerLatencyMs),
        numberOption("submission-latency", "Wait <ms> more before answering a message.", "ms", 0,
                     &p.submissionLatencyMs),
        orderListOption("refuse-submissions", "Refuse these submissions (1-based, comma-separated).",
                        &p.refuseSubmissions),
        orderListOption("refuse-prompts", "Answer these AT+CMGS commands ERROR (1-based, comma-separated).",
                        &p.refusePrompts),
        numberOption("refuse-after", "Refuse every submission after the <n>th.", "n", 0, &p.refuseAfter),
        numberOption("hang-up-after", "Hang up at the <n>th accepted submission.", "n", 1, &p.hangUpAfter),
        flagOption("silent-after-message-end", "Accept messages but never answer their end.", &p.silentAfterMessageEnd),
        numberOption("unsolicited-every", "Send +CMTI every <ms> between answers.", "ms", 0, &p.unsolicitedEveryMs),
        numberOption("refusal-cause", "The +CMS ERROR of refused submissions (default 500).", "code", 0,
                     &p.refusalCause),
        injectionOption("inject",
                        "Send lines at a point of an exchange (repeatable): before-command, before-prompt, "
                        "after-prompt, before-answer or before-ok, then @COMMAND and #ORDER if wanted, then "
                        "=LINE|LINE, e.g. before-ok@+CMGS#2=+CMTI: \"SM\",1.",
                        "point=lines", &p.injectedLines, {}, false),
        injectionOption("ring-at", "Ring and hang up (RING, then NO CARRIER) at a point, as for --inject.", "point",
                        &p.injectedLines, {QStringLiteral("RING"), QStringLiteral("NO CARRIER")}, false),
        injectionOption("noise-at", "Send a line of noise at a point, as for --inject.", "point", &p.injectedLines, {},
                        true),
        numberOption("startup-latency", "Answer the first command after the line opens <ms> later.", "ms", 0,
                     &p.startupLatencyMs),
        numberOption("startup-noise", "Send noise before each of the first <n> answers after the line opens.", "n", 0,
                     &p.startupNoiseLines),
        numberOption("noise-seed", "Seed of the noise (default 1).", "n", 0, &noiseSeed),
        numberOption("prompt-latency", "Wait <ms> more before the AT+CMGS prompt.", "ms", 0, &p.promptLatencyMs),
        orderListOption("late-prompts", "Only these prompts come late (1-based, comma-separated).", &p.latePrompts),
        textOption("sim-state", "AT+CPIN? answer after \"+CPIN: \" (default READY); NO SIM and BLOCKED answer +CME ERROR.", "text", &p.simState),
        textOption("pin", "The PIN that unlocks a SIM in state \"SIM PIN\" (default 1234).", "digits", &p.pin),
        numberOption("pin-tries", "PIN tries left (default 3); the last wrong one locks the SIM (PUK).", "n", 1,
                     &p.pinTries),
        flagOption("no-pin-tries", "Do not tell the PIN tries (AT+CPINR answers ERROR).", &p.reportsPinTries, false),
        numberOption("searching-for", "Search the network (not registered) for the first <n> commands.", "n", 0,
                     &p.searchingForCommands),
        numberOption("lose-registration-at", "Lose the network at the <n>th message (+CMS ERROR: 331)...", "n", 1,
                     &p.loseRegistrationAt),
        numberOption("regain-after", "... and find it again <n> commands later (default 3).", "n", 0,
                     &p.regainAfterCommands),
        numberOption("registration", "Registration status of AT+CREG? and AT+CEREG? (default 1, home).", "stat", 0,
                     &p.registration),
        textOption("cnmi-modes", "AT+CNMI=? answer after \"+CNMI: \".", "list", &p.cnmiModes),
        numberOption("storage-slots", "Slots of each message memory, SM, ME and SR (default 30).", "n", 1,
                     &p.storageSlots),
        flagOption("no-reports", "Send no delivery reports, even for messages that ask for one.",
                   &p.sendsReports, false),
        numberOption("report-after", "Deliver each report <ms> after its message (default 0).", "ms", 0,
                     &p.reportAfterMs),
        {QCommandLineOption(QStringLiteral("report-status"),
                            QStringLiteral("TP-ST of the reports, e.g. 0 delivered, 0x45 failed (default 0)."),
                            QStringLiteral("status")),
         [&p](const QString &value) {
             return reportStatus(value, &p.reportStatus) ? QString()
                                                         : QStringLiteral("--report-status needs 0 to 255");
         }},
        {QCommandLineOption(QStringLiteral("report-status-for"),
                            QStringLiteral("TP-ST of the reports on messages to <number> (repeatable)."),
                            QStringLiteral("number=status")),
         [&p](const QString &value) { return reportStatusFor(value, &p.reportStatusFor); }},
        flagOption("announce-reports-in-sm", "Announce reports stored in SR as +CDSI: \"SM\",<index>.",
                   &p.announcesReportsInSm),
        numberOption("acknowledge-within", "Under AT+CSMS=1, turn routing off when a +CDS is not acknowledged "
                     "within <ms> (default 5000).", "ms", 1, &p.acknowledgeWithinMs),
        {QCommandLineOption(QStringLiteral("hold-message"),
                            QStringLiteral("Hold a received message in SM (repeatable)."), QStringLiteral("sender:text")),
         [&p](const QString &value) { return holdMessage(value, &p.heldMessages); }},
        {QCommandLineOption(QStringLiteral("hold-report"),
                            QStringLiteral("Hold a status report in SR (repeatable; status 0 delivered)."),
                            QStringLiteral("reference:recipient[:status]")),
         [&p](const QString &value) { return holdReport(value, &p.heldReports); }},
    };

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A phone on a pseudo-terminal that answers AT commands like a GSM modem, for trying Corvane and other "
        "SMS programs without hardware. Prints the device path as its first line and answers until SIGTERM, "
        "its parent ends, or --max-seconds.\n\n"
        "Example:\n"
        "  corvane-virtual-phone --link /tmp/phone --received /tmp/got.jsonl &\n"
        "  corvane-send --device /tmp/phone --to 07700900001 --message hi"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    for (const OptionRow &row : rows)
        parser.addOption(row.option);

    auto failure = [&](const QString &reason) {
        *text = reason;
        return PhoneCommandLineResult::Error;
    };
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    if (parser.isSet(help)) {
        *text = parser.helpText();
        return PhoneCommandLineResult::Help;
    }
    if (parser.isSet(version)) {
        *text = QStringLiteral("corvane-virtual-phone %1\n").arg(QStringLiteral(CORVANE_VERSION));
        return PhoneCommandLineResult::Help;
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));

    for (const OptionRow &row : rows) {
        if (!parser.isSet(row.option))
            continue;
        // A repeatable option takes each value; any other keeps the last one.
        const QStringList values = row.option.valueName().isEmpty() ? QStringList {QString()} : parser.values(row.option);
        for (const QString &value : values) {
            const QString refusal = row.apply(value);
            if (!refusal.isEmpty())
                return failure(refusal);
        }
    }
    p.noiseSeed = unsigned(noiseSeed);
    *options = result;
    return PhoneCommandLineResult::Run;
}

} // namespace corvane
