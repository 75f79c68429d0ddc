// The two set-up scripts, run on a copy of themselves with stand-ins for the
// Debian and build tools, so neither installs nor builds anything.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class ScriptsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ensureDepsAsUserPrintsTheRootCommand();
    void ensureDepsAsRootInstallsWhatIsMissing();
    void runConfiguresOnlyWhenNeeded();

private:
    // Runs a copied script as an ordinary user whose packages are all
    // installed, or none of them.
    QProcess *run(const QString &script, bool installed, const QStringList &arguments = {});
    QByteArray logged(const char *name) const;
    QStringList cmakeCalls() const;

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QProcess> m_process;
};

void ScriptsTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("scripts")) && root.mkpath(QStringLiteral("bin")));
    for (const char *name : {"ensure-deps.sh", "run.sh"}) {
        const QString target = root.filePath(QStringLiteral("scripts/") + QLatin1String(name));
        QVERIFY(QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/scripts/") + QLatin1String(name), target));
    }
    QFile lists(root.filePath(QStringLiteral("CMakeLists.txt")));
    QVERIFY(lists.open(QIODevice::WriteOnly));
    lists.close();
    // cmake notes its arguments; configuring leaves a cache and a program.
    QVERIFY(writeScript(root.filePath(QStringLiteral("bin/cmake")), R"(
echo "$*" >> "$SCRIPTS_TEST_ROOT/cmake.log"
case "$1" in -S)
    mkdir -p "$4/src/app" && touch "$4/CMakeCache.txt"
    printf '#!/bin/sh\necho started "$@"\n' > "$4/src/app/corvane" && chmod +x "$4/src/app/corvane";;
esac
)"));
    QVERIFY(writeScript(root.filePath(QStringLiteral("bin/id")), "echo 1000\n"));
}

QProcess *ScriptsTest::run(const QString &script, bool installed, const QStringList &arguments)
{
    QDir root(m_root->path());
    writeScript(root.filePath(QStringLiteral("bin/dpkg-query")),
                installed ? "echo 'install ok installed'\n" : "exit 1\n");
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), root.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
    env.insert(QStringLiteral("SCRIPTS_TEST_ROOT"), m_root->path());
    m_process->setProcessEnvironment(env);
    m_process->start(QStringLiteral("bash"), QStringList{root.filePath(QStringLiteral("scripts/") + script)} + arguments);
    if (!m_process->waitForFinished(30000))
        qWarning("%s did not finish", qPrintable(script));
    return m_process.get();
}

QByteArray ScriptsTest::logged(const char *name) const
{
    QFile log(QDir(m_root->path()).filePath(QLatin1String(name) + QStringLiteral(".log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

QStringList ScriptsTest::cmakeCalls() const
{
    QStringList calls;
    for (const QString &line : QString::fromLocal8Bit(logged("cmake")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        calls << (line.startsWith(QLatin1String("-S")) ? QStringLiteral("configure") : QStringLiteral("build"));
    return calls;
}

void ScriptsTest::ensureDepsAsUserPrintsTheRootCommand()
{
    QProcess *process = run(QStringLiteral("ensure-deps.sh"), false);
    QCOMPARE(process->exitCode(), 1);
    const QString err = QString::fromLocal8Bit(process->readAllStandardError());
    // A minimal Debian has no sudo, and the recommends would double the
    // download. A fresh system may have no package lists yet.
    QVERIFY2(err.contains(QStringLiteral("  su -c 'apt-get update && apt-get install --no-install-recommends "
                                         "build-essential cmake")),
             qPrintable(err));
    // The package steps need file (cpack) and the package test lintian.
    const QStringList words = err.split(QRegularExpression(QStringLiteral("[\\s']+")));
    QVERIFY2(words.contains(QStringLiteral("file")) && words.contains(QStringLiteral("lintian")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("sudo")), qPrintable(err));

    process = run(QStringLiteral("ensure-deps.sh"), true);
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(process->readAllStandardError(), QByteArray());
}

void ScriptsTest::ensureDepsAsRootInstallsWhatIsMissing()
{
    const QDir bin(QDir(m_root->path()).filePath(QStringLiteral("bin")));
    QVERIFY(writeScript(bin.filePath(QStringLiteral("id")), "echo 0\n"));
    QVERIFY(writeScript(bin.filePath(QStringLiteral("apt-get")),
                        "echo \"$DEBIAN_FRONTEND $*\" >> \"$SCRIPTS_TEST_ROOT/apt-get.log\"\n"));
    QProcess *process = run(QStringLiteral("ensure-deps.sh"), false);
    QCOMPARE(process->exitCode(), 0);
    const QList<QByteArray> calls = logged("apt-get").split('\n');
    QCOMPARE(calls.size(), 3); // two calls and the last line end
    QCOMPARE(calls.at(0), QByteArray("noninteractive update -qq"));
    const QList<QByteArray> words = calls.at(1).split(' ');
    QVERIFY2(calls.at(1).startsWith("noninteractive install -y -qq --no-install-recommends build-essential cmake")
                 && words.contains("file") && words.contains("lintian"),
             calls.at(1).constData());

    // Nothing missing: apt-get is not called at all.
    process = run(QStringLiteral("ensure-deps.sh"), true);
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(logged("apt-get").count('\n'), 2);
}

void ScriptsTest::runConfiguresOnlyWhenNeeded()
{
    QProcess *process = run(QStringLiteral("run.sh"), true);
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(process->readAllStandardOutput(), QByteArray("started --demo\n"));
    QCOMPARE(cmakeCalls(), QStringList({"configure", "build"}));

    process = run(QStringLiteral("run.sh"), true, {QStringLiteral("--no-demo")});
    QCOMPARE(process->readAllStandardOutput(), QByteArray("started --no-demo\n"));
    QCOMPARE(cmakeCalls(), QStringList({"configure", "build", "build"}));

    // A changed CMake file is configured again.
    QFile lists(QDir(m_root->path()).filePath(QStringLiteral("CMakeLists.txt")));
    QVERIFY(lists.open(QIODevice::ReadWrite));
    QVERIFY(lists.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    lists.close();
    run(QStringLiteral("run.sh"), true);
    QCOMPARE(cmakeCalls(), QStringList({"configure", "build", "build", "configure", "build"}));
}

QTEST_GUILESS_MAIN(ScriptsTest)
#include "tst_scripts.moc"
