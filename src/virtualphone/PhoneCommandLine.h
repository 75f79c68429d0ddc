#pragma once
// The options of corvane-virtual-phone: one for every profile field, plus
// where to put the device link and the received messages, and how long to run.

#include "virtualphone/VirtualPhoneProfile.h"

#include <QString>
#include <QStringList>

namespace corvane {

struct PhoneOptions
{
    VirtualPhoneProfile profile;
    QString link;         // symlink to the slave; empty: none
    QString receivedPath; // JSON lines of received messages; empty: none
    int maxSeconds = 3600;
};

enum class PhoneCommandLineResult { Run, Help, Error };

// Parses arguments (the first one is the program name). On Help, *text is
// what to print (the help text, or the version for --version);
// on Error, the reason.
PhoneCommandLineResult parsePhoneCommandLine(const QStringList &arguments, PhoneOptions *options, QString *text);

} // namespace corvane
