#pragma once
// The part of a commit that waits for the disk, handed out so that it can run
// on another thread while the job goes on hearing answers. It touches nothing
// of the recorder that handed it out but what it captured.

#include <QString>

#include <functional>

namespace corvane {

// True once everything told before it was handed out is durable; false with
// *error saying why. An empty step has nothing to wait for.
using CommitStep = std::function<bool(QString *error)>;

} // namespace corvane
