#pragma once
// The developer log: the system log (syslog on Linux) with a time stamp and
// the process name. Tests may capture it through setDeveloperLogSink.

#include <QString>
#include <functional>

void Show_NSLog_Message(const QString &text);

namespace corvane {
// A sink that receives every log line as well (null to remove). Used by tests
// and by benchmarks that count dialogue lines; it is called on the logging thread.
void setDeveloperLogSink(std::function<void(const QString &)> sink);
}
