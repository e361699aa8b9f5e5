/*
 * Carries one creator identifier and writes or reads it as the single argument after the keyword.
 */
#include "DOCK_ActionToggle.h"

DOCK_ActionToggle::DOCK_ActionToggle(int subType, const DOCK_ChildId &child)
    : DOCK_Action(subType), myChild(child)
{
}

DOCK_ActionToggle::DOCK_ActionToggle(const MSG_Address &sender, int subType,
                                     const DOCK_ChildId &child)
    : DOCK_Action(sender, subType), myChild(child)
{
}

DOCK_ActionToggle::DOCK_ActionToggle(const DOCK_ActionToggle &other) = default;

DOCK_ActionToggle::~DOCK_ActionToggle() = default;

void
DOCK_ActionToggle::saveToString(UT_CharString &out) const
{
    if (saveKeyword(out))
        writeChild(myChild, out);
}

bool
DOCK_ActionToggle::loadFromString(const MSG_WordList &words)
{
    // The count comes first because words[1] exists only when there are two words; with fewer,
    // readChild is not called.
    return checkCount(words, 2) && readChild(words[1], myChild);
}

DOCK_Action *
DOCK_ActionToggle::clone() const
{
    return new DOCK_ActionToggle(*this);
}
