#pragma once
// Writing a file in one piece. The bytes go to a temporary file beside the
// target, written unbuffered so that a full disk is seen at the write that
// meets it, and replace the target only once all of them are on disk: a
// failed write leaves the file that was there before as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace corvane {

// Every byte to fd, across short writes; false with errno set otherwise.
bool writeAllBytes(int fd, const char *data, qsizetype size);

enum class WholeFileFallback {
    None,        // a folder that allows no temporary file is a failure
    DirectWrite, // then the target itself is written, without emptying it first
};

enum class WholeFileSync {
    ToDisk,    // on disk before it replaces the target (survives a power cut)
    Replacing, // only replaced in one step: a kill or crash never leaves half
               // a file, but after a power cut the file may be an older one
};

// Writes bytes as the new content of path. False with *error ("path:
// reason") when the content could not be written whole.
bool replaceFileWhole(const QString &path, const QByteArray &bytes, QString *error,
                      WholeFileFallback fallback = WholeFileFallback::None, WholeFileSync sync = WholeFileSync::ToDisk);

} // namespace corvane
