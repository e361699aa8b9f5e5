/*
 * Runs a menu panel from its opening to a choice or dismissal: it arranges items in columns, draws
 * them and tracks the pointer across nested strips. trackMotion() moves the current item with
 * leaveCurrent() and becomeCurrent(), while trackButton() fires an item, keeps the menu up or
 * takes it down. myCurrent is the item entered last and mySubMenu the strip it has open, to which
 * forward() passes events level by level. Strips are chained through their owners, and a strip
 * normally goes down because releaseOwner() gives its owner the button release. Such calls can
 * delete strips and items, so code that goes on afterwards first checks a saved MSG_Address.
 */
#include "UI_MenuStrip.h"

#include "LO_AttrCache.h"
#include "LO_RenderStyle.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_Button.h"
#include "UI_Layout.h"
#include "UI_MenuButton.h"
#include "UI_MenuPopper.h"

namespace {

// The render style's element of menu panels.
constexpr int theMenuElement = 10;
// Strips of more items than this wrap into columns of theColumn.
constexpr int theMaxSingleColumn = 30;
constexpr int theColumn = 15;

// A menu button is also a UI_Button, so it gets both the item mark and the placement. Switching
// the mark off leaves the placement at RIGHT.
void
markItem(UI_Feel *feel, bool on)
{
    if (auto *button = dynamic_cast<UI_Button *>(feel))
        button->setMenuItem(on);
    // A sub-menu cascades: it opens beside its item (the other side when
    // the screen has no room), not over the items below it.
    if (auto *cascade = dynamic_cast<UI_MenuButton *>(feel); cascade && on)
        cascade->setMenuPlacement(UI_MenuPopper::RIGHT);
}

bool
isLeftOrRight(int type, int left, int right)
{
    return type == left || type == right;
}

// Whether the item hears the left button's press and release. A
// menu-button item (a cascade) hears those of the button it opens its
// menu on, whichever button runs the selection: a cascade made for the
// left button opens in a context menu of the right button too. Any other
// item hears those of the held button.
bool
usesLeftButton(const UI_Feel *item, int held)
{
    if (auto *cascade = dynamic_cast<const UI_MenuButton *>(item))
        return !cascade->isRightButtonMenu();
    // For a plain item, anything but LEFT_PRESS counts as the right button, NONE included.
    return held == RE_Event::LEFT_PRESS;
}

} // namespace

const MSG_Handlers<UI_MenuStrip> UI_MenuStrip::theHandlers = {
    {
        // The items' requests; a child's deletion and the strip's own
        // layout stay here.
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onAction>(UI_Action::getTable(),
                                                               UI_Action::NEW,
                                                               UI_Action::PASTE),
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onAction>(UI_Action::getTable(),
                                                               UI_Action::DELETE,
                                                               UI_Action::TOGGLE_EXPAND_ALL),
        // The grab filter of an open strip.
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onOpenIgnored>(
            RE_Event::getTable(), RE_Event::ENTER, RE_Event::LEAVE),
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onOpenButton>(RE_Event::getTable(),
                                                                   RE_Event::LEFT_PRESS),
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onOpenIgnored>(RE_Event::getTable(),
                                                                     RE_Event::MIDDLE_PRESS),
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onOpenButton>(
            RE_Event::getTable(), RE_Event::RIGHT_PRESS, RE_Event::LEFT_RELEASE),
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onOpenIgnored>(
            RE_Event::getTable(), RE_Event::MIDDLE_RELEASE),
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onOpenButton>(RE_Event::getTable(),
                                                                   RE_Event::RIGHT_RELEASE),
        MSG_Handlers<UI_MenuStrip>::on<&UI_MenuStrip::onOpenMotion>(RE_Event::getTable(),
                                                                   RE_Event::MOTION),
    },
    &UI_MenuStrip::onOtherMessage};

UI_MenuStrip::UI_MenuStrip(UI_Layout *layout, int screen) : UI_PopupWindow(screen, false, layout)
{
}

UI_MenuStrip::~UI_MenuStrip()
{
    // Withdraws both interest entries, so neither feel notifies a strip that is gone.
    watch(myOwner, nullptr);
    watch(myTarget, nullptr);
    myCurrent = nullptr;
    mySubMenu = nullptr;
}

// Takes the field by reference so that owner and target share the same steps; passing null only
// withdraws the old entry.
void
UI_MenuStrip::watch(UI_Feel *&field, UI_Feel *feel)
{
    if (field == feel)
        return;
    // Owner and target may be the same feel: each field is one entry.
    if (field)
        field->removeInterest(this);
    field = feel;
    if (field)
        field->addInterest(this);
}

void
UI_MenuStrip::setOwner(UI_Feel *owner)
{
    watch(myOwner, owner);
}

void
UI_MenuStrip::setTarget(UI_Feel *target)
{
    watch(myTarget, target);
}

// The tests are separate rather than chained because one feel can be owner and target at once. A
// deleted current item also takes mySubMenu with it, since a menu button deletes the strip it
// owns.
void
UI_MenuStrip::interestDeleted(UI_Object *deleted)
{
    if (deleted == myOwner)
        myOwner = nullptr;
    if (deleted == myTarget)
        myTarget = nullptr;
    if (deleted == myCurrent)
    {
        myCurrent = nullptr;
        mySubMenu = nullptr;
    }
    if (deleted == mySubMenu)
        mySubMenu = nullptr;
    UI_PopupWindow::interestDeleted(deleted);
}

// An item's action is answered by the target, which popup() sets from its popper; without a target
// there is no reply.
MSG_Message *
UI_MenuStrip::onAction(UI_Action *action)
{
    return myTarget ? myTarget->handleMessage(action) : nullptr;
}

MSG_Message *
UI_MenuStrip::onOtherMessage(MSG_Message *msg)
{
    // The items' other requests go to the target; an action no row takes
    // goes on to the base.
    if (msg->isRequest() && msg->getSubTypeTable() != &UI_Action::getTable() && myTarget)
        return myTarget->handleMessage(msg);
    return nullptr;
}

MSG_Message *
UI_MenuStrip::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_PopupWindow::handleMessage(msg); });
}

void
UI_MenuStrip::getLookBorders(int &left, int &bottom, int &right, int &top)
{
    left = bottom = right = top = 0;
    if (LO_RenderStyle *style = LO_RenderStyle::getCurrent())
        style->getBorders(theMenuElement, left, bottom, right, top);
}

// A strip also descends from its owner, not just from its parent. releaseGrab() relies on this to
// recognise a grab held by a strip further up, as a sub-menu's owner is an item there.
bool
UI_MenuStrip::isDescendantOf(const UI_Feel *feel) const
{
    if (UI_PopupWindow::isDescendantOf(feel))
        return true;
    return myOwner && feel && (myOwner == feel || myOwner->isDescendantOf(feel));
}

// This and the empty leftRelease() keep the base class's handling from running on the panel
// itself; choices are made in trackButton().
void
UI_MenuStrip::leftPress(RE_Event &)
{
}

void
UI_MenuStrip::leftRelease(RE_Event &)
{
}

// While this strip is the modal feel it consumes every key, even a null event, and the close key
// takes down the whole chain of strips. Otherwise the key is left to others.
bool
UI_MenuStrip::handleKey(RE_Event *event)
{
    cancelHelpTag();
    if (getModalFeel() != this)
        return false;
    if (event && menuKey(*event) == MENU_KEY_CLOSE)
        closeFromOutside(*event);
    return true;
}

void
UI_MenuStrip::draw(RE_Render &r)
{
    if (!isOpen() || r.isPicking())
        return;
    place(true);
    int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    // The fixed grey serves only when there is no attribute cache to supply the background colour.
    UT_Color panel(UT_Color::RGB, 0.8f, 0.8f, 0.8f);
    if (LO_AttrCache *cache = LO_AttrCache::get())
        panel = cache->getColor(LO_AttrCache::BASE_BACKGROUND);
    if (style)
        style->fillBackground(&r, theMenuElement, 0, 0, w, h, isEnabled(), false, false, false,
                              panel);
    else
        LO_RenderStyle::fillRect(&r, 0, 0, w, h, panel);
    drawChildren(r);
    // The bevel is drawn after the children, so the panel's edge lies over anything they paint
    // there.
    if (style)
        style->drawBevel(&r, theMenuElement, 0, 0, w, h, isEnabled(), false, false, false, panel);
}

void
UI_MenuStrip::open()
{
    // The strip shows on its owner's screen.
    int screen = myOwner ? myOwner->getScreen() : -1;
    if (screen >= 0)
    {
        // A window on another screen is deleted and made again, not moved. The new screen number
        // is stored only while no window exists, ahead of createWindow().
        if (RE_Window *window = getOwnWindow(); window && window->getScreen() != screen)
            deleteWindow();
        if (!getOwnWindow())
            setStoredScreen(screen);
    }
    if (!getOwnWindow())
    {
        createWindow();
        attachWindow();
    }
    placeWindow();
    UI_PopupWindow::open();
    // Traces of the previous opening are wiped before the grab below starts to bring in events.
    myCurrent = nullptr;
    mySubMenu = nullptr;
    myVisited = false;
    myClickOpened = false;
    if (myGrabOnOpen)
    {
        // A modal lock held by another feel is respected: in a keyboard pop-up the owner keeps the
        // lock and the strip takes the grab alone.
        if (!getModalFeel() || getModalFeel() == this)
            setModal(true);
        setGrab(true);
    }
}

void
UI_MenuStrip::close()
{
    // The members are cleared before the item is called, since its handlers may come back into
    // this strip. Both releases are sent because no button is known here and the sub-menu may have
    // been opened with either.
    if (UI_Feel *item = myCurrent)
    {
        RE_Event none(getAddress());
        bool subMenuOpen = mySubMenu != nullptr;
        myCurrent = nullptr;
        mySubMenu = nullptr;
        item->leave(none);
        if (subMenuOpen)
        {
            item->leftRelease(none);
            item->rightRelease(none);
        }
    }
    myCurrent = nullptr;
    mySubMenu = nullptr;
    myVisited = false;
    myClickOpened = false;
    if (getGrabFeel() == this)
        setGrab(false);
    if (getModalFeel() == this)
        setModal(false);
    // Arming lasts for one opening; armGrab() has to be called again before the next.
    myGrabOnOpen = false;
    UI_PopupWindow::close();
}

bool
UI_MenuStrip::addChild(UI_Feel *feel)
{
    // Only a feel the base class accepted is marked; the other child methods keep the same order.
    if (!UI_PopupWindow::addChild(feel))
        return false;
    markItem(feel, true);
    return true;
}

bool
UI_MenuStrip::insertChild(int index, UI_Feel *feel)
{
    if (!UI_PopupWindow::insertChild(index, feel))
        return false;
    markItem(feel, true);
    return true;
}

bool
UI_MenuStrip::removeChild(UI_Feel *feel)
{
    if (!UI_PopupWindow::removeChild(feel))
        return false;
    markItem(feel, false);
    // The current item is dropped without a leave event, so no later tracking step can reach a
    // feel that no longer belongs to the strip.
    if (feel == myCurrent)
    {
        myCurrent = nullptr;
        mySubMenu = nullptr;
    }
    return true;
}

bool
UI_MenuStrip::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    if (!UI_PopupWindow::replaceChild(oldFeel, newFeel, keepGeometry))
        return false;
    markItem(oldFeel, false);
    markItem(newFeel, true);
    if (oldFeel == myCurrent)
    {
        myCurrent = nullptr;
        mySubMenu = nullptr;
    }
    return true;
}

void
UI_MenuStrip::removeAllChildren()
{
    // Cleared first, so nothing reaches an item through these pointers while the children go.
    myCurrent = nullptr;
    mySubMenu = nullptr;
    UI_PopupWindow::removeAllChildren();
}

void
UI_MenuStrip::updateColumns()
{
    // A column length of 0 means automatic: 30 items stay in one column with a wrap of 0, while 31
    // get a wrap of 15 and fill columns of 15, 15 and 1.
    int length = myColumnLength;
    if (length == 0 && getNumChildren() > theMaxSingleColumn)
        length = theColumn;
    if (UI_Layout *layout = getLayout(); layout && layout->getWrap() != length)
    {
        // The layout is marked invalid only when the wrap changes, so repeated popups of an
        // unchanged menu don't force a new arrangement.
        layout->setWrap(length, true);
        setLayoutValid(false);
    }
    layout();
}

// Only sets a flag; open() takes the grab. It therefore has to be called before the strip is
// opened, as popup() does.
void
UI_MenuStrip::armGrab()
{
    myGrabOnOpen = true;
    myCurrent = nullptr;
    mySubMenu = nullptr;
}

// Lets go of the grab wherever in the chain it is held. If a strip above holds it, the call climbs
// through the parents, or else through the owner's ancestors, and each strip on the way gives up
// its own modal lock. A grab held by an unrelated feel is left alone.
void
UI_MenuStrip::releaseGrab()
{
    UI_Feel *grab = getGrabFeel();
    if (!grab)
        return;
    if (getModalFeel() == this)
        setModal(false);
    if (grab == this)
    {
        setGrab(false);
        return;
    }
    if (!isDescendantOf(grab))
        return;
    for (UI_Feel *p = getParent(); p; p = p->getParent())
        if (auto *strip = dynamic_cast<UI_MenuStrip *>(p))
        {
            strip->releaseGrab();
            return;
        }
    for (UI_Feel *p = myOwner; p; p = p->getParent())
        if (auto *strip = dynamic_cast<UI_MenuStrip *>(p))
        {
            strip->releaseGrab();
            return;
        }
}

// ---------------------------------------------------------------------------
// Tracking

UI_Feel *
UI_MenuStrip::findFeel(RE_Event &event, int &detail)
{
    UI_Feel *hit = UI_PopupWindow::findFeel(event, detail);
    if (hit && hit != this)
        return hit;
    // Past the strip's edge the window finds nothing; the current item
    // finds the feels of its open sub-menu there.
    if (mySubMenu && myCurrent && isOpen())
    {
        // The sub-menu is searched with a separate detail, so the caller's value changes only when
        // a feel is found there.
        RE_Event at = eventFor(myCurrent, event, event.getType());
        int subDetail = 0;
        if (UI_Feel *inSub = myCurrent->findFeel(at, subDetail); inSub && inSub != myCurrent)
        {
            detail = subDetail;
            return inSub;
        }
    }
    return hit;
}

UI_Feel *
UI_MenuStrip::findUnder(RE_Event &event)
{
    int detail = 0;
    return findFeel(event, detail);
}

bool
UI_MenuStrip::isItem(const UI_Feel *feel) const
{
    // Feels nested inside an item count too, which is why the tracking code tests for a direct
    // child separately.
    return feel && (feel->getParent() == this || feel->isDescendantOf(this));
}

RE_Event
UI_MenuStrip::eventFor(UI_Feel *feel, const RE_Event &event, int type)
{
    return UI_MenuPopper::convertEvent(event, this, feel, type);
}

MSG_Message *
UI_MenuStrip::forward(RE_Event &event)
{
    UI_MenuStrip *sub = mySubMenu;
    if (!sub)
        return nullptr;
    // The sub-menu gets a copy in its own coordinates and handles it as if it had come directly,
    // so deeper levels repeat the same step.
    RE_Event copy = eventFor(sub, event, event.getType());
    return sub->handleMessage(&copy);
}

void
UI_MenuStrip::becomeCurrent(UI_Feel *feel, const RE_Event &event)
{
    // Both are set before enter() so that its handlers already see the new state. myVisited lets
    // trackButton() tell a plain click on the owner from a drag that has been through the items.
    myCurrent = feel;
    myVisited = true;
    RE_Event at = eventFor(feel, event, RE_Event::ENTER);
    feel->enter(at);
    // enter() may have changed or removed the current item; then feel must not be touched again.
    if (myCurrent != feel)
        return;
    // With a button held, or in a menu a click left up, the item is armed
    // (and shown so); a menu-button item opens its sub-menu.
    if (dynamic_cast<UI_MenuButton *>(feel)
        || (getCurrentButton() != RE_Event::NONE
            && (event.isButtonDown() || inClickOpenedMenu())))
        pressItem(feel, at);
}

void
UI_MenuStrip::pressItem(UI_Feel *item, RE_Event &at)
{
    auto *button = dynamic_cast<UI_MenuButton *>(item);
    // A plain item is armed with a left press even in a right-button menu, matching the left
    // release that fires it in trackButton().
    if (!button)
    {
        at.setType(RE_Event::LEFT_PRESS);
        item->leftPress(at);
        return;
    }
    if (usesLeftButton(button, getCurrentButton()))
    {
        at.setType(RE_Event::LEFT_PRESS);
        button->leftPress(at);
    }
    else
    {
        at.setType(RE_Event::RIGHT_PRESS);
        button->rightPress(at);
    }
    // The strip is read back from the button because it may be the shared one of an empty menu,
    // not the button's own. If the press changed the current item, the result would belong to the
    // wrong one.
    if (myCurrent == item)
        mySubMenu = button->getShownMenu();
}

// The pointers are cleared before the item is called. An item with an open sub-menu then gets a
// leave and the release of the button pressItem() used, on which a menu button closes its menu; a
// plain item gets only the leave.
void
UI_MenuStrip::leaveCurrent(const RE_Event &event)
{
    UI_Feel *item = myCurrent;
    bool subMenuOpen = mySubMenu != nullptr;
    myCurrent = nullptr;
    mySubMenu = nullptr;
    if (!item)
        return;
    RE_Event at = eventFor(item, event, RE_Event::LEAVE);
    item->leave(at);
    if (!subMenuOpen)
        return;
    if (usesLeftButton(item, getCurrentButton()))
    {
        at.setType(RE_Event::LEFT_RELEASE);
        item->leftRelease(at);
    }
    else
    {
        at.setType(RE_Event::RIGHT_RELEASE);
        item->rightRelease(at);
    }
}

// Gives the owner the release that takes this strip down, followed by a leave when withLeave is
// set. With strict, a left release reaches only a menu-button owner; a right release goes to any
// owner.
void
UI_MenuStrip::releaseOwner(const RE_Event &event, int held, bool strict, bool withLeave)
{
    UI_Feel *owner = myOwner;
    if (!owner)
        return;
    // The release may take this strip down and delete it (the strip of an
    // empty menu), or delete the owner (a chosen item's command): both
    // events are made first, and the owner is asked for by address.
    bool left = usesLeftButton(owner, held);
    RE_Event up = eventFor(owner, event, left ? RE_Event::LEFT_RELEASE : RE_Event::RIGHT_RELEASE);
    RE_Event away = eventFor(owner, event, RE_Event::LEAVE);
    MSG_Address alive = owner->getAddress();
    if (!left)
        owner->rightRelease(up);
    else if (!strict || dynamic_cast<UI_MenuButton *>(owner))
        owner->leftRelease(up);
    if (withLeave && castFromAddress(alive) == owner)
        owner->leave(away);
}

MSG_Message *
UI_MenuStrip::trackMotion(RE_Event &event)
{
    UI_Feel *hit = findUnder(event);
    if (!hit || hit == this)
    {
        // Over the background or past the edge, an open sub-menu goes on receiving the motion and
        // its item stays current, so the pointer can cross to it without closing it. With no
        // sub-menu the current item is left.
        if (mySubMenu)
            return forward(event);
        leaveCurrent(event);
        return nullptr;
    }
    bool child = hit->getParent() == this;
    bool item = isItem(hit);
    if (!myCurrent && item)
    {
        becomeCurrent(hit, event);
        return nullptr;
    }
    if (hit == myCurrent || (!item && !mySubMenu))
    {
        if (mySubMenu)
            return forward(event);
        // Motion within the current item becomes a drag only while a button is really down; in a
        // menu left up by a click it is ignored.
        if (myCurrent && getCurrentButton() != RE_Event::NONE && event.isButtonDown())
        {
            RE_Event at = eventFor(myCurrent, event, RE_Event::MOTION);
            myCurrent->leftDrag(at);
        }
        return nullptr;
    }
    // Another direct item replaces the current one and so closes its sub-menu. A nested feel does
    // this only when no sub-menu is open; the remaining hits belong to the sub-menu and are
    // forwarded.
    if (child || (item && !mySubMenu))
    {
        leaveCurrent(event);
        becomeCurrent(hit, event);
        return nullptr;
    }
    return forward(event);
}

// The cases are tried in order: a hit inside an open sub-menu, a release on the item that opened
// it, a release that chooses an item, a press on an item, and last a press or release on the
// background or outside.
MSG_Message *
UI_MenuStrip::trackButton(RE_Event &event)
{
    int type = event.getType();
    bool release = isLeftOrRight(type, RE_Event::LEFT_RELEASE, RE_Event::RIGHT_RELEASE);
    UI_Feel *hit = findUnder(event);
    if (hit && hit != this)
    {
        bool child = hit->getParent() == this;
        if (!child && mySubMenu)
        {
            // Read before forwarding, because the sub-menu resets the held button to NONE when its
            // selection ends. That change is the signal tested below, and the saved value still
            // tells releaseOwner() which button to release.
            int held = getCurrentButton();
            MSG_Address self = getAddress();
            MSG_Message *reply = forward(event);
            // Only the release that ended the selection down there takes
            // this strip down too; a press there leaves every strip up.
            if (release && getCurrentButton() == RE_Event::NONE && castFromAddress(self) == this)
            {
                myCurrent = nullptr;
                mySubMenu = nullptr;
                releaseOwner(event, held, false, true);
                setCurrentButton(RE_Event::NONE);
            }
            return reply;
        }
        if (!isItem(hit))
            return nullptr;
        if (release && child && hit == myCurrent && mySubMenu
            && dynamic_cast<UI_MenuButton *>(hit))
        {
            // Released on the item of the open sub-menu: both stay up.
            keepOpenAfterClick();
            return nullptr;
        }
        if (release)
        {
            // While another button is still down the release chooses nothing; the last one to come
            // up does.
            if (event.isButtonDown())
                return nullptr;
            int held = getCurrentButton();
            // releaseGrab() climbs the chain of owners, so it has to run before the item fires and
            // possibly deletes strips on that chain.
            releaseGrab();
            // The choice: the item fires (its command may delete menus).
            MSG_Address self = getAddress(), alive = hit->getAddress();
            // The item gets a left release whichever button came up, and its address is checked
            // before the leave because its command may have deleted it.
            RE_Event at = eventFor(hit, event, RE_Event::LEFT_RELEASE);
            hit->leftRelease(at);
            if (castFromAddress(alive) == hit)
            {
                at.setType(RE_Event::LEAVE);
                hit->leave(at);
            }
            if (castFromAddress(self) == this)
            {
                // Passing strict keeps a left release from an owner that is not a menu button, so
                // a choice does not also act as a release on that owner.
                myCurrent = nullptr;
                releaseOwner(event, held, true, false);
            }
            setCurrentButton(RE_Event::NONE);
            return nullptr;
        }
        RE_Event at = eventFor(hit, event, RE_Event::ENTER);
        hit->enter(at);
        if (hit != myCurrent)
            mySubMenu = nullptr;
        myCurrent = hit;
        // The first press decides the held button; a later press in a menu left up by a click
        // keeps the opening one.
        if (getCurrentButton() == RE_Event::NONE)
            setCurrentButton(type);
        pressItem(hit, at);
        return nullptr;
    }
    int held = getCurrentButton();
    if (myClickOpened)
    {
        // A click-opened menu ignores its own background; a press away
        // from it closes it.
        if (hit != this && !release)
            closeFromOutside(event);
        if (hit == this || !release)
            return nullptr;
    }
    bool matches = (type == RE_Event::LEFT_RELEASE && held == RE_Event::LEFT_PRESS)
                   || (type == RE_Event::RIGHT_RELEASE && held == RE_Event::RIGHT_PRESS);
    // Only the release of the button that is held ends the selection: after a left press, a right
    // release here is ignored.
    if (!matches)
        return nullptr;
    // No item has been entered and the pointer is still on the owner, so press and release were
    // one click there.
    if (!myVisited && !myClickOpened && isOverOwner(event))
    {
        // A click on the owner: the menu stays up.
        keepOpenAfterClick();
        return nullptr;
    }
    releaseGrab();
    // Taking the strip down closes the current item's sub-menu first.
    MSG_Address self = getAddress();
    // The owner's release normally closes this strip, so the members below are touched only if the
    // address still leads to it.
    releaseOwner(event, held, false, true);
    setCurrentButton(RE_Event::NONE);
    if (castFromAddress(self) == this)
    {
        myCurrent = nullptr;
        mySubMenu = nullptr;
    }
    return nullptr;
}

bool
UI_MenuStrip::isOverOwner(const RE_Event &event)
{
    if (!myOwner)
        return false;
    RE_Event at = eventFor(myOwner, event, event.getType());
    // The far edges are excluded: an owner 80 wide covers x from 0 to 79.
    return at.getX() >= 0 && at.getY() >= 0 && at.getX() < myOwner->getPlacedWidth()
           && at.getY() < myOwner->getPlacedHeight();
}

UI_MenuStrip *
UI_MenuStrip::parentStrip() const
{
    // The climb starts at the owner because a sub-menu hangs from a button in the strip above; the
    // top strip yields null.
    for (UI_Feel *p = myOwner; p; p = p->getParent())
        if (auto *strip = dynamic_cast<UI_MenuStrip *>(p))
            return strip;
    return nullptr;
}

bool
UI_MenuStrip::inClickOpenedMenu() const
{
    // open() clears the flag of each strip it shows, so a sub-menu opened after the click has to
    // find it further up the chain.
    for (const UI_MenuStrip *strip = this; strip; strip = strip->parentStrip())
        if (strip->myClickOpened)
            return true;
    return false;
}

void
UI_MenuStrip::keepOpenAfterClick()
{
    // The held-button state stays that of the opening press, so that
    // sub-menus open on the same button as the pointer reaches them. Every
    // strip up the chain stays up too.
    for (UI_MenuStrip *strip = this; strip; strip = strip->parentStrip())
        strip->myClickOpened = true;
}

void
UI_MenuStrip::closeFromOutside(const RE_Event &event)
{
    // The top strip is taken down; closing it takes its sub-menus down.
    UI_MenuStrip *top = this;
    while (UI_MenuStrip *up = top->parentStrip())
        top = up;
    RE_Event at = top == this ? event : UI_MenuPopper::convertEvent(event, this, top,
                                                                    event.getType());
    // A strip opened without a button press has none held; a left press is then assumed so that
    // releaseOwner() has a definite button to release.
    int held = getCurrentButton();
    if (held != RE_Event::LEFT_PRESS && held != RE_Event::RIGHT_PRESS)
        held = RE_Event::LEFT_PRESS;
    top->releaseGrab();
    MSG_Address alive = top->getAddress();
    top->releaseOwner(at, held, false, true);
    setCurrentButton(RE_Event::NONE);
    // The release may have deleted the top strip, and this one with it, so its members are cleared
    // only when its address still resolves.
    if (castFromAddress(alive) == top)
    {
        top->myCurrent = nullptr;
        top->mySubMenu = nullptr;
    }
}
