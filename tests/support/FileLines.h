#pragma once
// A test file's lines, as the line-based stores and reports write them.

#include <QFile>
#include <QString>
#include <QStringList>

// Empty when the file cannot be read; the newline that ends the last line
// makes no empty line of its own.
inline QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
