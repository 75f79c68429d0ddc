#pragma once
// Delayed delivery: the pause settings read from the two option lists, the
// pause texts and the countdown tick, as pure functions the send job and the
// windows' timers share.

#include <QString>

#include <atomic>
#include <cstdint>

// The pause time still to go: milliseconds while the job waits (seconds for a
// moment inside a countdown tick). Written by the job and the countdown tick.
extern std::atomic<int32_t> GSM_Pause_Delay_Time;

namespace corvane {

struct PauseSettings
{
    int32_t batchSize = 0; // sent messages per batch; 0: no pause
    QString unit;          // "S", "M", "H"; anything else: no pause
    int32_t length = 0;    // seconds for "S", minutes for "M" and "H"
};

// countText and timeText already trimmed, as the job holds them.
PauseSettings readPauseSettings(bool delayedDelivery, const QString &countText, const QString &timeText);

// The pause length in milliseconds, or -1 when the unit gives no pause.
int64_t pauseLengthMs(const PauseSettings &settings);

// "Pausing the process for ..." for t milliseconds, with hours when there are any.
QString pauseTimeText(int32_t milliseconds);

struct PauseTick
{
    QString text;          // the pause text to show now
    bool finished = false; // the countdown is over: after 1 s show pauseTimeText(0), after 1 more clear the text and stop the timer
};

// One countdown tick on counter (milliseconds in, milliseconds out; at the
// end it holds what is left, 0 for a whole-second pause).
PauseTick pauseTimerTick(std::atomic<int32_t> &counter);

// The next value of the per-message bar at an activity tick: 20, 40, ... 100, 20.
int nextActivityValue(int current);

} // namespace corvane
