#pragma once
// The device wizard's fixed texts.

#include <QString>

namespace corvane::deviceText {

// The demo phone's name wherever a device is named: it must never pass for a
// phone that sends.
inline const QString demoPhoneName = QStringLiteral("Demo Phone (virtual: nothing is sent)");
inline const QString noDeviceSelected = QStringLiteral("No Mobile Phone Device is selected.");
inline const QString listEmpty = QStringLiteral("Device list is empty.");
inline const QString selectFromList = QStringLiteral("Please select device from list.");
inline const QString invalidCustomSmsc = QStringLiteral("Please enter a valid Custom SMSC number.");
inline const QString cannotOpen = QStringLiteral("Selected device is not working properly.\nCould not open modem.\n");
inline const QString notWorking = QStringLiteral("Selected device is not working properly.");
inline const QString defaultSmscBlank = QStringLiteral("Default SMSC No. details should not be blanked.");
inline const QString customSmscBlank = QStringLiteral("Custom SMSC No. details should not be blanked.");
inline const QString noSmsSupport = QStringLiteral(
    "Selected device do not provide a modem in the computer or the modem does not support SMS sending command.");

// The please-wait panel over the wizard.
inline const QString waitReadingPhone = QStringLiteral("Please wait, asking the phone for its details...");
inline const QString waitCheckingPhone = QStringLiteral("Please wait, checking that the phone can send SMS...");

// The device table's Status column after a probe.
inline const QString statusReady = QStringLiteral("Ready");
inline const QString statusNoAnswer = QStringLiteral("No answer");
inline const QString statusCannotOpen = QStringLiteral("Cannot open");

} // namespace corvane::deviceText
