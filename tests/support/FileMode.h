#pragma once
// The permission bits of a file or folder, as the data-folder tests check them.

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The mode's permission bits (07777), or -1 when nothing is at path.
inline int fileMode(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}
