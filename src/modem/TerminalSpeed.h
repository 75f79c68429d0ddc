#pragma once
// termios keeps line speeds as constants; logs and QSerialPort want bits per second.

#include <termios.h>

namespace corvane {

// 0 for a speed without a standard constant.
int bitsPerSecond(speed_t speed);

} // namespace corvane
