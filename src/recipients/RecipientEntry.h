#pragma once
// One row of the recipient list: a normalised phone number and the message
// that will be sent to it (may be empty, may hold line ends).

#include <QString>

struct RecipientEntry
{
    QString Number;
    QString Message;

    friend bool operator==(const RecipientEntry &, const RecipientEntry &) = default;
};
