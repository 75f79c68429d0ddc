#pragma once
// Writing a file in one piece. The bytes go to a temporary file beside the
// target, written unbuffered so that a full disk is seen at the write that
// meets it, and replace the target only once all of them are on disk: a
// failed write leaves the file that was there before as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>

namespace corvane {

// Every byte to fd, across short writes; false with errno set otherwise.
bool writeAllBytes(int fd, const char *data, qsizetype size);

enum class WholeFileFallback {
    None,        // a folder that allows no temporary file is a failure
    DirectWrite, // then the target itself is written, without emptying it first
};

// Writes pieces one after the other as the new content of path. False with
// *error ("path: reason") when the content could not be written whole.
bool replaceFileWhole(const QString &path, const QList<QByteArray> &pieces, QString *error,
                      WholeFileFallback fallback = WholeFileFallback::None);

} // namespace corvane
