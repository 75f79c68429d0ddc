#include "gsm/PartCount.h"

#include "gsm/MessageParts.h"

namespace corvane::gsm {
namespace {

constexpr int kUserDataOctets = 140;

// Septets left for text after a header of this many octets: the header is
// padded to a whole septet.
int septetsAfterHeader(int headerOctets)
{
    const int headerSeptets = (headerOctets * 8 + 6) / 7;
    return kUserDataOctets * 8 / 7 - headerSeptets;
}

int unitsAfterHeader(int headerOctets)
{
    return (kUserDataOctets - headerOctets) / 2;
}

// Octets of the elements that name the national tables (7-bit only).
int tableElementOctets(const PartRules &rules)
{
    if (rules.unicode)
        return 0;
    return (rules.tables.locking != NationalLanguage::None ? 3 : 0)
        + (rules.tables.single != NationalLanguage::None ? 3 : 0);
}

} // namespace

int concatenatedHeaderOctets(const PartRules &rules)
{
    // Header length octet, then the element: identifier, length, reference
    // (two octets or one), total, sequence number.
    const int referenceOctets = rules.route == PartRoute::Phone ? 2 : 1;
    return 1 + 2 + referenceOctets + 2 + tableElementOctets(rules);
}

int singleHeaderOctets(const PartRules &rules)
{
    const int elements = tableElementOctets(rules);
    return elements == 0 ? 0 : 1 + elements;
}

PartSizes partSizes(const PartRules &rules)
{
    const int header = concatenatedHeaderOctets(rules);
    if (rules.unicode)
        return {unitsAfterHeader(0), unitsAfterHeader(header)};
    return {septetsAfterHeader(singleHeaderOctets(rules)), septetsAfterHeader(header)};
}

int partCount(const QString &message, const PartRules &rules)
{
    const PartSizes sizes = partSizes(rules);
    if (rules.unicode) {
        if (message.size() <= sizes.single)
            return 1;
        return int(splitByUnits(message, sizes.perPart).size());
    }
    if (splitBySeptets(message, sizes.single, rules.tables).size() == 1)
        return 1;
    return int(splitBySeptets(message, sizes.perPart, rules.tables).size());
}

} // namespace corvane::gsm
