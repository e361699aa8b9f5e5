/*
 * Builds the looks of node menu entries and finds the icons of node types. A menu kind picks its
 * attribute set through a small table, while an icon is searched for along a chain of names that
 * runs from the type itself to a general fallback. Both icon methods walk the same chain, so they
 * agree on the order of preference. One shared object serves all callers: it exists from start to
 * stop, and get returns null outside that time.
 */
#include "COPUI_Looks.h"

#include "COPUI_AttributesList.h"
#include "LO_Text.h"
#include "LO_TextCommand.h"
#include "PI_PluginMgr.h"
#include "SI_Icons.h"
#include "UT_CharString.h"

#include <string>
#include <vector>

namespace {
COPUI_Looks *theLooks = nullptr;

// Tabs: normal, Shift, Ctrl; then the items in the same modes.
const int theAttributeSets[6] = {0, 2, 1, 3, 5, 4};
const unsigned theLookKind = 7;
const unsigned theTabFlag = LO_Look::KIND_STATE_COLORS;
const unsigned theIconStyle = 7;
const int theUnknownAttributeSet = 4;

// The icon names to try for a node type, in order.
std::vector<std::string>
iconChain(const char *type, bool isGroup)
{
    // The order is the preference. For a non-group type "blur" that a plug-in brings, the chain is
    // "Nodes/blur", "Nodes/plugin", "Nodes/unknown"; for a group the middle name is "Nodes/Group"
    // and the plug-ins are not asked.
    std::vector<std::string> chain;
    if (!type || !*type)
        return chain;
    chain.push_back(std::string("Nodes/") + type);
    if (isGroup)
        chain.push_back("Nodes/Group");
    else if (PI_PluginMgr *plugins = PI_PluginMgr::get())
    {
        if (plugins->findNode(type))
            chain.push_back("Nodes/plugin");
    }
    chain.push_back("Nodes/unknown");
    return chain;
}
} // namespace

bool
COPUI_Looks::start()
{
    if (!theLooks)
        theLooks = new COPUI_Looks;
    return theLooks != nullptr;
}

void
COPUI_Looks::stop()
{
    delete theLooks;
    theLooks = nullptr;
}

COPUI_Looks *
COPUI_Looks::get()
{
    return theLooks;
}

LO_Look *
COPUI_Looks::createLook(int kind, const char *text)
{
    COPUI_AttributesList *list = COPUI_AttributesList::get();
    // The range test must come before the table is indexed. Kind 1 then takes set 2 and kind 4
    // takes set 5.
    if (kind < 0 || kind > 5 || !list)
        return nullptr;
    LO_Attributes *attributes = list->getAttributes(theAttributeSets[kind]);
    if (kind <= 2)
    {
        LO_Text *look = new LO_Text(text, attributes, 1, 0, 2, theLookKind);
        look->setKindFlag(theTabFlag, true);
        return look;
    }
    // Items do not change colour when selected or located: the look kind
    // holds that bit, which only tabs keep.
    LO_TextCommand *look = new LO_TextCommand(text, attributes, 1, 0, 2, theLookKind);
    look->setKindFlag(theTabFlag, false);
    return look;
}

LO_Icon *
COPUI_Looks::createNodeIconLook(const char *type, bool isGroup, int attributeSet) const
{
    const SI_Icons *icons = SI_Icons::get();
    if (!icons)
        return nullptr;
    for (const std::string &name : iconChain(type, isGroup))
    {
        if (!icons->hasIcon(UT_CharString(name.c_str())))
            continue;
        // The fallback icon ignores the caller's attribute set, so an unknown type looks the same
        // wherever it is drawn.
        const int set = name == "Nodes/unknown" ? theUnknownAttributeSet : attributeSet;
        if (LO_Icon *look = icons->createIconLook(name.c_str(), set, theIconStyle))
            return look;
    }
    return nullptr;
}

LO_IconDescription *
COPUI_Looks::getNodeIcon(const char *type, bool isGroup) const
{
    const SI_Icons *icons = SI_Icons::get();
    if (!icons)
        return nullptr;
    // No hasIcon test is needed here, since a null from getIcon already moves on to the next name.
    for (const std::string &name : iconChain(type, isGroup))
        if (LO_IconDescription *icon = icons->getIcon(UT_CharString(name.c_str())))
            return icon;
    return nullptr;
}
