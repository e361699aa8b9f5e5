/*
 * Pops up a menu strip when pressed and passes the release on to it. Left, right and space presses
 * make their own checks and meet in pressMenu; pointer releases meet in releaseMenu, while
 * handleKey does the similar steps for space itself. myPopper shows the strip, and myMenu holds it
 * under an interest until the destructor deletes it.
 */
#include "UI_MenuButton.h"

#include "LO_AttrCache.h"
#include "LO_Attributes.h"
#include "LO_Look.h"
#include "LO_RenderStyle.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Render.h"
#include "UI_Event.h"
#include "UI_MenuStrip.h"
#include "UI_Value.h"

namespace {

// The render style's element of buttons, whose borders frame the
// indicator.
constexpr int theButtonElement = 6;

} // namespace

UI_MenuButton::UI_MenuButton(UI_MenuStrip *menu, int placement, int type, bool rightButton,
                             bool indicator, LO_Look *look, int width, int height)
    : UI_Button(type, look, width, height), myPopper(this, placement),
      myRightButton(rightButton), myIndicator(indicator)
{
    // Goes through setMenu so that the interest in the strip is registered along with the pointer.
    setMenu(menu);
}

UI_MenuButton::~UI_MenuButton()
{
    // Popped down while the strip still exists; it is deleted just below.
    if (myPopper.isOpen())
        myPopper.popdown();
    if (UI_MenuStrip *menu = myMenu)
    {
        // Pointer and interest go first, so deleting the strip does not call back into a half
        // destroyed button.
        myMenu = nullptr;
        menu->removeInterest(this);
        delete menu;
    }
}

void
UI_MenuButton::setMenu(UI_MenuStrip *menu)
{
    if (menu == myMenu)
        return;
    // The strip being replaced is let go, not deleted; the destructor deletes only the one held at
    // the end.
    if (myMenu)
        myMenu->removeInterest(this);
    myMenu = menu;
    if (myMenu)
        myMenu->addInterest(this);
}

void
UI_MenuButton::interestDeleted(UI_Object *deleted)
{
    if (deleted == myMenu)
    {
        myMenu = nullptr;
        return;
    }
    UI_Button::interestDeleted(deleted);
}

bool
UI_MenuButton::isMenuOpen() const
{
    return myMenu && myMenu->isOpen();
}

UI_MenuStrip *
UI_MenuButton::getShownMenu() const
{
    return myPopper.isOpen() ? myPopper.getMenu() : nullptr;
}

void
UI_MenuButton::getNaturalSize(int &width, int &height)
{
    UI_Button::getNaturalSize(width, height);
    // Makes room for the marker: a width of 30 becomes 35 and 31 becomes 38. Both additions are 2
    // more than the marker widths of 3 and 5 in drawMarker.
    if (myIndicator && myIndicatorWidens)
        width += width <= 30 ? 5 : 7;
}

void
UI_MenuButton::enter(RE_Event &event)
{
    UI_Button::enter(event);
    if (isMenuOpen())
        cancelHelpTag();
}

void
UI_MenuButton::pressMenu(RE_Event &event, bool redraw)
{
    cancelHelpTag();
    setPressed(true);
    setLocated(true);
    if (redraw && isOpen())
        refresh(UI_REFRESH_POSTED);
    // A repeated press while the menu is up changes the look only and does not pop it up again.
    if (!myPopper.isOpen())
        myPopper.popup(myMenu, event);
}

void
UI_MenuButton::releaseMenu(RE_Event &event)
{
    setPressed(false);
    if (myPopper.isOpen())
    {
        // Called before the release, while getShownMenu can still return the strip.
        closingMenu(getShownMenu());
        myPopper.release(event);
    }
    else if (!myMenu
             && (event.getType() == RE_Event::LEFT_RELEASE
                 || event.getType() == RE_Event::RIGHT_RELEASE))
    {
        // No menu: a plain button's release. A toggle keeps its pressed look.
        bool on = getType() == TOGGLE;
        // A toggle sends 1 and stays pressed, other types send 0. An event that is not a release,
        // such as a leave, skips this and only redraws.
        setPressed(on);
        UI_Value state(on ? 1 : 0);
        setValueAndNotify(state, &event, UI_VALUE_CHANGED);
        return;
    }
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_MenuButton::leftPress(RE_Event &event)
{
    if (!isEnabled() || myRightButton)
        return;
    // While the space key holds the menu open under the keyboard lock, pointer presses are
    // ignored; leftRelease and rightRelease check the lock too, so they cannot close it.
    if (myKeyboardPopup && getModalFeel() == this && isMenuOpen())
        return;
    pressMenu(event, true);
}

void
UI_MenuButton::rightPress(RE_Event &event)
{
    if (!isEnabled() || !myRightButton)
        return;
    if (myKeyboardPopup && getModalFeel() == this && isMenuOpen())
        return;
    pressMenu(event, false);
}

void
UI_MenuButton::leftRelease(RE_Event &event)
{
    if (!isEnabled() || myRightButton || (myKeyboardPopup && getModalFeel() == this))
        return;
    releaseMenu(event);
}

void
UI_MenuButton::rightRelease(RE_Event &event)
{
    if (!isEnabled() || !myRightButton || (myKeyboardPopup && getModalFeel() == this))
        return;
    releaseMenu(event);
}

bool
UI_MenuButton::handleKey(RE_Event *event)
{
    if (myKeyboardPopup && isEnabled() && event)
    {
        if (event->getKey() == RE_KEY_SPACE)
        {
            // A held key sends repeats; they are used up so that they do not press again.
            if (event->isRepeat())
                return true;
            if (event->getType() == RE_Event::KEY_PRESS)
            {
                setModal(true);
                pressMenu(*event, true);
            }
            else if (event->getType() == RE_Event::KEY_RELEASE)
            {
                // Unlike releaseMenu this sends no value, so space on a button without a menu only
                // changes its look.
                setPressed(false);
                if (myPopper.isOpen())
                {
                    closingMenu(getShownMenu());
                    myPopper.release(*event);
                }
                if (isOpen())
                    refresh(UI_REFRESH_POSTED);
                if (getModalFeel() == this)
                    setModal(false);
            }
            return true;
        }
        // Other keys go to the shown strip first and reach the plain button only if the strip does
        // not use them.
        if (UI_MenuStrip *shown = getShownMenu())
            if (shown->handleKey(event))
                return true;
    }
    return UI_Button::handleKey(event);
}

UI_Feel *
UI_MenuButton::findFeel(RE_Event &event, int &detail)
{
    if (UI_Feel *own = UI_Button::findFeel(event, detail))
        return own;
    // A point outside the button may still lie in its popped menu; UI_MenuBar::track relies on
    // this to find items.
    return myPopper.forwardEvent(event, detail);
}

void
UI_MenuButton::draw(RE_Render &r)
{
    UI_Button::draw(r);
    if (!isOpen())
        return;
    // In a window of its own the button draws from that window's origin, otherwise from its placed
    // position.
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    drawMarker(r, x, y, getRawPlacedWidth(), getRawPlacedHeight());
}

void
UI_MenuButton::drawMarker(RE_Render &r, int x, int y, int width, int height)
{
    if (!isOpen() || !myIndicator || r.isPicking())
        return;
    int left = 0, bottom = 0, right = 0, top = 0;
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    if (style)
        style->getBorders(theButtonElement, left, bottom, right, top);
    int ix = x + left, iy = y + top;
    int iw = width - left - right - 1, ih = height - top - bottom - 1;
    // The narrowest marker takes 3 columns plus one free at the right, so an inner width of 3 or
    // less draws none.
    if (iw <= 3 || ih <= 0)
        return;
    int s = iw > 30 ? 5 : 3;
    UT_Color color(UT_Color::RGB, 0, 0, 0);
    UT_Color background(UT_Color::RGB, 0.8f, 0.8f, 0.8f);
    LO_Look *look = getLook();
    if (look && look->getAttributes())
    {
        color = look->getAttributes()->getForeground();
        background = look->getAttributes()->getBackground();
    }
    else if (LO_AttrCache *cache = LO_AttrCache::get())
    {
        color = cache->getColor(LO_AttrCache::BASE_FOREGROUND);
        background = cache->getColor(LO_AttrCache::BASE_BACKGROUND);
    }
    if (style)
        style->adjustForeground(color, isEnabled(), false, isLocated(), isPressed(), background);
    r.setColor(color);
    int bottomRow = iy + ih - 1;
    int column = ix + iw - 1 - s;
    for (int i = 0; i < s; ++i)
    {
        // Builds a triangle pointing right from one-pixel columns, each 2 shorter and starting 1
        // lower than the last: s = 3 gives lengths 6, 4 and 2.
        int length = 2 * s - 2 * i;
        r.fillRectI(column + i, bottomRow - 2 * s + 1 + i, 1, length);
    }
}

void
UI_MenuButton::close()
{
    // The popup goes first, so no menu stays up for a closed button.
    if (myPopper.isOpen())
        myPopper.popdown();
    UI_Button::close();
}

void
UI_MenuButton::closingMenu(UI_MenuStrip *)
{
}
