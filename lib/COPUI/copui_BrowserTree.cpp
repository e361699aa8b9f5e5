/*
 * Ties a browser to its state's notices, gives it its look and sizing, and brings single toggles
 * into line with the state's ticks. A setUp with a state is undone by leave with the same state.
 */
#include "copui_BrowserTree.h"

#include "SI_Looks.h"
#include "SI_ScrollFinite.h"
#include "SI_State.h"
#include "UI_Value.h"

void
copui_BrowserTree::setUp(SI_ScrollFinite &browser, SI_State *state)
{
    if (state)
        state->addListener(browser.getAddress());
    if (SI_Looks *looks = SI_Looks::get())
        browser.setLook(looks->getLook(3));
    browser.setLayoutNatural(true, true);
    browser.setNatural(true, true);
    if (UI_ScrollFinite *area = browser.getScrollArea())
        area->setLayoutNatural(false, false);
}

void
copui_BrowserTree::leave(SI_ScrollFinite &browser, SI_State *state)
{
    if (state)
        state->removeListener(browser.getAddress());
}

void
copui_BrowserTree::clear(SI_ScrollFinite &browser)
{
    if (UI_ScrollFinite *area = browser.getScrollArea())
        area->removeAllChildren();
}

void
copui_BrowserTree::setToggle(UI_Value *value, bool ticked, UI_Object *toggle)
{
    // A value that already agrees is not announced again, so a notice about a tick the toggle made
    // itself ends here. Any non-zero value counts as ticked.
    if (!value || (value->getInt() != 0) == ticked)
        return;
    value->setInt(ticked ? 1 : 0);
    value->changed(toggle, 1);
}

// Lets the header's findNode template reach the scroll area while SI_ScrollFinite is only forward
// declared there.
UI_ScrollFinite *
copui_BrowserTree::getArea(SI_ScrollFinite &browser)
{
    return browser.getScrollArea();
}
