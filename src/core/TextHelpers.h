#pragma once
// String helpers shared by every subsystem. Lengths and indexes count UTF-16
// code units; the edge rules (negative counts, indexes past the end, empty
// search strings) are relied on throughout the application.

#include <QString>
#include <cstdint>

QString Left_Str_substringToIndex(const QString &text, int32_t count);
QString Right_Str_substringFromIndex(const QString &text, int32_t count);
QString Read_Str_FromIndex(const QString &text, uint32_t index);
QString Read_Str_Upto_Index(const QString &text, uint32_t index);
QString Trim_Str(const QString &text);
bool Find_Str(const QString &text, const QString &part);
