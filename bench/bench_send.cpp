// A send of 20 one-part messages through the main window and a virtual
// phone, at the job's default pace: seconds per message against the floor
// (max(pace, phone time) per message but the last, which costs its phone
// time), and the longest time the interface thread was kept from its event loop.

#include "Bench.h"

#include "ui/sending/SendRig.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kMessages = 20;
constexpr int kAnswerLatencyMs = 50;
constexpr int kSubmissionLatencyMs = 300;

} // namespace

CORVANE_BENCH("send: 20 messages through the progress window")
{
    QTemporaryDir data;
    ScriptedPrompter prompter;

    corvane::VirtualPhoneProfile profile;
    profile.answerLatencyMs = kAnswerLatencyMs;
    profile.submissionLatencyMs = kSubmissionLatencyMs;
    corvane::VirtualPhone phone(profile);
    QString error;
    if (!phone.start({}, &error)) {
        bench::print(QStringLiteral("skipped: virtual phone: ") + error);
        return;
    }

    SendRig rig(data.path());
    rig.window->show();
    rig.selectDevice(phone);
    QStringList numbers;
    for (int i = 0; i < kMessages; ++i)
        numbers << QStringLiteral("55500%1").arg(i, 2, 10, QLatin1Char('0'));
    rig.addRows(numbers, QStringLiteral("Benchmark message"));

    QElapsedTimer clock;
    qint64 firstRowAt = -1;
    QObject::connect(rig.progress(), &Send_Modeless::currentNumberTextShown, rig.window.get(), [&](const QString &) {
        if (firstRowAt < 0)
            firstRowAt = clock.elapsed();
    });
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    qint64 longestGapAt = 0;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (now - lastTick > longestGap) {
            longestGap = now - lastTick;
            longestGapAt = now;
        }
        lastTick = now;
    });

    clock.start();
    beat.start();
    rig.window->Send_SMS_Btn();
    while (rig.finishedJobs == 0 || rig.runner()->isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 endedAt = clock.elapsed();
    beat.stop();

    const int received = int(phone.messages().size());
    const double perMessage = (endedAt - firstRowAt) / 1000.0 / kMessages;
    // Per message: the prompt and the final answer each wait the answer latency.
    const double phoneSeconds = (kSubmissionLatencyMs + 2 * kAnswerLatencyMs) / 1000.0;
    const double pace = corvane::SendJobSettings().paceMs / 1000.0;
    const double floor = ((kMessages - 1) * std::max(pace, phoneSeconds) + phoneSeconds) / kMessages;
    bench::print(QStringLiteral("messages received: %1 of %2").arg(received).arg(kMessages));
    bench::print(QStringLiteral("seconds per message: %1 s").arg(perMessage, 0, 'f', 3));
    bench::print(QStringLiteral("floor per message: %1 s").arg(floor, 0, 'f', 3));
    bench::print(QStringLiteral("ratio to floor: %1 (target at most 1.1)").arg(perMessage / floor, 0, 'f', 3));
    bench::print(QStringLiteral("longest interface-thread stall: %1 ms, %2 s into the job (target under 50 ms)")
                     .arg(longestGap)
                     .arg(longestGapAt / 1000.0, 0, 'f', 2));
    bench::print(QStringLiteral("first row shown at: %1 s").arg(firstRowAt / 1000.0, 0, 'f', 2));
}

