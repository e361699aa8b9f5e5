/*
 * Carries a toggle change as plain fields set by the sender; both text directions are closed.
 */
#include "COPUI_NotifyIOBrowser.h"

COPUI_NotifyIOBrowser::COPUI_NotifyIOBrowser(const MSG_Address &source, OP_Node *node,
                                             bool input, int index)
    : COPUI_Notify(source, IO_BROWSER_CHANGE), myNode(node), myInput(input), myIndex(index)
{
}

COPUI_NotifyIOBrowser::~COPUI_NotifyIOBrowser() = default;

// Leaves the string untouched, so nothing is appended for this type.
void
COPUI_NotifyIOBrowser::saveToString(UT_CharString &) const
{
}

bool
COPUI_NotifyIOBrowser::loadFromString(const MSG_WordList &)
{
    return false;
}
