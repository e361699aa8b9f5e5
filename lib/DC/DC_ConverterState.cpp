// The saved values of a display-converter panel: the lines it writes and
// the toggle and set actions they come back as.

#include "DC_Converter.h"

#include "DC_ParmMenuChoices.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PI_LUT.h"
#include "PRM_Decl.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueHolders.h"
#include "UT_CharString.h"

#include <string>

namespace
{
// Compares the remembered value, not the current one, with the declaration's default. Two strings
// are compared as text with a null pointer counted as empty, so a null default and a remembered ""
// are the same; other pairs use UT_Value's own comparison.
bool
sameAsDefault(const DC_ParmEntry &parm)
{
    const UT_Value def = parm.decl->getDefault().getValue();
    if (parm.remembered.getType() == UT_Value::STRING && def.getType() == UT_Value::STRING)
    {
        const char *a = parm.remembered.getString(), *b = def.getString();
        return std::string(a ? a : "") == std::string(b ? b : "");
    }
    return parm.remembered == def;
}

// A menu parameter takes the item of the action's token.
bool
setMenuToken(DC_ParmEntry &parm, const UI_ActionSetValue &action, bool &changed)
{
    // A menu is saved as its item's token; a token the menu no longer
    // offers leaves the choice as it is.
    auto *choices = dynamic_cast<DC_ParmMenuChoices *>(parm.value);
    const char *token = action.getValueText(0);
    // -1 stands for no choices, no token or a token that is not in the list.
    const int item = choices && token ? choices->findToken(token) : -1;
    // Item 0 is a real choice, so the test includes it. Choosing the item already set leaves
    // changed alone, and setParm then announces nothing.
    if (item >= 0 && item != parm.value->getInt())
    {
        parm.value->setInt(item);
        changed = true;
    }
    // An unknown token still answers true, because the action did name this parameter; setParm
    // returns this as its own answer.
    return true;
}
} // namespace

// The lines come out in key order, as the map is sorted. In role 0, a menu "space" of a plug-in
// "Film" remembered on the item with token "log" gives "conversion_Film_space: log;".
bool
DC_Converter::saveState(int indent, OS_Stream &os) const
{
    for (const auto &entry : myParms)
    {
        const DC_ParmEntry &parm = entry.second;
        if (!parm.decl || parm.remembered.getType() == UT_Value::UNDEFINED || sameAsDefault(parm))
            continue;
        os.indent(indent);
        os << myPrefix.c_str() << getLutName() << "_" << entry.first.c_str() << ": ";
        auto *choices = dynamic_cast<DC_ParmMenuChoices *>(parm.value);
        const char *token = nullptr;
        // The remembered item number is written as the token setMenuToken will look up; a number
        // outside the list gives no token and is saved as the plain value.
        if (choices && parm.decl->getUserType() == PRM_UI_MENU)
            token = choices->getItemToken(parm.remembered.getInt());
        if (token)
            os << token;
        else
            parm.remembered.save(os, false);
        os << ";\n";
        // Tested after each line, so a failing stream stops the loop at once; lines already
        // written stay.
        if (os.getError())
            return false;
    }
    return true;
}

void
DC_Converter::addValueHolders(UI_ValueHolders &holders, const void *owner,
                              const std::function<void()> &after)
{
    // The names of the plug-in's parameters, "<prefix><plug-in>_<key>",
    // are made at run time: each is registered with the entry it names.
    if (!myLUT || !myLUT->getPlugin())
        return;
    // Must be put together exactly as saveState does it, or saved lines would no longer find their
    // entries.
    const std::string prefix = myPrefix + getLutName() + "_";
    for (auto &entry : myParms)
    {
        // The address of a map entry stays good while other keys come and go, so the handlers can
        // keep it; they must not be run once the panel or the entry is gone.
        DC_ParmEntry *parm = &entry.second;
        holders.addName(
            owner, prefix + entry.first,
            [this, parm](const UI_ActionSetValue &action) { return setParm(*parm, action); },
            [this, parm](const UI_ActionToggleValue &action) { return toggleParm(*parm, action); },
            true, after);
    }
}

bool
DC_Converter::handleToggle(const UI_ActionToggleValue &action)
{
    UI_ValueHolders holders;
    // These holders live for this one call, so the pointers to the panel inside them end with it.
    addValueHolders(holders, this, nullptr);
    return holders.toggle(action);
}

bool
DC_Converter::handleSetValue(const UI_ActionSetValue &action)
{
    UI_ValueHolders holders;
    addValueHolders(holders, this, nullptr);
    return holders.set(action);
}

bool
DC_Converter::toggleParm(DC_ParmEntry &parm, const UI_ActionToggleValue &action)
{
    if (!parm.value || !parm.decl || parm.decl->getBaseType() != PRM_TYPE_INT)
        return false;
    // Any non-zero integer counts as on: a 5 switched off is stored as 0, and switched on again as
    // 1, not 5.
    bool flag = parm.value->getInt() != 0;
    bool changed = false;
    SI_State::toggleBool(action, nullptr, flag, changed);
    if (changed)
    {
        parm.value->setInt(flag ? 1 : 0);
        announce(parm, this);
    }
    return true;
}

bool
DC_Converter::setParm(DC_ParmEntry &parm, const UI_ActionSetValue &action)
{
    if (!parm.value || !parm.decl)
        return false;
    bool changed = false;
    bool named = false;
    // Menus are sorted out before the base type is looked at, because their actions carry a token
    // and not a number.
    if (parm.decl->getUserType() == PRM_UI_MENU)
        named = setMenuToken(parm, action, changed);
    else
        switch (parm.decl->getBaseType())
        {
        case PRM_TYPE_INT:
        {
            int value = parm.value->getInt();
            // The action is read into a local copy, and the parameter's value is written only when
            // a change is reported.
            named = SI_State::setInt(action, nullptr, value, changed);
            if (changed)
                parm.value->setInt(value);
            break;
        }
        case PRM_TYPE_FLOAT:
        {
            float value = parm.value->getFloat();
            named = SI_State::setFloat(action, nullptr, value, changed);
            if (changed)
                parm.value->setFloat(value);
            break;
        }
        case PRM_TYPE_STRING:
        {
            const char *current = parm.value->getString();
            UT_CharString value(current ? current : "");
            named = SI_State::setString(action, nullptr, value, changed);
            if (changed)
                parm.value->setString(value.buffer() ? value.buffer() : "");
            break;
        }
        default:
            OSprintf("Sorry type for parameter '%s' is not available for LUT plugins",
                     parm.decl->getName().buffer() ? parm.decl->getName().buffer() : "");
            return false;
        }
    // Announced once for whichever branch ran, after the new value is stored, so whoever hears of
    // it reads the new one.
    if (changed)
        announce(parm, this);
    return named;
}
