// Debian's gammu, an outside client, against the virtual phone: it must find
// the phone's identity and send one-part and three-part messages that arrive
// exactly. Skipped where gammu is not installed.
#include "virtualphone/VirtualPhone.h"

#include <QtTest>

using corvane::VirtualPhone;

namespace {

// The messages of the received-messages file, in order.
QStringList receivedTexts(const QString &path)
{
    QStringList texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value("kind").toString() == QLatin1String("message"))
            texts.append(object.value("text").toString());
    }
    return texts;
}

} // namespace

class GammuTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void identifyShowsThePhone();
    void sendsms_data();
    void sendsms();
    void getallsmsReadsHeldMessages();

private:
    bool startPhone(const corvane::VirtualPhoneProfile &profile = {});
    // Runs gammu with a configuration of its own that names the phone; its standard output.
    QByteArray gammu(const QStringList &arguments, int *exitCode);

    QString m_gammu;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<VirtualPhone> m_phone;
};

void GammuTest::init()
{
    m_gammu = QStandardPaths::findExecutable("gammu");
    if (m_gammu.isEmpty())
        QSKIP("gammu is not installed (Debian package gammu)");
    // A phone and a folder of its own for each case.
    m_phone.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

bool GammuTest::startPhone(const corvane::VirtualPhoneProfile &profile)
{
    m_phone = std::make_unique<VirtualPhone>(profile);
    m_phone->setJsonLogPath(m_dir->filePath("received.jsonl"));
    QFile config(m_dir->filePath("gammurc"));
    return m_phone->start(m_dir->filePath("phone")) && config.open(QIODevice::WriteOnly)
           && config.write("[gammu]\ndevice = " + QFile::encodeName(m_phone->devicePath()) + "\nconnection = at\n") > 0;
}

QByteArray GammuTest::gammu(const QStringList &arguments, int *exitCode)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_dir->path());
    // gammu reads its text arguments in the locale's character set; ours are
    // UTF-8, also where the user has no locale set (a fresh minimal system).
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(m_gammu, QStringList {"-c", m_dir->filePath("gammurc")} + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput() + process.readAllStandardError();
}

void GammuTest::identifyShowsThePhone()
{
    QVERIFY(startPhone());
    int exitCode = 0;
    const QString output = QString::fromUtf8(gammu({"identify"}, &exitCode));
    QVERIFY2(exitCode == 0, qPrintable(output));
    const QStringList expected {"Manufacturer\\s+: Corvane", "Model\\s+: .*Virtual Phone VP-1",
                                "Firmware\\s+: VP1.0.0", "IMEI\\s+: 356938035643809"};
    for (const QString &line : expected)
        QVERIFY2(output.contains(QRegularExpression(line)), qPrintable(line + " not in:\n" + output));
}

void GammuTest::sendsms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parts");

    QTest::newRow("one part") << QStringLiteral("Hello from gammu: 1+1=2, (ok?) @home") << 1;
    QString words;
    for (int i = 0; words.size() < 380; ++i)
        words += QStringLiteral(" word%1").arg(i, 3, 10, QLatin1Char('0'));
    // The extension characters take two septets each, so the escapes cross part ends too.
    QTest::newRow("three parts") << QStringLiteral("Prices: 5€ [list] {a|b} ~x^ \\ end;") + words << 3;
}

void GammuTest::sendsms()
{
    QFETCH(QString, text);
    QFETCH(int, parts);
    QVERIFY(startPhone());
    int exitCode = 0;
    const QStringList arguments {"sendsms", "TEXT", "+447700900456", "-autolen", QString::number(text.size()),
                                 "-text", text};
    const QByteArray output = gammu(arguments, &exitCode);
    QVERIFY2(exitCode == 0, output.constData());
    QVERIFY(m_phone->waitForMessages(1, 5000));
    QCOMPARE(m_phone->submissions().size(), parts);
    QCOMPARE(receivedTexts(m_dir->filePath("received.jsonl")), QStringList {text});
    QCOMPARE(m_phone->messages().constFirst().destination, QStringLiteral("+447700900456"));
}

void GammuTest::getallsmsReadsHeldMessages()
{
    corvane::VirtualPhoneProfile profile;
    profile.heldMessages = {{"+447700900456", "Hello"}, {"07700900111", "Привет"},
                            {"+447700900789", "Grüße € [1]", "SM", true}};
    QVERIFY(startPhone(profile));
    int exitCode = 0;
    const QString output = QString::fromUtf8(gammu({"getallsms"}, &exitCode));
    QVERIFY2(exitCode == 0, qPrintable(output));
    const QStringList expected {"Remote number\\s+: \"\\+447700900456\"", "Status\\s+: UnRead\\s+Hello\\s",
                                "Coding\\s+: Unicode", "Remote number\\s+: \"07700900111\"", "\\sПривет\\s",
                                "Status\\s+: Read\\s+Grüße € \\[1\\]\\s", "Sent\\s+: Mon Jan  5 09:30:00 2026 \\+0000",
                                "3 SMS parts in 3 SMS sequences"};
    for (const QString &pattern : expected)
        QVERIFY2(output.contains(QRegularExpression(pattern)), qPrintable(pattern + " not in:\n" + output));
}

QTEST_GUILESS_MAIN(GammuTest)
#include "tst_gammu.moc"
