#pragma once
// The export's shared state, used on the interface thread only.

#include <QString>

// 0: plain text, 1: HTML. The option dialog sets it; the sent-items and
// templates exports read it.
extern int SENT_EXPORT_MODE;
// Full path of the file last exported; the open-after-export dialog opens it.
extern QString Export_File_Path;
