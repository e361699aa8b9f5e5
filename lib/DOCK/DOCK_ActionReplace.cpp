/*
 * Carries the creator to show and the view it replaces, and turns both into text and back. The
 * source address is optional: it is written only when set, and reading a text without it leaves it
 * null.
 */
#include "DOCK_ActionReplace.h"

DOCK_ActionReplace::DOCK_ActionReplace(int subType, const DOCK_ChildId &child,
                                       const MSG_Address &source)
    : DOCK_Action(subType), myChild(child), mySource(source)
{
}

DOCK_ActionReplace::DOCK_ActionReplace(const MSG_Address &sender, int subType,
                                       const DOCK_ChildId &child, const MSG_Address &source)
    : DOCK_Action(sender, subType), myChild(child), mySource(source)
{
}

DOCK_ActionReplace::DOCK_ActionReplace(const DOCK_ActionReplace &other) = default;

DOCK_ActionReplace::~DOCK_ActionReplace() = default;

void
DOCK_ActionReplace::saveToString(UT_CharString &out) const
{
    if (!saveKeyword(out))
        return;
    writeChild(myChild, out);
    if (!mySource.isNull())
        writeAddress(mySource, out);
}

bool
DOCK_ActionReplace::loadFromString(const MSG_WordList &words)
{
    if (!checkCount(words, 2) || !readChild(words[1], myChild))
        return false;
    // Cleared first, so that an action loaded a second time does not keep the source of the
    // earlier text when the new one has only two words.
    mySource = MSG_Address();
    if (words.size() > 2 && !mySource.fromName(words[2]))
    {
        badArgument("address", words[2], "an child address");
        return false;
    }
    return true;
}

DOCK_ActionReplace *
DOCK_ActionReplace::clone() const
{
    return new DOCK_ActionReplace(*this);
}
