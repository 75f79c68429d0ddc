#include "cli/SendArguments.h"

#include "gsm/NationalLanguage.h"

#include "core/DataFolder.h"
#include "recipients/HomeRegion.h"
#include "sending/SendReport.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QUrl>

#include <optional>

namespace {

const QString kDescription = QStringLiteral(
    "Sends one message to many numbers through a phone or GSM modem on a serial line, with the same job, "
    "number rules and stores as the Corvane window.\n\n"
    "Numbers come from --numbers files (text or RTF, one number per line), --from-report and --to, in that order. "
    "The message "
    "comes from --message or --message-file (UTF-8; one final line end is not part of it); it is cut to "
    "1600 characters.\n\n"
    "--report FILE writes each row's outcome as CSV (number,outcome,answer,time, then how each message was "
    "cut, then delivery,delivery_time,delivery_answer) and keeps it true while the job runs; --from-report FILE "
    "--only not-sent,not-attempted sends again to exactly the rows that did not go, and --report then lists the "
    "whole list (it may name the same file). The outcomes are sent, queued, partly-sent (the first parts of a long "
    "message went: sending it again sends the missing parts), not-sent, not-confirmed (handed to the phone "
    "without an answer: it may have gone), excluded, skipped, not-attempted and invalid (a line of a numbers "
    "file that is no number, its text as the answer). With --delivery-reports the "
    "delivery column says delivered, completed (the centre is done but cannot confirm delivery), not-delivered "
    "(why in delivery_answer) or waiting (no report came yet); --only not-delivered takes those rows.\n\n"
    "--gateway URL sends through a Kannel SMS gateway (its sendsms page) instead of a phone: one request per "
    "row, several at once, a message over the gateway's part limit refused before it goes. The gateway is "
    "checked before the first row; a refused user name or password, or no gateway, sends nothing. queued is a "
    "row the gateway keeps until its link is back; --only queued sends those again. With --delivery-reports "
    "the gateway posts each report to a page of corvane-send's own, at the address and port of the gateway "
    "settings in the data folder (this computer's loopback by default).\n\n"
    "Numbers may be written with spaces, dots, dashes, brackets and a leading \"+\" or \"00\"; one written "
    "without them is a number of the home region (--region, else the system locale's territory).\n\n"
    "Progress goes to standard error. Ctrl-C (or SIGTERM, SIGHUP) stops after the message in progress; a "
    "second one ends at once.\n\n"
    "Exit status: 0 every row sent or deliberately skipped; 1 a row not sent (refused, line failure, stop), "
    "a line of a numbers file that is no number, or a record not saved; "
    "2 bad arguments or input, nothing opened.\n\n"
    "Example:\n"
    "  corvane-send --device /dev/ttyUSB0 --numbers club.txt --message-file notice.txt --save-sent\n\n"
    "To try it without a phone, send through the built-in virtual phone (nothing is sent):\n"
    "  corvane-send --demo --to 07700900001 --message hi --report r.csv");

struct Options
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};
    QCommandLineOption listDevices{QStringLiteral("list-devices"),
                                   QStringLiteral("List every device that can be opened: name and path.")};
    QCommandLineOption probe{QStringLiteral("probe"),
                             QStringLiteral("Check the phone on DEVICE and show its details."), QStringLiteral("DEVICE")};
    QCommandLineOption device{QStringLiteral("device"),
                              QStringLiteral("Send through the phone on PATH (this, --demo or --gateway is required)."),
                              QStringLiteral("PATH")};
    QCommandLineOption demo{QStringLiteral("demo"),
                            QStringLiteral("Send through a built-in virtual phone instead: nothing is sent. "
                                           "With --list-devices, list it too.")};
    QCommandLineOption numbers{QStringLiteral("numbers"),
                               QStringLiteral("Numbers to send to, one per line (repeatable)."), QStringLiteral("FILE")};
    QCommandLineOption to{QStringLiteral("to"), QStringLiteral("A number to send to (repeatable)."),
                          QStringLiteral("NUMBER")};
    QCommandLineOption message{QStringLiteral("message"), QStringLiteral("The message."), QStringLiteral("TEXT")};
    QCommandLineOption messageFile{QStringLiteral("message-file"), QStringLiteral("Read the message from FILE."),
                                   QStringLiteral("FILE")};
    QCommandLineOption allowBlank{QStringLiteral("allow-blank"), QStringLiteral("Send even when the message is empty.")};
    QCommandLineOption unicode{QStringLiteral("unicode"), QStringLiteral("Send as Unicode (UCS2).")};
    QCommandLineOption unicodeIfNeeded{QStringLiteral("unicode-if-needed"),
                                       QStringLiteral("Send as Unicode only when 7-bit would change characters.")};
    QCommandLineOption languageTables{
        QStringLiteral("language-tables"),
        QStringLiteral("National language tables for 7-bit text: None (default), Turkish, Spanish or Portuguese. "
                       "A message they carry takes fewer SMS than Unicode; the recipients' phones must support "
                       "them."),
        QStringLiteral("NAME")};
    QCommandLineOption sendInterval{QStringLiteral("send-interval"),
                                    QStringLiteral("Start a message or part no sooner than MS milliseconds after the "
                                                   "previous one began (default 2000)."),
                                    QStringLiteral("MS")};
    QCommandLineOption flash{QStringLiteral("flash"), QStringLiteral("Send as a flash message (Notification).")};
    QCommandLineOption skipDuplicates{QStringLiteral("skip-duplicates"),
                                      QStringLiteral("Send once to a number listed more than once.")};
    QCommandLineOption exclusions{QStringLiteral("exclusions"),
                                  QStringLiteral("Skip the numbers of the applied exclusion lists; nothing is "
                                                 "sent when none is applied or one cannot be used.")};
    QCommandLineOption saveSent{QStringLiteral("save-sent"), QStringLiteral("Record each sent message in the sent items.")};
    QCommandLineOption saveTemplates{QStringLiteral("save-templates"),
                                     QStringLiteral("Keep the message as a template.")};
    QCommandLineOption pauseEvery{QStringLiteral("pause-every"),
                                  QStringLiteral("Pause after every N sent messages (with --pause)."), QStringLiteral("N")};
    QCommandLineOption pause{QStringLiteral("pause"),
                             QStringLiteral("Length of the pause: 1 to 99 seconds, or whole minutes or hours up to 99."),
                             QStringLiteral("SECONDS")};
    QCommandLineOption smsc{QStringLiteral("smsc"), QStringLiteral("Use this service-centre number instead of the phone's."),
                            QStringLiteral("NUMBER")};
    QCommandLineOption deliveryReports{QStringLiteral("delivery-reports"),
                                       QStringLiteral("Ask the service centre for a delivery report of every "
                                                      "message; --report then tells each row's delivery.")};
    QCommandLineOption waitReports{QStringLiteral("wait-reports"),
                                   QStringLiteral("After the last row, wait up to MINUTES (1 to 1440) for the "
                                                  "delivery reports (with --delivery-reports)."),
                                   QStringLiteral("MINUTES")};
    QCommandLineOption report{QStringLiteral("report"),
                              QStringLiteral("Write each row's outcome to FILE (CSV), kept true while the job runs."),
                              QStringLiteral("FILE")};
    QCommandLineOption fromReport{QStringLiteral("from-report"),
                                  QStringLiteral("Send to the rows of the report FILE whose outcome --only names."),
                                  QStringLiteral("FILE")};
    QCommandLineOption only{QStringLiteral("only"),
                            QStringLiteral("The outcomes --from-report takes, e.g. not-sent,not-attempted."),
                            QStringLiteral("OUTCOMES")};
    QCommandLineOption resourceDir{QStringLiteral("resource-dir"),
                                   QStringLiteral("Keep the data folder in DIR instead of the usual place."),
                                   QStringLiteral("DIR")};
    QCommandLineOption region{QStringLiteral("region"),
                              QStringLiteral("Read numbers written without \"+\" as numbers of the region CC (two "
                                             "letters, e.g. GB; \"none\" for none)."),
                              QStringLiteral("CC")};
    QCommandLineOption retries{QStringLiteral("retries"),
                               QStringLiteral("Try a message the network refuses for a while (congestion, no "
                                              "network for a moment) N more times, after 10 s and then 30 s "
                                              "(default 2; 0 never)."),
                               QStringLiteral("N")};
    QCommandLineOption pinFile{QStringLiteral("pin-file"),
                               QStringLiteral("When the SIM card asks for its PIN, give the first line of FILE (or "
                                              "the environment variable CORVANE_PIN). The PIN is never taken from "
                                              "the command line, where other users could read it."),
                               QStringLiteral("FILE")};
    QCommandLineOption gateway{QStringLiteral("gateway"),
                               QStringLiteral("Send through the Kannel SMS gateway whose sendsms page is URL, e.g. "
                                              "http://127.0.0.1:13013/cgi-bin/sendsms (instead of --device)."),
                               QStringLiteral("URL")};
    QCommandLineOption gatewayUser{QStringLiteral("gateway-user"),
                                   QStringLiteral("The gateway's sendsms user (with --gateway)."), QStringLiteral("NAME")};
    QCommandLineOption gatewayPasswordFile{
        QStringLiteral("gateway-password-file"),
        QStringLiteral("The sendsms user's password: the first line of FILE, which other users must not be able to "
                       "read (chmod 600). It is never taken from the command line."),
        QStringLiteral("FILE")};
    QCommandLineOption gatewayInFlight{QStringLiteral("gateway-in-flight"),
                                       QStringLiteral("Requests to the gateway at once, 1 to 64 (default 8)."),
                                       QStringLiteral("N")};
    QCommandLineOption gatewayMaxParts{
        QStringLiteral("gateway-max-parts"),
        QStringLiteral("The most SMS one message may take, 1 to 255 (default 24): the gateway user's max-messages, "
                       "past which the gateway would cut the text."),
        QStringLiteral("N")};
    QCommandLineOption log{QStringLiteral("log"),
                           QStringLiteral("Write every AT command, answer and loaded line to standard error (for a "
                                          "bug report: numbers and message texts included).")};

    QList<QCommandLineOption> all() const
    {
        return {help,       version,  listDevices,   probe,      device, demo, numbers, to,
                message,    messageFile, allowBlank, unicode,   flash,  skipDuplicates,
                exclusions, saveSent, saveTemplates, pauseEvery, pause,  smsc,    resourceDir,
                unicodeIfNeeded, languageTables, sendInterval, deliveryReports, waitReports, report, fromReport, only,
                region, retries, pinFile, gateway, gatewayUser, gatewayPasswordFile, gatewayInFlight,
                gatewayMaxParts, log};
    }
};

// A whole positive number, or 0.
int positiveNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? value : 0;
}

QString unitText(int value, const char *singular, const char *plural, bool leadingSpace)
{
    const QString word = QString::fromLatin1(value == 1 ? singular : plural);
    if (value < 10)
        return (leadingSpace ? QStringLiteral(" ") : QString()) + QString::number(value) + QStringLiteral("  ") + word;
    return QString::number(value) + QLatin1Char(' ') + word;
}

// A whole number from low to high, or nullopt.
std::optional<int> numberIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// The gateway options into r; the reason when they do not go together.
QString parseGateway(const QCommandLineParser &parser, const Options &o, corvane::SendRequest &r)
{
    const bool given = parser.isSet(o.gateway);
    for (const QCommandLineOption &only : {o.gatewayUser, o.gatewayPasswordFile, o.gatewayInFlight, o.gatewayMaxParts}) {
        if (!given && parser.isSet(only))
            return QStringLiteral("--%1 goes with --gateway URL.").arg(only.names().constLast());
    }
    if (!given)
        return {};
    r.gatewayUrl = parser.value(o.gateway);
    const QUrl url(r.gatewayUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QStringLiteral("--gateway takes the gateway's sendsms address, such as "
                              "http://127.0.0.1:13013/cgi-bin/sendsms, not \"%1\".")
            .arg(r.gatewayUrl);
    if (!url.userInfo().isEmpty() || url.hasQuery())
        return QStringLiteral("--gateway: give the user with --gateway-user and the password with "
                              "--gateway-password-file, not in the address.");
    if (r.demo || !r.device.isEmpty())
        return QStringLiteral("--gateway sends through the gateway: it goes with neither --device nor --demo.");
    if (parser.isSet(o.smsc) || parser.isSet(o.languageTables))
        return QStringLiteral("--smsc and --language-tables are a phone's: the gateway routes and codes messages itself.");
    r.gatewayUser = parser.value(o.gatewayUser);
    r.gatewayPasswordFile = parser.value(o.gatewayPasswordFile);
    if (r.gatewayUser.isEmpty() || r.gatewayPasswordFile.isEmpty())
        return QStringLiteral("--gateway needs --gateway-user NAME and --gateway-password-file FILE.");
    if (parser.isSet(o.gatewayInFlight)) {
        const std::optional<int> value = numberIn(parser.value(o.gatewayInFlight), 1, 64);
        if (!value)
            return QStringLiteral("--gateway-in-flight takes a whole number of 1 to 64, not \"%1\".")
                .arg(parser.value(o.gatewayInFlight));
        r.gatewayInFlight = *value;
    }
    if (parser.isSet(o.gatewayMaxParts)) {
        const std::optional<int> value = numberIn(parser.value(o.gatewayMaxParts), 1, 255);
        if (!value)
            return QStringLiteral("--gateway-max-parts takes a whole number of 1 to 255, not \"%1\".")
                .arg(parser.value(o.gatewayMaxParts));
        r.gatewayMaxParts = *value;
    }
    return {};
}

} // namespace

QString corvane::delayedTimeText(int seconds)
{
    if (seconds <= 0)
        return {};
    if (seconds % 3600 == 0 && seconds / 3600 <= 99)
        return unitText(seconds / 3600, "Hour", "Hours", true);
    if (seconds % 60 == 0 && seconds / 60 <= 99)
        return unitText(seconds / 60, "Minute", "Minutes", true);
    if (seconds <= 99)
        return unitText(seconds, "Seconds", "Seconds", false);
    return {};
}

QString corvane::resourcePathFor(const SendRequest &request)
{
    QStringList arguments{QStringLiteral("corvane-send")};
    if (!request.resourceDir.isEmpty())
        arguments << QStringLiteral("--resource-dir") << request.resourceDir;
    return resolveResourcePath(arguments);
}

corvane::ParsedArguments corvane::parseSendArguments(const QStringList &arguments)
{
    ParsedArguments parsed;
    const Options o;
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(o.all());
    parsed.helpText = parser.helpText();

    const auto fail = [&parsed](const QString &error) {
        parsed.error = error;
        return parsed;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    SendRequest &r = parsed.request;
    r.developerLog = parser.isSet(o.log);
    if (parser.isSet(o.help)) {
        r.action = SendRequest::Action::Help;
        return parsed;
    }
    if (parser.isSet(o.version)) {
        r.action = SendRequest::Action::Version;
        return parsed;
    }
    // Options that take one value must not be given twice: the second would
    // silently win.
    for (const QCommandLineOption &single : {o.probe, o.device, o.message, o.messageFile, o.pauseEvery, o.pause,
                                             o.smsc, o.resourceDir, o.sendInterval, o.report, o.fromReport,
                                             o.only, o.waitReports, o.region, o.pinFile, o.retries, o.gateway,
                                             o.gatewayUser, o.gatewayPasswordFile, o.gatewayInFlight,
                                             o.gatewayMaxParts}) {
        if (parser.values(single).size() > 1)
            return fail(QStringLiteral("--%1 is given more than once.").arg(single.names().constLast()));
    }
    if (parser.isSet(o.listDevices) && parser.isSet(o.probe))
        return fail(QStringLiteral("--list-devices and --probe do not go together."));
    r.demo = parser.isSet(o.demo);
    if (r.demo && (parser.isSet(o.device) || parser.isSet(o.probe)))
        return fail(QStringLiteral("--demo sends through the virtual phone: it goes with neither --device nor --probe."));
    if (parser.isSet(o.listDevices)) {
        r.action = SendRequest::Action::ListDevices;
        return parsed;
    }
    if (parser.isSet(o.probe)) {
        r.action = SendRequest::Action::Probe;
        r.device = parser.value(o.probe);
        if (r.device.isEmpty())
            return fail(QStringLiteral("--probe needs a device path."));
        return parsed;
    }

    r.action = SendRequest::Action::Send;
    // Known even when the arguments are refused: a refused run removes an older report.
    r.reportFile = parser.value(o.report);
    r.fromReport = parser.value(o.fromReport);
    if (parser.isSet(o.region)) {
        r.regionGiven = true;
        const QString region = parser.value(o.region).trimmed();
        r.region = region.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ? QString() : region.toUpper();
        if (!r.region.isEmpty() && !isKnownRegion(r.region))
            return fail(QStringLiteral("--region: \"%1\" is no region (two letters, such as GB or US, or none).")
                            .arg(region));
    }
    r.resourceDir = parser.value(o.resourceDir);
    r.device = parser.value(o.device);
    const QString gatewayError = parseGateway(parser, o, r);
    if (!gatewayError.isEmpty())
        return fail(gatewayError);
    if (r.device.isEmpty() && !r.demo && r.gatewayUrl.isEmpty())
        return fail(QStringLiteral("--device PATH is required to send (--list-devices shows the devices; "
                                   "--demo tries it without a phone; --gateway URL sends through an SMS gateway)."));
    r.numberFiles = parser.values(o.numbers);
    r.typedNumbers = parser.values(o.to);
    if (parser.isSet(o.message) && parser.isSet(o.messageFile))
        return fail(QStringLiteral("Give the message with --message or --message-file, not both."));
    r.messageGiven = parser.isSet(o.message);
    r.message = parser.value(o.message);
    r.messageFile = parser.value(o.messageFile);
    if (parser.isSet(o.messageFile) && r.messageFile.isEmpty())
        return fail(QStringLiteral("--message-file needs a file name."));
    r.allowBlank = parser.isSet(o.allowBlank);
    r.serviceCentre = parser.value(o.smsc);
    if (parser.isSet(o.smsc) && r.serviceCentre.isEmpty())
        return fail(QStringLiteral("Custom SMSC No. details should not be blanked."));

    if (parser.isSet(o.retries)) {
        bool ok = false;
        r.options.retries = parser.value(o.retries).toInt(&ok);
        if (!ok || r.options.retries < 0 || r.options.retries > 10)
            return fail(QStringLiteral("--retries takes a whole number of 0 to 10, not \"%1\".").arg(parser.value(o.retries)));
    }
    r.pinFile = parser.value(o.pinFile);
    if (parser.isSet(o.pinFile) && r.pinFile.isEmpty())
        return fail(QStringLiteral("--pin-file needs a file name."));

    r.reportFile = parser.value(o.report);
    if (parser.isSet(o.report) && r.reportFile.isEmpty())
        return fail(QStringLiteral("--report needs a file name."));
    r.fromReport = parser.value(o.fromReport);
    if (parser.isSet(o.fromReport) && r.fromReport.isEmpty())
        return fail(QStringLiteral("--from-report needs a file name."));
    // Every row of a report would send again what went already.
    if (parser.isSet(o.fromReport) != parser.isSet(o.only))
        return fail(QStringLiteral("--from-report and --only go together: --from-report FILE --only "
                                   "not-sent,not-attempted sends again what did not go."));
    for (const QString &name : parser.value(o.only).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Outcome outcome;
        if (!outcomeFromName(name.trimmed(), &outcome))
            return fail(QStringLiteral("--only: \"%1\" is no outcome (%2).").arg(name, outcomeNames()));
        r.onlyOutcomes.insert(outcome);
    }
    if (parser.isSet(o.only) && r.onlyOutcomes.isEmpty())
        return fail(QStringLiteral("--only needs at least one outcome."));

    SendOptions &opt = r.options;
    opt.unicode = parser.isSet(o.unicode);
    r.unicodeIfNeeded = parser.isSet(o.unicodeIfNeeded);
    if (parser.isSet(o.languageTables)) {
        const std::optional<gsm::NationalLanguage> language = gsm::languageNamed(parser.value(o.languageTables));
        if (!language) {
            QStringList names;
            for (const gsm::NationalLanguage known : gsm::nationalLanguages())
                names << gsm::languageName(known);
            return fail(QStringLiteral("--language-tables: \"%1\" is no language with tables (%2).")
                            .arg(parser.value(o.languageTables), names.join(QStringLiteral(", "))));
        }
        opt.languageTables = *language;
    }
    if (parser.isSet(o.sendInterval)) {
        bool ok = false;
        r.sendIntervalMs = parser.value(o.sendInterval).toInt(&ok);
        if (!ok || r.sendIntervalMs < 0)
            return fail(QStringLiteral("--send-interval takes a whole number of milliseconds, 0 or more, not \"%1\".")
                            .arg(parser.value(o.sendInterval)));
    } else if (!r.gatewayUrl.isEmpty()) {
        r.sendIntervalMs = 0; // the gateway queues and paces for itself
    }
    opt.deliveryReports = parser.isSet(o.deliveryReports);
    if (parser.isSet(o.waitReports)) {
        bool ok = false;
        opt.waitReportsMinutes = parser.value(o.waitReports).toInt(&ok);
        if (!ok || opt.waitReportsMinutes < 1 || opt.waitReportsMinutes > 1440)
            return fail(QStringLiteral("--wait-reports takes whole minutes from 1 to 1440, not \"%1\".")
                            .arg(parser.value(o.waitReports)));
        if (!opt.deliveryReports)
            return fail(QStringLiteral("--wait-reports waits for the reports --delivery-reports asks for: give both."));
    }
    opt.flash = parser.isSet(o.flash);
    opt.skipDuplicates = parser.isSet(o.skipDuplicates);
    opt.exclusion = parser.isSet(o.exclusions);
    opt.saveSentItems = parser.isSet(o.saveSent);
    opt.saveTemplates = parser.isSet(o.saveTemplates);

    // Delayed delivery is on with either option; the job refuses it, with the
    // window's message, when one of the two values is missing.
    opt.delayedDelivery = parser.isSet(o.pauseEvery) || parser.isSet(o.pause);
    if (parser.isSet(o.pauseEvery)) {
        const int every = positiveNumber(parser.value(o.pauseEvery));
        if (every == 0)
            return fail(QStringLiteral("--pause-every takes a whole number of messages above 0, not \"%1\".")
                            .arg(parser.value(o.pauseEvery)));
        opt.delayedCountText = QString::number(every);
    }
    if (parser.isSet(o.pause)) {
        opt.delayedTimeText = delayedTimeText(positiveNumber(parser.value(o.pause)));
        if (opt.delayedTimeText.isEmpty())
            return fail(QStringLiteral("--pause takes 1 to 99 seconds, or whole minutes or hours up to 99, not \"%1\".")
                            .arg(parser.value(o.pause)));
    }
    return parsed;
}
