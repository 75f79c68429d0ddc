#pragma once
// How many SMS a message takes, counted with the sizes its parts really have.
// The composer's label, the long-message notice, the fill and the templates
// all count through partCount, so the figure they show is the one that goes.

#include <QString>

namespace corvane::gsm {

// Where the parts go. A phone sends concatenated parts with the 16-bit
// reference header (6 octets of element), a gateway with the 8-bit one (5).
enum class PartRoute { Phone, Gateway };

struct PartRules
{
    bool unicode = false;
    PartRoute route = PartRoute::Phone;
};

// Characters one SMS holds: 7-bit septets or UCS2 units.
struct PartSizes
{
    int single = 0;  // a message that goes whole, without a header
    int perPart = 0; // each part of a concatenated message
};

// Octets of the user-data header of one concatenated part, its length octet
// included: 7 on the phone route, 6 on the gateway route.
int concatenatedHeaderOctets(const PartRules &rules);

// 160/152 (7-bit) and 70/66 (UCS2) on the phone route; 160/153 and 70/67 on
// the gateway route.
PartSizes partSizes(const PartRules &rules);

// The SMS the message takes: 1 when it fits one (the empty message too), else
// the number of parts. A 7-bit extension character counts two septets and is
// never cut from its escape; a UCS2 part never splits a surrogate pair.
int partCount(const QString &message, const PartRules &rules);

} // namespace corvane::gsm
