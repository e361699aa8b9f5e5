/*
 * Ties the fold value of a tree level to the parameter's expanded flag in both directions, and
 * turns drops between entries of one variable list into move actions. attachHierarchy() finds the
 * value and starts listening; after that showExpanded() carries the flag to the value and
 * expandedChanged() posts the value as a flag. Both act only on a difference, which ends the round
 * trip. The pick, item and value hooks do nothing at this level.
 */
#include "NP_Expandable.h"

#include "NP_State.h"
#include "OP_Action.h"
#include "OP_ActionParmFlag.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_NotifyParmFlag.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_TextTitleDND.h"
#include "UI_Event.h"
#include "UI_Value.h"

NP_Expandable::~NP_Expandable()
{
    if (myExpanded)
        myExpanded->removeInterest(this);
    if (myHierarchy)
        myHierarchy->removeInterest(this);
}

void
NP_Expandable::interestDeleted(UI_Object *deleted)
{
    if (deleted && deleted == myHierarchy)
    {
        // Its values go with it.
        myHierarchy = nullptr;
        myExpanded = nullptr;
    }
    if (deleted && deleted == myExpanded)
        myExpanded = nullptr;
    NP_Base::interestDeleted(deleted);
}

void
NP_Expandable::update(const OP_Notify *note)
{
    NP_Base::update(note);
    if (!note)
        showExpanded();
}

void
NP_Expandable::showFlags(const OP_NotifyParmFlag &note)
{
    NP_Base::showFlags(note);
    if (unsigned(note.getFlags()) & PRM_Base::FLAG_EXPANDED)
        showExpanded();
}

void
NP_Expandable::showExpanded()
{
    if (!getParm() || !myExpanded)
        return;
    const int expanded = getParm()->hasFlag(PRM_Base::FLAG_EXPANDED) ? 1 : 0;
    // If the notice sent below comes back to expandedChanged(), value and flag already agree and
    // nothing is posted.
    if (myExpanded->getInt() != expanded)
    {
        myExpanded->setInt(expanded);
        myExpanded->changed(this, UI_VALUE_CHANGED);
    }
}

bool
NP_Expandable::listEntry(PRM_Base *&list, unsigned &index) const
{
    PRM_Base *parm = getParm();
    list = parm ? parm->getParent() : nullptr;
    if (!list)
        return false;
    const int type = list->getBaseType();
    // Only the two variable list types can be reordered, and this check is also what makes the
    // static cast below valid.
    if (type != PRM_TYPE_VAR_LIST && type != PRM_TYPE_NAMED_VAR_LIST)
        return false;
    auto *asList = static_cast<PRM_List *>(list);
    for (unsigned i = 0; i < asList->getNumParms(); ++i)
    {
        if (asList->getParm(i) == parm)
        {
            index = i;
            return true;
        }
    }
    return false;
}

bool
NP_Expandable::isColorWidget() const
{
    const PRM_Decl *decl = getDecl();
    return decl && (decl->getUserType() == PRM_UI_COLOR_EDITOR ||
                    (decl->getFlags() & (PRM_FLAG_COLOR_DROP | PRM_FLAG_COLOR_DROP2)) != 0);
}

bool
NP_Expandable::canDrop(const MSG_Address &source, int, SI_TextTitleDND *indicator)
{
    auto *other = dynamic_cast<NP_Expandable *>(NP_Base::lookup(source));
    if (other && other != this)
    {
        PRM_Base *mine = nullptr, *theirs = nullptr;
        unsigned d = 0, s = 0;
        // Both entries must sit in the very same list object; equal positions in two lists do not
        // count.
        if (listEntry(mine, d) && other->listEntry(theirs, s) && mine == theirs)
        {
            // The mark shows where the entry will land: dragging entry 3 onto entry 1 marks above,
            // dragging entry 0 onto entry 2 marks below.
            if (indicator)
                indicator->setAbove(d < s);
            return true;
        }
        return false;
    }
    return isColorWidget() && dynamic_cast<UI_Value *>(UI_Object::lookup(source)) != nullptr;
}

void
NP_Expandable::drop(const MSG_Address &source)
{
    auto *other = dynamic_cast<NP_Expandable *>(NP_Base::lookup(source));
    if (other && other != this)
    {
        PRM_Base *mine = nullptr, *theirs = nullptr;
        unsigned d = 0, s = 0;
        // The target index matches the mark canDrop() shows: d when moving up, d + 1 when moving
        // down. Entry 3 dropped on entry 1 posts 3 and 1; entry 0 dropped on entry 2 posts 0 and
        // 3. Equal indices would move nothing and are not posted.
        if (listEntry(mine, d) && other->listEntry(theirs, s) && mine == theirs && s != d)
            post(new OP_ActionParmTwoIndices(getAddress(), OP_ACTION_MOVE_LIST_PARM,
                                             mine->getId(), s, s < d ? d + 1 : d));
        return;
    }
    if (isColorWidget())
        if (auto *value = dynamic_cast<UI_Value *>(UI_Object::lookup(source)))
            dropValue(value);
}

void
NP_Expandable::pickDone(const MSG_Address &, int)
{
}

void
NP_Expandable::pickCancelled()
{
}

bool
NP_Expandable::createItem(const OP_ActionString &)
{
    return false;
}

void
NP_Expandable::dropValue(UI_Value *)
{
}

void
NP_Expandable::attachHierarchy(SI_Hierarchy *hierarchy, UI_Feel *helpFeel)
{
    // Interests in the former level go first, so this can be called again with another level, or
    // with null to detach.
    if (myExpanded)
        myExpanded->removeInterest(this);
    if (myHierarchy)
        myHierarchy->removeInterest(this);
    myHierarchy = hierarchy;
    myExpanded = nullptr;
    if (myHierarchy)
    {
        myHierarchy->addInterest(this);
        if (UI_Feel *entry = myHierarchy->getChild(0))
            myExpanded = entry->getValue();
    }
    setHelp(helpFeel);
    if (!myExpanded)
        return;
    // The level opens as the user left it: by the parameter's flag.
    if (getParm())
    {
        const bool expanded = getParm()->hasFlag(PRM_Base::FLAG_EXPANDED);
        if (auto *section = dynamic_cast<SI_Expandable *>(myHierarchy->getChild(0)))
            section->setExpanded(expanded);
        else
            myExpanded->setInt(expanded ? 1 : 0);
    }
    // Listening starts after the initial state is set, so that setting is not taken for folding by
    // the user.
    myExpanded->addInterest(this, static_cast<UI_EventMethod>(&NP_Expandable::expandedChanged));
}

void
NP_Expandable::expandedChanged(UI_Event *)
{
    if (!myExpanded || !getParm())
        return;
    const bool on = myExpanded->getInt() != 0;
    // The flag is not written here but requested by an action; its notice comes back through
    // showFlags().
    if (on != getParm()->hasFlag(PRM_Base::FLAG_EXPANDED))
        post(new OP_ActionParmFlag(getAddress(), OP_ACTION_SET_FLAG, getParmId(),
                                   int(PRM_Base::FLAG_EXPANDED), on));
}
