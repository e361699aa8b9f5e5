/*
 * Keeps the two addresses of a swap request and converts them to and from text, where both are
 * required after the keyword.
 */
#include "DOCK_ActionSwap.h"

DOCK_ActionSwap::DOCK_ActionSwap(int subType, const MSG_Address &one, const MSG_Address &two)
    : DOCK_Action(subType), myAddressOne(one), myAddressTwo(two)
{
}

DOCK_ActionSwap::DOCK_ActionSwap(const MSG_Address &sender, int subType,
                                 const MSG_Address &one, const MSG_Address &two)
    : DOCK_Action(sender, subType), myAddressOne(one), myAddressTwo(two)
{
}

DOCK_ActionSwap::DOCK_ActionSwap(const DOCK_ActionSwap &other) = default;

DOCK_ActionSwap::~DOCK_ActionSwap() = default;

void
DOCK_ActionSwap::saveToString(UT_CharString &out) const
{
    if (!saveKeyword(out))
        return;
    writeAddress(myAddressOne, out);
    writeAddress(myAddressTwo, out);
}

bool
DOCK_ActionSwap::loadFromString(const MSG_WordList &words)
{
    if (!checkCount(words, 3))
        return false;
    // Each address is stored as soon as it is read, so when the second word fails the first
    // address already holds its new value; the pair belongs together only after a true result.
    if (!myAddressOne.fromName(words[1]))
    {
        badArgument("address one", words[1], "an child address");
        return false;
    }
    if (!myAddressTwo.fromName(words[2]))
    {
        badArgument("address two", words[2], "an child address");
        return false;
    }
    return true;
}

DOCK_Action *
DOCK_ActionSwap::clone() const
{
    return new DOCK_ActionSwap(*this);
}
