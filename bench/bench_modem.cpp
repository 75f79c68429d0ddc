// The AT dialogues against the virtual phone: how close the phone queries and
// a three-part PDU submission come to their floor: the phone's own answer
// latency, and for the parts the pace, max(pace, phone time) per part.

#include "Bench.h"

#include "modem/MFCSMS.h"
#include "virtualphone/VirtualPhone.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

constexpr int kRuns = 3;
constexpr int kPaceMs = 200;

struct NullDetails : corvane::PhoneDetailSink
{
    void showPhoneDetail(corvane::PhoneDetail, const QString &) override {}
};

struct Timing
{
    double ms = 0;   // best of the runs
    double floorMs = 0;
    bool ok = true;
};

// Runs dialogue on a fresh phone kRuns times; the phone time is one answer
// latency per answer the phone gave (one per command line, and one more per
// message end). The floor is that time, and for paced submissions
// max(pace, phone time of one) for every one but the last.
template<class Dialogue>
Timing measure(int latencyMs, double readTimeoutSeconds, int pacedSubmissions, Dialogue dialogue)
{
    Timing timing;
    timing.ms = 1e12;
    for (int run = 0; run < kRuns; ++run) {
        corvane::VirtualPhoneProfile profile;
        profile.answerLatencyMs = latencyMs;
        corvane::VirtualPhone phone(profile);
        if (!phone.start()) {
            timing.ok = false;
            return timing;
        }
        MFCSMS modem;
        modem.initPort(phone.devicePath());
        modem.setReadTimeout(readTimeoutSeconds);
        modem.setSendPace(kPaceMs);
        const qsizetype before = phone.commandLog().size() + phone.submissions().size();
        QElapsedTimer timer;
        timer.start();
        timing.ok = dialogue(modem) && timing.ok;
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        const qsizetype answers = phone.commandLog().size() + phone.submissions().size() - before;
        timing.ms = std::min(timing.ms, elapsed);
        const double phoneMs = double(answers) * latencyMs;
        if (pacedSubmissions > 1) {
            const double each = phoneMs / pacedSubmissions;
            timing.floorMs = (pacedSubmissions - 1) * std::max(double(kPaceMs), each) + each;
        } else {
            timing.floorMs = phoneMs;
        }
        modem.closePort();
    }
    return timing;
}

void report(const char *what, int latencyMs, const Timing &timing, const char *silenceMinimum)
{
    const QString ratio = timing.floorMs > 0 ? QStringLiteral("%1x").arg(timing.ms / timing.floorMs, 0, 'f', 2)
                                             : QStringLiteral("n/a (floor 0)");
    bench::print(QStringLiteral("%1, latency %2 ms: %3 ms, floor %4 ms, ratio %5%6; reads that wait for silence: %7")
                     .arg(QString::fromUtf8(what))
                     .arg(latencyMs)
                     .arg(timing.ms, 0, 'f', 1)
                     .arg(timing.floorMs, 0, 'f', 0)
                     .arg(ratio)
                     .arg(timing.ok ? QString() : QStringLiteral(" (DIALOGUE FAILED)"))
                     .arg(QString::fromUtf8(silenceMinimum)));
}

} // namespace

CORVANE_BENCH("modem: phone queries and a three-part PDU submission")
{
    const QString threeParts(400, QLatin1Char('m'));
    for (const int latency : {0, 50}) {
        NullDetails details;
        const Timing queries = measure(latency, 1.0, 0, [&](MFCSMS &modem) {
            return modem.Read_Ph_Values(0, &details);
        });
        report("Read_Ph_Values", latency, queries, ">= 10 s at 1 s per read");

        const Timing submission = measure(latency, 5.0, 3, [&](MFCSMS &modem) {
            return modem.Send_PDU_SMS(0, QStringLiteral("+447700900001"), threeParts, QString(), false, false);
        });
        report("three-part PDU submission (pace 200 ms)", latency, submission,
               ">= 30 s at 5 s per read");
    }
}
