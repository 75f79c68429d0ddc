#pragma once
// How many SMS a message takes, counted with the sizes its parts really have.
// The composer's label, the long-message notice, the fill and the templates
// all count through partCount, so the figure they show is the one that goes.

#include "gsm/NationalLanguage.h"

#include <QString>

namespace corvane::gsm {

// Where the parts go. A phone sends concatenated parts with the 16-bit
// reference header (6 octets of element), a gateway with the 8-bit one (5).
enum class PartRoute { Phone, Gateway };

struct PartRules
{
    PartRules() = default;
    // {unicode} and {unicode, route} stay short at the call sites.
    PartRules(bool unicodeParts, PartRoute partRoute = PartRoute::Phone, ShiftTables shiftTables = {})
        : unicode(unicodeParts), route(partRoute), tables(shiftTables) {}

    bool unicode = false;
    PartRoute route = PartRoute::Phone;
    // The national tables 7-bit text is written in: each one not the default
    // is named in the header by an element of 3 octets.
    ShiftTables tables;
};

// Characters one SMS holds: 7-bit septets or UCS2 units.
struct PartSizes
{
    int single = 0;  // a message that goes whole, without a header
    int perPart = 0; // each part of a concatenated message
};

// Octets of the user-data header of one concatenated part, its length octet
// included: 7 on the phone route, 6 on the gateway route, 3 more for each
// national table of 7-bit text.
int concatenatedHeaderOctets(const PartRules &rules);
// Octets of the header of a message that goes whole: none in the default
// tables, else its length octet and 3 for each national table.
int singleHeaderOctets(const PartRules &rules);

// 160/152 (7-bit) and 70/66 (UCS2) on the phone route; 160/153 and 70/67 on
// the gateway route. National tables leave 155 or 152 septets in one SMS
// and 148 or 145 in a part on the phone route (one table or two).
PartSizes partSizes(const PartRules &rules);

// The SMS the message takes: 1 when it fits one (the empty message too), else
// the number of parts. A 7-bit extension character counts two septets and is
// never cut from its escape; a UCS2 part never splits a surrogate pair.
int partCount(const QString &message, const PartRules &rules);

} // namespace corvane::gsm
