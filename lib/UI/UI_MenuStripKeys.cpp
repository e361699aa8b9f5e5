// UI_MenuStrip: the keyboard in an open menu.

#include "UI_MenuStrip.h"

#include "RE_Event.h"
#include "RE_Keys.h"
#include "UI_Button.h"
#include "UI_MenuButton.h"

#include <vector>

namespace {

// The items the arrows stop at: enabled buttons (not separators or labels).
std::vector<UI_Feel *>
selectableItems(UI_MenuStrip &strip)
{
    std::vector<UI_Feel *> items;
    // The result keeps the order of the children, so a step of 1 or -1 in moveCurrent follows the
    // order of the strip. A closed or disabled item drops out of the list and the arrows pass over
    // it.
    for (int i = 0; i < strip.getNumChildren(); ++i)
    {
        UI_Feel *child = strip.getChild(i);
        if (child && child->isOpen() && child->isEnabled() && dynamic_cast<UI_Button *>(child))
            items.push_back(child);
    }
    return items;
}

} // namespace

// Follows the mySubMenu links down and stops above a strip without a current item. If this strip
// opened B and B opened C, and B has a current item but C has none, B is returned. The result is
// never null.
UI_MenuStrip *
UI_MenuStrip::innermostStrip()
{
    UI_MenuStrip *strip = this;
    while (strip->mySubMenu && strip->mySubMenu->isOpen() && strip->mySubMenu->myCurrent)
        strip = strip->mySubMenu;
    return strip;
}

UI_MenuStrip::MenuKey
UI_MenuStrip::menuKey(RE_Event &event)
{
    if (event.getType() != RE_Event::KEY_PRESS)
        return MENU_KEY_USED;
    UI_MenuStrip *strip = innermostStrip();
    // Null for the strip the key was sent to, so Escape and Left there are reported to the caller
    // instead of closing anything.
    UI_MenuStrip *parent = strip == this ? nullptr : strip->parentStrip();
    switch (event.getKey())
    {
    case RE_KEY_ESC:
        if (!parent)
            return MENU_KEY_CLOSE;
        // The parent does the closing, because the open sub-menu belongs to the parent's current
        // item.
        parent->closeSubMenu(event);
        return MENU_KEY_USED;
    case RE_KEY_UPARROW: strip->moveCurrent(-1, event); return MENU_KEY_USED;
    case RE_KEY_DOWNARROW: strip->moveCurrent(1, event); return MENU_KEY_USED;
    case RE_KEY_RIGHTARROW:
        // False also when no item is current, so Right then reports MENU_KEY_NEXT.
        if (strip->enterSubMenu(event))
            return MENU_KEY_USED;
        return MENU_KEY_NEXT;
    case RE_KEY_LEFTARROW:
        if (!parent)
            return MENU_KEY_PREVIOUS;
        parent->closeSubMenu(event);
        return MENU_KEY_USED;
    case RE_KEY_ENTER:
    case RE_KEY_SPACE:
        // The sub-menu is tried first, so Return or Space on a menu-button item goes into its
        // strip; the item is chosen only if no strip opened.
        if (strip->enterSubMenu(event))
            return MENU_KEY_USED;
        return strip->chooseCurrent(event) ? MENU_KEY_CHOSEN : MENU_KEY_USED;
    default: return MENU_KEY_USED;
    }
}

void
UI_MenuStrip::moveCurrent(int step, RE_Event &event)
{
    std::vector<UI_Feel *> items = selectableItems(*this);
    if (items.empty())
        return;
    int at = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == myCurrent)
            at = int(i);
    const int n = int(items.size());
    // Adding n before the second remainder keeps the index from going negative. With 4 items, -1
    // from index 0 gives (-1 + 4) % 4 = 3, and 1 from index 3 gives 0. With no current item, -1
    // starts at 3.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    // A lone selectable item wraps onto itself; leaving it here would close its open sub-menu.
    if (items[size_t(next)] == myCurrent)
        return;
    leaveCurrent(event);
    becomeCurrent(items[size_t(next)], event);
}

bool
UI_MenuStrip::enterSubMenu(RE_Event &event)
{
    auto *button = dynamic_cast<UI_MenuButton *>(myCurrent);
    if (!button)
        return false;
    // A strip that already opened when its item became current is used as it is, without a second
    // press.
    if (!mySubMenu || !mySubMenu->isOpen())
    {
        RE_Event at = eventFor(button, event, RE_Event::ENTER);
        pressItem(button, at);
    }
    // Tested again, because the press need not have opened a strip.
    if (!mySubMenu || !mySubMenu->isOpen())
        return false;
    if (!mySubMenu->getCurrentItem())
    {
        // The event is moved into the sub-menu's coordinates before that strip uses it.
        RE_Event at = eventFor(mySubMenu, event, event.getType());
        mySubMenu->moveCurrent(1, at);
    }
    return true;
}

void
UI_MenuStrip::closeSubMenu(RE_Event &event)
{
    UI_Feel *item = myCurrent;
    if (!item)
        return;
    leaveCurrent(event);
    // The item stays the current one, shown so, with its sub-menu closed.
    myCurrent = item;
    RE_Event at = eventFor(item, event, RE_Event::ENTER);
    item->enter(at);
}

bool
UI_MenuStrip::chooseCurrent(RE_Event &event)
{
    UI_Feel *item = myCurrent;
    if (!item)
        return false;
    // The item is armed and released as a click on it would, then every
    // strip up the chain is taken down.
    if (getCurrentButton() == RE_Event::NONE)
        setCurrentButton(RE_Event::LEFT_PRESS);
    // Read before the button is reset at the end, since each owner needs it for its matching
    // release. A key press with no button held counts as a left press.
    const int held = getCurrentButton();
    // Addresses are collected before the item fires, so a strip deleted by its action resolves to
    // nothing in the loop below and is skipped.
    std::vector<MSG_Address> chain;
    for (UI_MenuStrip *strip = parentStrip(); strip; strip = strip->parentStrip())
        chain.push_back(strip->getAddress());
    RE_Event at = eventFor(item, event, RE_Event::LEFT_PRESS);
    item->leftPress(at);
    // The keyboard lock and the grab are given up before the release, which is what runs the
    // item's action.
    releaseGrab();
    // Copies, because the release may delete the strip or the item that holds the address.
    MSG_Address self = getAddress(), alive = item->getAddress();
    at.setType(RE_Event::LEFT_RELEASE);
    item->leftRelease(at);
    if (castFromAddress(alive) == item)
    {
        at.setType(RE_Event::LEAVE);
        item->leave(at);
    }
    if (castFromAddress(self) == this)
    {
        myCurrent = nullptr;
        releaseOwner(event, held, true, false);
    }
    for (const MSG_Address &address : chain)
        if (auto *strip = dynamic_cast<UI_MenuStrip *>(castFromAddress(address)); strip &&
                                                                                 strip->isOpen())
        {
            strip->myCurrent = nullptr;
            strip->mySubMenu = nullptr;
            strip->releaseOwner(event, held, false, true);
        }
    setCurrentButton(RE_Event::NONE);
    return true;
}
