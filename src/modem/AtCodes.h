#pragma once
// Bytes of the AT dialogue that the exchange and the submissions share.

#include <QByteArray>

namespace corvane::at {

// Cancels a message being typed after the AT+CMGS prompt.
inline constexpr char kEscape = 0x1b;
// The final result code Read_Command waits for.
inline const QByteArray kOk = QByteArrayLiteral("\r\nOK\r\n");

} // namespace corvane::at
