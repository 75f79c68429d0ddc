#pragma once
// Turning the phone's answers to the identity and status queries into the
// texts the device wizard shows. Pure text functions, tested without a phone.

#include "modem/MFCSMS.h"

#include <QString>

namespace corvane {

// Removes the markup, the result code and the echo of the query, trims, and
// drops one leading ":".
QString cleanPhoneAnswer(const QString &answer, PhoneDetail field);

QString modelText(const QString &cleaned);
QString withoutPrefix(const QString &cleaned, const QString &prefix); // "IMEI", "IMSI"
QString batteryText(const QString &cleaned);
QString signalText(const QString &cleaned);
QString operatorText(const QString &cleaned);
QString serviceCentreText(const QString &cleaned);

inline constexpr const char *kNoBatteryText = "Device does not have a battery connected.";

} // namespace corvane
