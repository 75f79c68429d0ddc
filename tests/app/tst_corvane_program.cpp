// The corvane program itself: its options, its data folder and its picture.

#include "support/FileMode.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

class CorvaneProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void freshResourceFolderAndPicture_data();
    void freshResourceFolderAndPicture();
    void answersWithoutStartingUp_data();
    void answersWithoutStartingUp();
    void helpListsEveryOption();
    void everyWindowPictured();
    void unknownWindowRefused();
};

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts corvane; platform empty runs it with no window system at all.
std::unique_ptr<QProcess> startCorvane(const QStringList &arguments,
                                       const QString &platform = QStringLiteral("offscreen"))
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVANE_RESOURCE_DIR"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (platform.isEmpty())
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    program->setProcessEnvironment(env);
    program->start(QStringLiteral(CORVANE_PROGRAM), arguments);
    return program;
}

// Waits for a started corvane to end.
Run finish(QProcess &program)
{
    Run run;
    if (program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit)
        run.exitCode = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

Run runCorvane(const QStringList &arguments, const QString &platform = QStringLiteral("offscreen"))
{
    return finish(*startCorvane(arguments, platform));
}

int sampledColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace


void CorvaneProgramTest::answersWithoutStartingUp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display"); // offscreen platform, else no display at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");  // what standard output starts with
    QTest::addColumn<QString>("err");  // a part of standard error

    const QString usage = QStringLiteral("Usage: corvane [OPTION]...\n");
    const QString version = QStringLiteral("corvane " CORVANE_VERSION "\n");
    for (bool display : {true, false}) {
        const char *where = display ? "display" : "no display";
        QTest::addRow("--help, %s", where) << QStringList{"--help"} << display << 0 << usage << QString();
        QTest::addRow("-h, %s", where) << QStringList{"-h"} << display << 0 << usage << QString();
        QTest::addRow("--version, %s", where) << QStringList{"--version"} << display << 0 << version << QString();
        QTest::addRow("unknown option, %s", where) << QStringList{"--bogus"} << display << 2 << QString()
                                                   << QStringLiteral("corvane: Unknown option 'bogus'.");
    }
    QTest::newRow("no display") << QStringList{"--demo"} << false << 1 << QString()
                                << QStringLiteral("corvane needs a graphical session");
}

void CorvaneProgramTest::answersWithoutStartingUp()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("CORVANE_RESOURCE_DIR"), dir.filePath(QStringLiteral("Resources")));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    if (err.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        QVERIFY2(!stdErr.contains(QStringLiteral("plugin")), qPrintable(stdErr));
    }
    if (exitCode == 1) {
        // One line, and it names a way to the demo that works from any
        // folder: the program was started by its path, so by that path.
        QCOMPARE(stdErr.count(QLatin1Char('\n')), 1);
        QVERIFY2(stdErr.contains(QStringLiteral("xvfb-run -a " CORVANE_PROGRAM " --demo")), qPrintable(stdErr));
    }
    // Nothing was started: no data folder anywhere.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void CorvaneProgramTest::freshResourceFolderAndPicture_data()
{
    QTest::addColumn<bool>("joined");
    QTest::newRow("--resource-dir DIR") << false;
    QTest::newRow("--resource-dir=DIR") << true;
}

void CorvaneProgramTest::freshResourceFolderAndPicture()
{
    QFETCH(bool, joined);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString resources = dir.filePath(QStringLiteral("deep/Resources"));
    const QString picture = dir.filePath(QStringLiteral("window.png"));

    QStringList arguments;
    if (joined)
        arguments << QStringLiteral("--resource-dir=") + resources;
    else
        arguments << QStringLiteral("--resource-dir") << resources;
    arguments << QStringLiteral("--screenshot") << picture;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("CORVANE_RESOURCE_DIR"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QString data = resources + QStringLiteral("/CORVANE_DATA");
    QCOMPARE(fileMode(resources), 0700);
    QCOMPARE(fileMode(data), 0700);
    QCOMPARE(fileMode(data + QStringLiteral("/Exclusion")), 0700);
    for (const char *file : {"SentItem.KOLT", "Templates.KOLT", "AppExclusion.KOLT", "Exclusion/ExListIndex.KOLT"})
        QCOMPARE(fileMode(data + QLatin1Char('/') + QLatin1String(file)), 0600);

    const QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 800 && image.height() >= 500);
}

void CorvaneProgramTest::helpListsEveryOption()
{
    const Run help = runCorvane({QStringLiteral("--help")}, QString());
    QCOMPARE(help.exitCode, 0);
    for (const char *option : {"--resource-dir=DIR", "--demo", "--no-demo", "--log", "--screenshot=FILE",
                               "--screenshot-window=NAME", "--screenshot-windows", "--help", "--version"})
        QVERIFY2(help.out.contains(option), option);
}

void CorvaneProgramTest::everyWindowPictured()
{
    const Run list = runCorvane({QStringLiteral("--screenshot-windows")}, QString());
    QCOMPARE(list.exitCode, 0);
    const QStringList names = QString::fromUtf8(list.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(names.contains(QStringLiteral("main-window")));
    QVERIFY(names.contains(QStringLiteral("device-wizard")));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each picture is taken in a scratch data folder of its own, so they are taken at once.
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const QString &name : names)
        programs.push_back(startCorvane({QStringLiteral("--screenshot"), dir.filePath(name + QStringLiteral(".png")),
                                         QStringLiteral("--screenshot-window"), name}));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const QString picture = dir.filePath(name + QStringLiteral(".png"));
        const Run run = finish(*programs.at(size_t(i)));
        QVERIFY2(run.exitCode == 0, qPrintable(name + QLatin1Char(' ') + QString::fromUtf8(run.err)));
        const QImage image(picture);
        QVERIFY2(image.width() >= 300 && image.height() >= 120, qPrintable(name));
        // A drawn window (background, frames, text), not an empty surface.
        QVERIFY2(sampledColours(image) >= 3, qPrintable(name));
    }
}

void CorvaneProgramTest::unknownWindowRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("x.png"));
    const Run run = runCorvane({QStringLiteral("--screenshot"), picture, QStringLiteral("--screenshot-window"),
                                QStringLiteral("no-such-window")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("no-such-window"));
    QVERIFY(!QFileInfo::exists(picture));
}

QTEST_GUILESS_MAIN(CorvaneProgramTest)
#include "tst_corvane_program.moc"
