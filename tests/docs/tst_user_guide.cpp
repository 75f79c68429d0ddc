// The user guide says only what the programs do: every phone number it gives
// as an example is one the window accepts, and every option it names is one
// the program it names has; every option of corvane-send is explained.

#include "recipients/ExclusionNumbers.h"
#include "recipients/HomeRegion.h"
#include "recipients/NumberRules.h"
#include "recipients/RecipientList.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

QString guideText()
{
    QFile file(QStringLiteral(CORVANE_USER_GUIDE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", CORVANE_USER_GUIDE);
    return QString::fromUtf8(file.readAll());
}

const QRegularExpression &optionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    return pattern;
}

QSet<QString> optionsIn(const QString &text)
{
    QSet<QString> options;
    for (const QRegularExpressionMatch &match : optionPattern().globalMatch(text))
        options.insert(match.captured());
    return options;
}

QSet<QString> helpOptions(const char *program)
{
    QProcess process;
    process.start(QString::fromLocal8Bit(program), {QStringLiteral("--help")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("%s --help failed", program);
    return optionsIn(QString::fromUtf8(process.readAllStandardOutput()));
}

// The chapter of the guide under a first-level heading, up to the next one.
QString chapter(const QString &guide, const QString &heading)
{
    const qsizetype start = guide.indexOf(QStringLiteral("\n# ") + heading + QLatin1Char('\n'));
    if (start < 0)
        return {};
    const qsizetype end = guide.indexOf(QStringLiteral("\n# "), start + 3);
    return guide.mid(start, end < 0 ? -1 : end - start);
}

// The command lines of the guide's examples (indented by four spaces, "\"
// continued), as one line each.
QStringList exampleCommands(const QString &guide)
{
    QStringList commands;
    QString pending;
    for (const QString &line : guide.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("    ")) && pending.isEmpty())
            continue;
        QString text = line.trimmed();
        const bool continued = text.endsWith(QLatin1Char('\\'));
        if (continued)
            text.chop(1);
        pending += text + QLatin1Char(' ');
        if (!continued) {
            commands << pending.trimmed();
            pending.clear();
        }
    }
    return commands;
}

} // namespace

class UserGuideTest : public QObject
{
    Q_OBJECT
private slots:
    void numberExamplesAreAccepted();
    void optionsAreTheProgramsOwn();
};

void UserGuideTest::numberExamplesAreAccepted()
{
    // A phone number as people write it: "+", "0" or "(" first, then digits
    // with dashes, spaces or parentheses, seven digits at least. Device paths
    // (/dev/ttyUSB0) and counts (1600 characters) are not numbers.
    static const QRegularExpression candidate(QStringLiteral("(?<![\\w/.+-])[+0(][\\d() -]*\\d"));
    QStringList examples;
    for (const QRegularExpressionMatch &match : candidate.globalMatch(guideText())) {
        const QString text = match.captured().trimmed();
        if (text.count(QRegularExpression(QStringLiteral("\\d"))) >= 7)
            examples << text;
    }
    // The tour's and the command line's examples at least.
    for (const char *expected : {"+44 7700 900123", "+44-7700-900123", "07700900001"})
        QVERIFY2(examples.contains(QLatin1String(expected)), qPrintable(examples.join(QLatin1String(" | "))));

    // The guide's national examples are the United Kingdom's, as it says.
    const corvane::ScopedHomeRegion region(QStringLiteral("GB"));
    const corvane::RecipientList list;
    const corvane::ExclusionNumbers exclusions;
    for (const QString &example : std::as_const(examples)) {
        const corvane::NumberCheck check = corvane::checkTypedNumber(example, false, false, list, exclusions);
        QVERIFY2(check == corvane::NumberCheck::Accepted,
                 qPrintable(QStringLiteral("the guide's example \"%1\" is refused").arg(example)));
    }
}

void UserGuideTest::optionsAreTheProgramsOwn()
{
    const QString guide = guideText();
    const QSet<QString> window = helpOptions(CORVANE_PROGRAM);
    const QSet<QString> send = helpOptions(CORVANE_SEND_PROGRAM);
    const QSet<QString> phone = helpOptions(CORVANE_VIRTUAL_PHONE_PROGRAM);
    QVERIFY(send.contains(QLatin1String("--device")) && window.contains(QLatin1String("--demo"))
            && phone.contains(QLatin1String("--link")));

    // Each example command uses its own program's options.
    const QList<QPair<QString, QSet<QString>>> programs = {
        {QStringLiteral("corvane-virtual-phone "), phone},
        {QStringLiteral("corvane-send "), send},
        {QStringLiteral("corvane "), window},
    };
    for (const QString &command : exampleCommands(guide)) {
        // A command may follow another's prompt or a variable (X=1 corvane).
        for (const auto &[name, options] : programs) {
            const qsizetype at = command.indexOf(name);
            if (at < 0 || (at > 0 && command.at(at - 1) != QLatin1Char(' ')))
                continue;
            for (const QString &option : optionsIn(command))
                QVERIFY2(options.contains(option), qPrintable(QStringLiteral("%1 in \"%2\"").arg(option, command)));
            break;
        }
    }

    // Everything the command-line chapter names is corvane-send's, and it
    // explains every option corvane-send has.
    const QString cli = chapter(guide, QStringLiteral("Sending from the command line"));
    QVERIFY(!cli.isEmpty());
    for (const QString &option : optionsIn(cli))
        QVERIFY2(send.contains(option), qPrintable(option + QStringLiteral(" is no corvane-send option")));
    for (const QString &option : send)
        QVERIFY2(guide.contains(option), qPrintable(QStringLiteral("the guide does not explain ") + option));

    // Elsewhere in prose, an option is one of the three programs'.
    const QSet<QString> any = window + send + phone;
    for (const QString &option : optionsIn(guide))
        QVERIFY2(any.contains(option), qPrintable(option + QStringLiteral(" is no option of any program")));
}

QTEST_GUILESS_MAIN(UserGuideTest)
#include "tst_user_guide.moc"
