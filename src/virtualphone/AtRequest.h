#pragma once
// One extended command as the phone reads it: AT+NAME=? (test), AT+NAME?
// (read), AT+NAME=<argument> (set) or AT+NAME (action).

#include <QString>
#include <QStringList>

namespace corvane {

struct AtRequest
{
    QString argument;
    bool test = false;
    bool read = false;
    bool set = false;
    bool action = false;

    // The set argument cut at the commas outside quotes, each trimmed, quotes kept.
    QStringList parameters() const;
};

// A whole number within [low, high] from a parameter, or -1.
int numberIn(const QString &text, int low, int high);

// "\"text\"" → text; anything else is returned as it stands.
QString unquoted(const QString &text);

} // namespace corvane
