#pragma once
// A Kannel on loopback for one test case (see kannel-harness.sh): started in
// start(), stopped by PID in the destructor, so a failing check still stops
// every box. A crash of the test is covered by the script's own watcher.

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

class KannelHarness
{
public:
    enum class Start { Running, Unavailable, Failed };

    KannelHarness() = default;
    KannelHarness(const KannelHarness &) = delete;
    KannelHarness &operator=(const KannelHarness &) = delete;
    ~KannelHarness() { stop(); }

    // extra: variables the script reads (KANNEL_QUEUE_LIMIT, KANNEL_MAX_MESSAGES, ...).
    Start start(const QHash<QString, QString> &extra = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            environment.insert(it.key(), it.value());
        const int code = run({QStringLiteral("start"), QStringLiteral(KANNEL_CACHE_DIR), m_dir.path(),
                              QString::number(QCoreApplication::applicationPid())},
                             environment);
        if (code == 77)
            return Start::Unavailable;
        if (code != 0)
            return Start::Failed;
        m_running = true;
        QFile env(m_dir.filePath(QStringLiteral("env")));
        if (!env.open(QIODevice::ReadOnly))
            return Start::Failed;
        for (const QByteArray &line : env.readAll().split('\n')) {
            const int equals = line.indexOf('=');
            if (equals > 0)
                m_values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        return Start::Running;
    }

    void stop()
    {
        if (m_running)
            run({QStringLiteral("stop"), m_dir.path()}, QProcessEnvironment::systemEnvironment());
        m_running = false;
    }
    void stopSmsc() { run({QStringLiteral("stop-smsc"), m_dir.path()}, QProcessEnvironment::systemEnvironment()); }

    QUrl sendsmsUrl() const { return QUrl(m_values.value(QStringLiteral("SENDSMS_URL"))); }
    QString user() const { return m_values.value(QStringLiteral("USER")); }
    QString password() const { return m_values.value(QStringLiteral("PASSWORD")); }
    QString directory() const { return m_dir.path(); }
    // What the script said when start() did not give Running.
    QString message() const { return m_message; }

    // The log file of a box ("bearerbox", "smsbox").
    QString log(const QString &box) const
    {
        QFile file(m_dir.filePath(box + QStringLiteral(".log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // What fakesmsc printed for the messages it got ("Got message N: <from to text ...>").
    QStringList receivedMessages() const
    {
        QFile out(m_dir.filePath(QStringLiteral("fakesmsc.out")));
        QStringList messages;
        if (out.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : out.readAll().split('\n')) {
                const int at = line.indexOf("Got message ");
                if (at >= 0)
                    messages.append(QString::fromUtf8(line.mid(line.indexOf('<', at))));
            }
        }
        return messages;
    }

private:
    int run(const QStringList &arguments, const QProcessEnvironment &environment)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(KANNEL_HARNESS_SCRIPT), arguments);
        if (!process.waitForFinished(600000)) {
            process.kill();
            process.waitForFinished();
            m_message = QStringLiteral("the harness script did not finish");
            return -1;
        }
        m_message = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir m_dir;
    QHash<QString, QString> m_values;
    QString m_message;
    bool m_running = false;
};

// Settings under which smsbox tries a delivery report again when our
// listener does not take it.
inline QHash<QString, QString> kannelReportRetries()
{
    return {{QStringLiteral("KANNEL_SMSBOX_EXTRA"), QStringLiteral("http-request-retry = 10\nhttp-queue-delay = 1")}};
}

// In a test function: a running harness named by the first argument, or a skip
// (packages not to be had) or a failure with the script's message.
#define KANNEL_START(harness, ...)                                                              \
    do {                                                                                        \
        const auto started_ = (harness).start(__VA_ARGS__);                                     \
        if (started_ == KannelHarness::Start::Unavailable)                                      \
            QSKIP(qPrintable((harness).message()));                                             \
        QVERIFY2(started_ == KannelHarness::Start::Running, qPrintable((harness).message()));   \
    } while (false)
