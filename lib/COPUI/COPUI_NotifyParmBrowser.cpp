/*
 * Carries a node and a parameter address as plain fields; both text directions are closed.
 */
#include "COPUI_NotifyParmBrowser.h"

COPUI_NotifyParmBrowser::COPUI_NotifyParmBrowser(const MSG_Address &source, OP_Node *node,
                                                 const MSG_Address &parm)
    : COPUI_Notify(source, PARM_BROWSER_CHANGE), myNode(node), myParm(parm)
{
}

COPUI_NotifyParmBrowser::~COPUI_NotifyParmBrowser() = default;

// Leaves the string untouched, so neither field shows in the text.
void
COPUI_NotifyParmBrowser::saveToString(UT_CharString &) const
{
}

bool
COPUI_NotifyParmBrowser::loadFromString(const MSG_WordList &)
{
    return false;
}
