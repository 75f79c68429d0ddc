#pragma once
// Runs corvane-send as a process and keeps what it said and how it ended.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <functional>

struct SendRun
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// whileRunning (may be empty) is called once the process has started, with it.
inline SendRun runCorvaneSend(const QStringList &arguments, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                              const std::function<void(QProcess &)> &whileRunning = {}, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CORVANE_SEND_PROGRAM), arguments);
    SendRun run;
    if (!process.waitForStarted(10000)) {
        run.err = process.errorString();
        return run;
    }
    if (whileRunning)
        whileRunning(process);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("timed out");
        return run;
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
