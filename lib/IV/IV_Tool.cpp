/*
 * Ties a tool panel to the viewer state it listens to for its whole life, and to an expand value
 * lent to it later. One key, made from the creator's name, serves both saving and the value
 * holders, through which a toggle reaches toggleExpanded. Until the expand value is set, nothing
 * is saved and toggles are refused.
 */
#include "IV_Tool.h"

#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_ToolCreator.h"
#include "SI_State.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"

IV_Tool::IV_Tool(IV_ToolCreator *creator, IV_State *state)
    : SI_Container(true, 0, new UI_LayoutVertical(2, 0, 4, 0, false)), myState(state),
      myCreator(creator)
{
    if (myState)
        myState->addListener(getAddress());
}

IV_Tool::~IV_Tool()
{
    if (myState)
        myState->removeListener(getAddress());
}

std::string
IV_Tool::getExpandedKey() const
{
    return std::string(myCreator ? myCreator->getName() : "") + "_expanded";
}

bool
IV_Tool::isExpanded() const
{
    return myExpandValue && myExpandValue->getInt() != 0;
}

bool
IV_Tool::hasChanges()
{
    if (!myExpandValue)
        return false;
    // Without a creator the default is collapsed, the same default that save passes on.
    return isExpanded() != (myCreator && myCreator->isExpandedByDefault());
}

bool
IV_Tool::save(int indent, OS_Stream &os)
{
    if (!myExpandValue)
        return true;
    return SI_State::saveBool(indent, os, getExpandedKey().c_str(), isExpanded(),
                              myCreator && myCreator->isExpandedByDefault());
}

void
IV_Tool::addValueHolders(UI_ValueHolders &holders)
{
    // The callback captures this tool, so the holders must not call it once the tool is gone.
    holders.addName(this, getExpandedKey(), nullptr,
                    [this](const UI_ActionToggleValue &action) { return toggleExpanded(action); },
                    true);
}

bool
IV_Tool::toggleExpanded(const UI_ActionToggleValue &action)
{
    // False means the toggle was not taken; a toggle that leaves the value as it was still returns
    // true.
    if (!myExpandValue)
        return false;
    bool expanded = isExpanded();
    bool changed = false;
    SI_State::toggleBool(action, nullptr, expanded, changed);
    if (changed)
    {
        myExpandValue->setInt(expanded ? 1 : 0);
        myExpandValue->changed(this, 1);
    }
    return true;
}

bool
IV_Tool::handleToggle(const UI_ActionToggleValue &action)
{
    // Built afresh for one action, with the names a derived tool adds through the virtual call.
    UI_ValueHolders holders;
    addValueHolders(holders);
    return holders.toggle(action);
}

bool
IV_Tool::handleSetValue(const UI_ActionSetValue &action)
{
    UI_ValueHolders holders;
    addValueHolders(holders);
    return holders.set(action);
}
