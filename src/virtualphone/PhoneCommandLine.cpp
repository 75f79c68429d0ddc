#include "virtualphone/PhoneCommandLine.h"

#include <QCommandLineParser>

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

} // namespace

PhoneCommandLineResult parsePhoneCommandLine(const QStringList &arguments, PhoneOptions *options, QString *text)
{
    const VirtualPhoneProfile defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A phone on a pseudo-terminal that answers AT commands. Prints the device path as its first line."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Make a symbolic link to the device at <path>."),
                                  QStringLiteral("path"));
    const QCommandLineOption received(QStringLiteral("received"),
                                      QStringLiteral("Append one JSON line per received message to <file>."),
                                      QStringLiteral("file"));
    const QCommandLineOption maxSeconds(QStringLiteral("max-seconds"),
                                        QStringLiteral("End after <n> seconds (default 3600)."), QStringLiteral("n"),
                                        QStringLiteral("3600"));
    const QCommandLineOption noEcho(QStringLiteral("no-echo"), QStringLiteral("Start with echo off (as after ATE0)."));
    const QCommandLineOption cmgf(QStringLiteral("cmgf-modes"),
                                  QStringLiteral("AT+CMGF=? list, e.g. \"(0,1)\", \"(1)\"; \"\" for OK alone, ERROR."),
                                  QStringLiteral("list"), defaults.cmgfModes);
    const QCommandLineOption sets(QStringLiteral("character-sets"),
                                  QStringLiteral("AT+CSCS=? sets, comma-separated (default IRA,GSM,UCS2,HEX)."),
                                  QStringLiteral("list"), defaults.characterSets.join(QLatin1Char(',')));
    const QCommandLineOption dataInSet(QStringLiteral("data-in-character-set"),
                                       QStringLiteral("Read text-mode data in the set in force (GSM: a septet per byte)."));
    const QCommandLineOption parametersInSet(QStringLiteral("parameters-in-character-set"),
                                             QStringLiteral("In UCS2, take the AT+CMGS number only as UCS2 hex."));
    const QCommandLineOption refusePrompts(QStringLiteral("refuse-prompts"),
                                           QStringLiteral("Answer these AT+CMGS commands ERROR (1-based, comma-separated)."),
                                           QStringLiteral("list"));
    const QCommandLineOption rejectCsms(QStringLiteral("reject-csms"), QStringLiteral("Answer AT+CSMS=0 with ERROR."));
    const QCommandLineOption rejectAt(QStringLiteral("reject-at"), QStringLiteral("Answer AT with ERROR."));
    const QCommandLineOption rejectMode(QStringLiteral("reject-mode-setting"),
                                        QStringLiteral("Answer AT+CMGF=<mode> with ERROR."));
    const QCommandLineOption manufacturer(QStringLiteral("manufacturer"), QStringLiteral("AT+GMI answer."),
                                          QStringLiteral("text"), defaults.manufacturer);
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("AT+GMM answer."), QStringLiteral("text"),
                                   defaults.model);
    const QCommandLineOption imei(QStringLiteral("imei"), QStringLiteral("AT+CGSN answer."), QStringLiteral("text"),
                                  defaults.imei);
    const QCommandLineOption imsi(QStringLiteral("imsi"), QStringLiteral("AT+CIMI answer."), QStringLiteral("text"),
                                  defaults.imsi);
    const QCommandLineOption battery(QStringLiteral("battery"), QStringLiteral("AT+CBC answer after \"+CBC: \"."),
                                     QStringLiteral("text"), defaults.battery);
    const QCommandLineOption signal(QStringLiteral("signal"), QStringLiteral("AT+CSQ answer after \"+CSQ: \"."),
                                    QStringLiteral("text"), defaults.signal);
    const QCommandLineOption operatorName(QStringLiteral("operator"),
                                          QStringLiteral("AT+COPS? answer after \"+COPS: \"."), QStringLiteral("text"),
                                          defaults.operatorName);
    const QCommandLineOption revision(QStringLiteral("revision"), QStringLiteral("AT+GMR answer."),
                                      QStringLiteral("text"), defaults.revision);
    const QCommandLineOption serviceCentre(QStringLiteral("service-centre"),
                                           QStringLiteral("AT+CSCA? answer after \"+CSCA: \"; \"\" for none."),
                                           QStringLiteral("text"), defaults.serviceCentre);
    const QCommandLineOption undefinedQueries(QStringLiteral("undefined-queries"),
                                              QStringLiteral("Commands answered \"Undefined\", e.g. +GMI,+GMR."),
                                              QStringLiteral("names"));
    const QCommandLineOption errorQueries(QStringLiteral("error-queries"), QStringLiteral("Commands answered ERROR, e.g. +CBC."),
                                          QStringLiteral("names"));
    const QCommandLineOption answerLatency(QStringLiteral("answer-latency"),
                                           QStringLiteral("Wait <ms> before every answer."), QStringLiteral("ms"),
                                           QStringLiteral("0"));
    const QCommandLineOption submissionLatency(QStringLiteral("submission-latency"),
                                               QStringLiteral("Wait <ms> more before answering a message."),
                                               QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption refuse(QStringLiteral("refuse-submissions"),
                                    QStringLiteral("Refuse these submissions (1-based, comma-separated)."),
                                    QStringLiteral("list"));
    const QCommandLineOption refuseAfter(QStringLiteral("refuse-after"),
                                         QStringLiteral("Refuse every submission after the <n>th."), QStringLiteral("n"));
    const QCommandLineOption hangUpAfter(QStringLiteral("hang-up-after"),
                                         QStringLiteral("Hang up at the <n>th accepted submission."), QStringLiteral("n"));
    const QCommandLineOption silent(QStringLiteral("silent-after-message-end"),
                                    QStringLiteral("Accept messages but never answer their end."));
    const QCommandLineOption unsolicited(QStringLiteral("unsolicited-every"),
                                         QStringLiteral("Send +CMTI every <ms> between answers."), QStringLiteral("ms"),
                                         QStringLiteral("0"));
    parser.addOptions({help, link, received, maxSeconds, noEcho, cmgf, sets, dataInSet, parametersInSet, refusePrompts,
                       rejectCsms, rejectAt, rejectMode, manufacturer, model,
                       imei, imsi, battery, signal, operatorName, revision, serviceCentre, undefinedQueries,
                       errorQueries, answerLatency, submissionLatency, refuse, refuseAfter, hangUpAfter, silent,
                       unsolicited});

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
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));

    PhoneOptions result;
    VirtualPhoneProfile &p = result.profile;
    result.link = parser.value(link);
    result.receivedPath = parser.value(received);
    p.echo = !parser.isSet(noEcho);
    p.cmgfModes = parser.value(cmgf);
    p.characterSets = parser.value(sets).split(QLatin1Char(','), Qt::SkipEmptyParts);
    p.readsDataInCharacterSet = parser.isSet(dataInSet);
    p.parametersInCharacterSet = parser.isSet(parametersInSet);
    p.rejectCsms = parser.isSet(rejectCsms);
    p.rejectAt = parser.isSet(rejectAt);
    p.rejectModeSetting = parser.isSet(rejectMode);
    p.manufacturer = parser.value(manufacturer);
    p.model = parser.value(model);
    p.imei = parser.value(imei);
    p.imsi = parser.value(imsi);
    p.battery = parser.value(battery);
    p.signal = parser.value(signal);
    p.operatorName = parser.value(operatorName);
    p.revision = parser.value(revision);
    p.serviceCentre = parser.value(serviceCentre);
    p.undefinedQueries = nameSet(parser.value(undefinedQueries));
    p.errorQueries = nameSet(parser.value(errorQueries));
    p.silentAfterMessageEnd = parser.isSet(silent);

    struct Number { const QCommandLineOption &option; int minimum; int *target; };
    const Number numbers[] = {
        {maxSeconds, 1, &result.maxSeconds},
        {answerLatency, 0, &p.answerLatencyMs},
        {submissionLatency, 0, &p.submissionLatencyMs},
        {unsolicited, 0, &p.unsolicitedEveryMs},
        {refuseAfter, 0, &p.refuseAfter},
        {hangUpAfter, 1, &p.hangUpAfter},
    };
    for (const Number &number : numbers) {
        if (parser.isSet(number.option) && !toInt(parser.value(number.option), number.minimum, number.target))
            return failure(QStringLiteral("--%1 needs a whole number of at least %2")
                               .arg(number.option.names().constFirst())
                               .arg(number.minimum));
    }
    struct OrderList { const QCommandLineOption &option; QSet<int> *target; };
    for (const OrderList &list : {OrderList{refuse, &p.refuseSubmissions}, OrderList{refusePrompts, &p.refusePrompts}}) {
        for (const QString &entry : parser.value(list.option).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            int order = 0;
            if (!toInt(entry.trimmed(), 1, &order))
                return failure(QStringLiteral("--%1 needs 1-based numbers").arg(list.option.names().constFirst()));
            list.target->insert(order);
        }
    }
    *options = result;
    return PhoneCommandLineResult::Run;
}

} // namespace corvane
