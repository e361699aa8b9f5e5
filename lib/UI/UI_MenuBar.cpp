/*
 * Runs the menus of a row of buttons while the bar holds the grab. Input goes from handleMessage
 * through theHandlers to onGrabbedInput and on to track, which finds the feel hit and then presses
 * or releases buttons or forwards the event to the open strip. Under the keyboard lock handleKey
 * acts on the answer of the strip's menuKey. These paths share myActive, which setActive keeps
 * paired with an interest, and myClickOpened; beginTracking starts a session and endTracking
 * clears both.
 */
#include "UI_MenuBar.h"

#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Window.h"
#include "UI_MenuButton.h"
#include "UI_MenuPopper.h"
#include "UI_MenuStrip.h"

#include <vector>

UI_MenuBar::UI_MenuBar(bool switchOnHover, UI_Layout *layout, LO_Look *look, int width,
                       int height)
    : UI_Container(layout, look, width, height), mySwitchOnHover(switchOnHover)
{
}

UI_MenuBar::~UI_MenuBar()
{
    // Kept in a local because setActive clears the member; the interest is gone before close runs.
    if (UI_Feel *active = myActive)
    {
        setActive(nullptr);
        active->close();
    }
    dropGrab();
}

void
UI_MenuBar::setActive(UI_Feel *button)
{
    if (button == myActive)
        return;
    if (myActive)
        myActive->removeInterest(this);
    myActive = button;
    if (myActive)
        myActive->addInterest(this);
}

void
UI_MenuBar::interestDeleted(UI_Object *deleted)
{
    // Clears the pointer directly: setActive would call removeInterest on the object being
    // deleted.
    if (deleted == myActive)
        myActive = nullptr;
    UI_Container::interestDeleted(deleted);
}

void
UI_MenuBar::leftPress(RE_Event &)
{
    cancelHelpTag();
}

void
UI_MenuBar::leftRelease(RE_Event &)
{
}

bool
UI_MenuBar::handleKey(RE_Event *event)
{
    cancelHelpTag();
    if (getModalFeel() != this)
        return false;
    UI_MenuStrip *strip = activeStrip();
    // Under the lock the bar uses up key releases and keys without an open strip too, so they
    // reach nothing else.
    if (!event || event->getType() != RE_Event::KEY_PRESS || !strip || !strip->isOpen())
        return true;
    const int key = event->getKey();
    const bool choosing = key == RE_KEY_ENTER || key == RE_KEY_SPACE;
    UI_Feel *active = myActive;
    // A choice runs with the grab given up, as a release over the item
    // does: its command may open a dialog of its own.
    if (choosing)
        dropGrab();
    // A chosen command may delete the bar. The address is taken beforehand and resolved
    // afterwards; unless it still leads to this object, no member may be touched.
    MSG_Address self = getAddress();
    RE_Event at = eventFor(strip, *event, event->getType());
    const UI_MenuStrip::MenuKey done = strip->menuKey(at);
    if (castFromAddress(self) != this)
        return true;
    switch (done)
    {
    case UI_MenuStrip::MENU_KEY_CLOSE:
        // Comes before endTracking, which clears myActive and would leave releaseActive no button
        // to close.
        releaseActive(*event);
        endTracking();
        setCurrentButton(RE_Event::NONE);
        break;
    case UI_MenuStrip::MENU_KEY_CHOSEN: endTracking(); break;
    case UI_MenuStrip::MENU_KEY_NEXT: switchMenu(1, *event); break;
    case UI_MenuStrip::MENU_KEY_PREVIOUS: switchMenu(-1, *event); break;
    default:
        // The choice gave up the grab but did not end the menu, so tracking resumes, provided the
        // same button is still active.
        if (choosing && active && myActive == active)
            beginTracking(active);
        break;
    }
    return true;
}

void
UI_MenuBar::switchMenu(int step, RE_Event &event)
{
    std::vector<UI_Feel *> buttons;
    int at = -1;
    // Collects just the open, enabled menu buttons, so stepping passes over hidden or disabled
    // ones and other kinds of children.
    for (int i = 0; i < getNumChildren(); ++i)
        if (auto *button = dynamic_cast<UI_MenuButton *>(getChild(i));
            button && button->isOpen() && button->isEnabled())
        {
            if (button == myActive)
                at = int(buttons.size());
            buttons.push_back(button);
        }
    if (buttons.empty() || at < 0)
        return;
    const int n = int(buttons.size());
    // Wraps at both ends; n is added because the remainder of a negative number is negative in
    // C++. With 3 buttons, stepping -1 from 0 gives (-1 + 3) % 3 = 2.
    UI_Feel *next = buttons[size_t(((at + step) % n + n) % n)];
    if (next == myActive)
        return;
    // The old menu closes first, since releaseActive works on whichever button is active at that
    // moment.
    releaseActive(event);
    openMenuOf(next, event);
}

void
UI_MenuBar::openMenuOf(UI_Feel *button, RE_Event &event)
{
    RE_Event at = eventFor(button, event, RE_Event::LEFT_PRESS);
    if (getCurrentButton() == RE_Event::NONE)
        setCurrentButton(RE_Event::LEFT_PRESS);
    button->leftPress(at);
    // Puts track into click mode even on a bar that does not switch on hover, so the menu stays up
    // with no button held.
    myClickOpened = true;
    if (UI_MenuStrip *strip = activeStrip())
    {
        strip->keepOpenAfterClick();
        RE_Event first = eventFor(strip, event, event.getType());
        strip->moveCurrent(1, first);
    }
}

void
UI_MenuBar::beginTracking(UI_Feel *button)
{
    if (getGrabFeel() != this)
        setGrab(true);
    // The keyboard lock is taken only when free or already held here; another feel's lock is left
    // in place.
    if (!getModalFeel() || getModalFeel() == this)
        setModal(true);
    setActive(button);
    // The pointer may never have entered the button, as when a key opened its menu, so an enter is
    // made up for it; endTracking makes the matching leave.
    if (button && !button->isLocated())
    {
        RE_Event none(getAddress());
        button->enter(none);
    }
}

void
UI_MenuBar::endTracking()
{
    myClickOpened = false;
    dropGrab();
    if (UI_Feel *active = myActive)
    {
        // Cleared before the leave, so code run by the leave finds no active button.
        setActive(nullptr);
        if (active->isLocated())
        {
            RE_Event none(getAddress());
            active->leave(none);
        }
    }
}

void
UI_MenuBar::dropGrab()
{
    if (getModalFeel() == this)
        setModal(false);
    if (getGrabFeel() == this)
        setGrab(false);
}

// The grab filter: while the bar holds the grab it tracks the pointer and
// key events before anything else sees them; its window's own (exposure,
// geometry) stay the container's.
const MSG_Handlers<UI_MenuBar> UI_MenuBar::theHandlers = {
    MSG_Handlers<UI_MenuBar>::on<&UI_MenuBar::onGrabbedInput>(RE_Event::getTable(),
                                                             RE_Event::ENTER, RE_Event::LEAVE),
    MSG_Handlers<UI_MenuBar>::on<&UI_MenuBar::onGrabbedInput>(
        RE_Event::getTable(), RE_Event::LEFT_PRESS, RE_Event::KEY_RELEASE),
    MSG_Handlers<UI_MenuBar>::on<&UI_MenuBar::onGrabbedInput>(RE_Event::getTable(),
                                                             RE_Event::NONE),
};

MSG_Message *
UI_MenuBar::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Container::handleMessage(msg); });
}

MSG_Message *
UI_MenuBar::onGrabbedInput(RE_Event *event)
{
    if (getGrabFeel() != this)
        return UI_Container::handleMessage(event);
    return track(*event);
}

RE_Event
UI_MenuBar::eventFor(UI_Feel *feel, const RE_Event &event, int type)
{
    return UI_MenuPopper::convertEvent(event, this, feel, type);
}

UI_MenuStrip *
UI_MenuBar::activeStrip() const
{
    auto *button = dynamic_cast<UI_MenuButton *>(myActive);
    return button ? button->getShownMenu() : nullptr;
}

MSG_Message *
UI_MenuBar::forwardToStrip(RE_Event &event)
{
    UI_MenuStrip *strip = activeStrip();
    if (!strip)
        return nullptr;
    RE_Event copy = eventFor(strip, event, event.getType());
    return strip->handleMessage(&copy);
}

void
UI_MenuBar::releaseActive(const RE_Event &event)
{
    UI_Feel *active = myActive;
    if (!active)
        return;
    RE_Event at = eventFor(active, event, RE_Event::LEAVE);
    active->leave(at);
    at.setType(RE_Event::LEFT_RELEASE);
    active->leftRelease(at);
    // The leave or release may itself have ended tracking or made another button active; only the
    // button released here is cleared.
    if (myActive == active)
        setActive(nullptr);
}

MSG_Message *
UI_MenuBar::track(RE_Event &event)
{
    int type = event.getType();
    int detail = 0;
    UI_Feel *hit = nullptr;
    // The active button is asked first because a menu button's findFeel also looks into its popped
    // menu, which may lie over other parts of the bar.
    if (myActive)
    {
        RE_Event inActive = eventFor(myActive, event, type);
        hit = myActive->findFeel(inActive, detail);
    }
    if (!hit)
        hit = findFeel(event, detail);

    if (!hit || hit == this)
    {
        // A press or release that hits no child closes the active menu and is used up here.
        if ((type == RE_Event::LEFT_PRESS || type == RE_Event::LEFT_RELEASE) && myActive)
        {
            if (hit != getFocusFeel())
                setFocus(false);
            releaseActive(event);
            setCurrentButton(RE_Event::NONE);
            return nullptr;
        }
        if (type == RE_Event::MOTION)
        {
            if (activeStrip())
                return forwardToStrip(event);
            // An active button that is no menu button is released once the pointer slides off it;
            // a menu button without a shown strip stays active.
            if (myActive && !dynamic_cast<UI_MenuButton *>(myActive))
                releaseActive(event);
            return nullptr;
        }
        return UI_Container::handleMessage(&event);
    }

    bool barButton = hit->getParent() == this;
    // In click mode a second press on the active button closes its menu; otherwise the release
    // decides between a click and a drag.
    bool clickMode = mySwitchOnHover || myClickOpened;
    switch (type)
    {
    case RE_Event::MOTION:
        if (barButton && hit != myActive && (event.isButtonDown() || mySwitchOnHover))
        {
            releaseActive(event);
            RE_Event at = eventFor(hit, event, RE_Event::LEFT_PRESS);
            hit->leftPress(at);
            // Opened by hovering alone, so no release will follow to settle whether the menu
            // stays; it is told to stay now.
            if (!event.isButtonDown())
                if (UI_MenuStrip *strip = activeStrip())
                    strip->keepOpenAfterClick();
        }
        else if (hit == myActive)
        {
            RE_Event at = eventFor(hit, event, type);
            // The message handed back is deleted here, as the caller gets the result of
            // forwardToStrip instead.
            delete hit->handleMessage(&at);
        }
        return forwardToStrip(event);
    case RE_Event::LEFT_PRESS:
        if (hit != getFocusFeel())
            setFocus(false);
        if (clickMode && barButton && myActive)
        {
            if (hit != myActive)
            {
                // A click on another button closes the open menu.
                releaseActive(event);
                setCurrentButton(RE_Event::NONE);
                return nullptr;
            }
            // The press on the open menu's button is turned into a release and a leave, which
            // closes the menu.
            RE_Event at = eventFor(hit, event, RE_Event::LEFT_RELEASE);
            hit->leftRelease(at);
            at.setType(RE_Event::LEAVE);
            hit->leave(at);
            return nullptr;
        }
        return forwardToStrip(event);
    case RE_Event::LEFT_RELEASE:
        if (!clickMode && hit == myActive)
        {
            UI_MenuStrip *strip = activeStrip();
            // No item visited means press and release were a plain click. Once an item was
            // visited, coming back to the button and releasing closes the menu.
            if (strip && !strip->wasItemVisited())
            {
                // A click on the button: its menu stays up.
                myClickOpened = true;
                strip->keepOpenAfterClick();
                return nullptr;
            }
            dropGrab();
            RE_Event at = eventFor(hit, event, RE_Event::LEFT_RELEASE);
            hit->leftRelease(at);
            setCurrentButton(RE_Event::NONE);
            return nullptr;
        }
        if (!barButton && activeStrip())
        {
            // A menu a click left up ignores a release on its background.
            if (clickMode && dynamic_cast<UI_MenuStrip *>(hit))
                return nullptr;
            // Given up before the strip sees the release, since the item's command may need the
            // grab.
            dropGrab();
            return forwardToStrip(event);
        }
        // In click mode the release that ends the opening click must not close the menu.
        if (hit == myActive)
            if (UI_MenuStrip *strip = activeStrip())
                strip->keepOpenAfterClick();
        return nullptr;
    case RE_Event::MIDDLE_PRESS:
    case RE_Event::RIGHT_PRESS:
    case RE_Event::MIDDLE_RELEASE:
    case RE_Event::RIGHT_RELEASE:
    case RE_Event::KEY_PRESS:
    case RE_Event::KEY_RELEASE: return UI_Container::handleMessage(&event);
    default: return forwardToStrip(event);
    }
}
