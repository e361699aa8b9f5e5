/*
 * Keeps one menu context, a kind and an address shared by all callers, and maps a kind to the menu
 * to show. It is filled through set, directly or from noteKey, and holds until reset; choose reads
 * none of this state and works from its arguments alone.
 */
#include "WS_NodeMenuContext.h"

#include "RE_Event.h"
#include "RE_Keys.h"

namespace {
int theKind = WS_NodeMenuContext::NONE;
MSG_Address theAddress;
} // namespace

void
WS_NodeMenuContext::set(int kind, const MSG_Address &address)
{
    if (theKind != NONE)
        return;
    theKind = kind;
    theAddress = address;
}

void
WS_NodeMenuContext::reset()
{
    theKind = NONE;
    theAddress = MSG_Address();
}

void
WS_NodeMenuContext::noteKey(const RE_Event *event, int kind, const MSG_Address &address)
{
    // Auto-repeat presses are ignored, so a bar still held down after a reset does not fill the
    // context again.
    if (event && event->getType() == RE_Event::KEY_PRESS && event->getKey() == RE_KEY_SPACE &&
        !event->isRepeat())
        set(kind, address);
}

int
WS_NodeMenuContext::getKind()
{
    return theKind;
}

const MSG_Address &
WS_NodeMenuContext::getAddress()
{
    return theAddress;
}

WS_NodeMenuContext::Choice
WS_NodeMenuContext::choose(int kind, bool haveEvent, bool nodeHasOutputs, bool inputFound,
                           bool inputConnected)
{
    const Choice none{NO_MENU, UNCHANGED, UNCHANGED, false};
    switch (kind)
    {
    case NODE:
        if (!haveEvent)
            return none;
        return {nodeHasOutputs ? MENU_OUTPUT : MENU_NONE, ALLOWED, ALLOWED, true};
    case WIRE:
        if (!inputFound)
            return none;
        return {inputConnected ? MENU_INSERT : MENU_INPUT, FORBIDDEN, FORBIDDEN, false};
    case INPUT:
        return {MENU_INPUT, FORBIDDEN, FORBIDDEN, false};
    case OUTPUT:
        return {MENU_OUTPUT, ALLOWED, FORBIDDEN, false};
    case CANVAS:
    // Kinds 5 and 6 have no enumerator but get the full menu too; an unlisted value such as 8 gets
    // NO_MENU.
    case 5:
    case 6:
    case NONE:
        return {MENU_ALL, UNCHANGED, UNCHANGED, false};
    default:
        return none;
    }
}
