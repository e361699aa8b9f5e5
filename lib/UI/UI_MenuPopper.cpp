/*
 * Opens a menu strip next to a feel and takes it down again. popup() links the strip to the owner
 * and target, settles who tracks the pointer, swaps in a shared one-item strip when the menu has
 * no children, and then sizes, places and opens the result through placeAndOpen(). popdown()
 * closes the strip and undoes those links; release() also disposes of the shared strip, which is
 * one static used by every popper. The popper registers an interest in the strip it holds, so a
 * strip deleted while it is up leaves no dangling pointer behind.
 */
#include "UI_MenuPopper.h"

#include "LO_AttributesList.h"
#include "LO_Text.h"
#include "OS_Printf.h"
#include "RE_Event.h"
#include "RE_Server.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_LayoutVertical.h"
#include "UI_MenuBar.h"
#include "UI_MenuStrip.h"

#include <algorithm>

namespace {

// The source path the internal errors name.
const char *const theModulePath = "lib/UI/UI_MenuPopper";

// The strip shown in place of an empty menu, from its popup to the
// popper's release.
UI_MenuStrip *theEmptyStrip = nullptr;

// The one child matters beyond its text: placeAndOpen() and popdown() skip a strip without
// children, so this one passes their tests like an ordinary menu. Without an attributes list the
// text gets a null attribute pointer.
UI_MenuStrip *
makeEmptyStrip()
{
    auto *strip = new UI_MenuStrip(new UI_LayoutVertical(UI_Layout::LEFT, 0, 0, 0, false), -1);
    LO_AttributesList *sets = LO_AttributesList::get();
    auto *look = new LO_Text("No items to choose from", sets ? sets->getAttributes(0) : nullptr,
                             2, 1, 0,
                             LO_Look::KIND_FILL | LO_Look::KIND_STATE_COLORS);
    auto *item = new UI_Feel(look, 0, 0);
    strip->addChild(item);
    return strip;
}

// The lower bound comes last, so a strip larger than the screen starts at 0 and runs over the far
// edge: v = 50, size = 900, limit = 800 gives -100, then 0.
void
clamp(int &v, int size, int limit)
{
    v = std::min(v, limit - size);
    v = std::max(v, 0);
}

} // namespace

UI_MenuPopper::UI_MenuPopper(UI_Feel *owner, int placement)
    : myOwner(owner), myTarget(owner), myPlacement(placement)
{
}

UI_MenuPopper::~UI_MenuPopper()
{
    if (myOpen)
        popdown();
    // popdown() has already cleared myMenu, so this withdraws the interest only for a strip still
    // watched while the popper is closed.
    if (myMenu)
        myMenu->removeInterest(this);
    myMenu = nullptr;
}

void
UI_MenuPopper::interestDeleted(UI_Object *deleted)
{
    if (deleted == myMenu)
    {
        // The strip went first: nothing is left to take down.
        myMenu = nullptr;
        myOpen = false;
        return;
    }
    UI_Object::interestDeleted(deleted);
}

void
UI_MenuPopper::setMenu(UI_MenuStrip *menu)
{
    if (menu == myMenu)
        return;
    if (myMenu)
        myMenu->removeInterest(this);
    myMenu = menu;
    if (myMenu)
        myMenu->addInterest(this);
}

UI_MenuStrip *
UI_MenuPopper::getEmptyStrip()
{
    return theEmptyStrip;
}

void
UI_MenuPopper::popup(UI_MenuStrip *menu, RE_Event &event)
{
    // A strip already up is taken down first: it would stay on the screen,
    // holding the grab, with nothing left to take it down.
    if (myOpen)
        popdown();
    setMenu(menu);
    if (!menu)
        return;
    menu->setOwner(myOwner);
    menu->setTarget(myTarget);
    menu->updateColumns();
    // When some feel already grabs, as when a sub-menu opens inside a tracking strip, nothing is
    // armed and the present holder goes on tracking.
    if (!UI_Feel::getGrabFeel())
    {
        // A feel holding the keyboard lock (a keyboard pop-up) lets the
        // strip grab; a menu bar tracks the pointer itself.
        auto *bar = myOwner ? dynamic_cast<UI_MenuBar *>(myOwner->getParent()) : nullptr;
        if (myOwner && UI_Feel::getModalFeel() == myOwner)
            menu->armGrab();
        else if (bar)
            bar->beginTracking(myOwner);
        else
            menu->armGrab();
    }
    if (menu->getNumChildren() == 0)
    {
        // popdown() closes the shared strip without deleting it, so a closed one may be left here
        // and is built anew; one that is still open is used again.
        if (theEmptyStrip && !theEmptyStrip->isOpen())
        {
            delete theEmptyStrip;
            theEmptyStrip = nullptr;
        }
        if (!theEmptyStrip)
            theEmptyStrip = makeEmptyStrip();
        // It grabs where the menu would have: as a sub-menu or in a menu
        // bar the strip or bar above tracks it, and keeps the grab.
        if (menu->isArmedToGrab())
            theEmptyStrip->armGrab();
        // The grab, owner and target all move to the shared strip, because popdown() later clears
        // only the strip held in myMenu.
        menu->disarmGrab();
        theEmptyStrip->setOwner(menu->getOwner());
        theEmptyStrip->setTarget(menu->getTarget());
        menu->setOwner(nullptr);
        menu->setTarget(nullptr);
        setMenu(theEmptyStrip);
    }
    placeAndOpen(event);
    myOpen = true;
}

// The offset is worked out relative to the owner, then moved by its origin. BELOW with the owner
// at (100, 700), 80 x 20, a strip 120 x 200 and a screen 1024 x 768 gives y = 720; 920 is past
// 768, so y drops by 220 to 500 and the strip ends at the owner's top.
void
UI_MenuPopper::place(int placement, int ox, int oy, int ow, int oh, int sw, int sh, int ex,
                     int ey, int W, int H, int &x, int &y)
{
    switch (placement)
    {
    case ABOVE: x = 0, y = -(sh + oh); break;
    case LEFT: x = -sw, y = 0; break;
    case RIGHT:
    case RIGHT_ALT: x = ow, y = 0; break;
    case BELOW: x = 0, y = oh; break;
    case BELOW_RIGHT: x = ow - sw, y = oh; break;
    case BELOW_CENTER: x = ow / 2 - sw / 2, y = oh; break;
    case AT_POINTER: x = ex + 5, y = ey - sh / 3; break;
    case CENTER_ON_POINTER: x = ex - sw / 2, y = ey - sh / 2; break;
    case 8: OSnotReached(theModulePath, __LINE__, "UI_MenuPopper: XCF Support not here yet");
    default: OSnotReached(theModulePath, __LINE__, "UI_MenuPopper: Unknown menu placement option");
    }
    x += ox;
    y += oy;
    if (x >= 0 && y >= 0 && x + sw <= W && y + sh <= H)
        return;
    switch (placement)
    {
    case ABOVE:
        x = std::max(x, 0);
        y = std::max(y, 0);
        break;
    case LEFT:
        // Off the left edge the strip flips to the other side, ox - sw becoming ox + ow; otherwise
        // it moves up by its own height, its bottom at the owner's top.
        if (x < 0)
            x += ow + sw;
        else
            y -= sh;
        break;
    case RIGHT:
    case RIGHT_ALT:
        if (x + sw > W)
            x -= ow + sw;
        else
            y -= sh;
        break;
    case BELOW:
    case BELOW_RIGHT:
    case BELOW_CENTER:
        if (y + sh > H)
            y -= oh + sh;
        if (x + sw > W)
            x = W - sw - 5;
        else if (x < 0)
            x = 5 - x;
        break;
    default:
        clamp(x, sw, W);
        clamp(y, sh, H);
        break;
    }
}

void
UI_MenuPopper::placeAndOpen(RE_Event &event)
{
    if (!myMenu || myMenu->getNumChildren() == 0)
        return;
    // The placed size is read next, so the layout has to be settled first.
    myMenu->layout();
    int sw = myMenu->getPlacedWidth(), sh = myMenu->getPlacedHeight();
    int ox = 0, oy = 0, ow = 0, oh = 0;
    if (myOwner)
    {
        myOwner->toWindow(ox, oy);
        ow = myOwner->getPlacedWidth();
        oh = myOwner->getPlacedHeight();
    }
    // The strip opens on its owner's screen.
    int screen = myOwner && myOwner->getScreen() >= 0 ? myOwner->getScreen() : myMenu->getScreen();
    // Without a server the screen counts as 0 x 0, so a strip with a size never fits and takes its
    // placement's correction.
    int W = 0, H = 0;
    if (RE_Server *server = RE_Server::get())
    {
        W = server->getScreenWidth(screen);
        H = server->getScreenHeight(screen);
    }
    int x = 0, y = 0;
    place(myPlacement, ox, oy, ow, oh, sw, sh, event.getX(), event.getY(), W, H, x, y);
    myMenu->setPosition(x, y);
    myMenu->setOpen(true);
}

void
UI_MenuPopper::popdown()
{
    if (myMenu && myMenu->getNumChildren() > 0)
    {
        // The strip is closed before setMenu() drops the pointer to it, and clearing its owner and
        // target withdraws the interests it holds in them.
        myMenu->setOpen(false);
        myMenu->setOwner(nullptr);
        myMenu->setTarget(nullptr);
    }
    setMenu(nullptr);
    if (myOwner)
        if (auto *bar = dynamic_cast<UI_MenuBar *>(myOwner->getParent()))
            bar->endTracking();
    myOpen = false;
}

void
UI_MenuPopper::release(RE_Event &)
{
    if (myOpen)
        popdown();
    // A shared strip that is still open stays alive; only a closed one is deleted.
    if (theEmptyStrip && !theEmptyStrip->isOpen())
    {
        delete theEmptyStrip;
        theEmptyStrip = nullptr;
    }
}

// With from at (100, 50) and to at (130, 90), an event at (40, 60) passes through (140, 110) and
// arrives at (10, 20). The sender becomes from, the window that of to.
RE_Event
UI_MenuPopper::convertEvent(const RE_Event &event, UI_Feel *from, UI_Feel *to, int type)
{
    RE_Event copy(event);
    copy.setSender(from->getAddress());
    copy.setType(type);
    int x = event.getX(), y = event.getY();
    from->toWindow(x, y);
    to->toLocal(x, y);
    copy.setX(x);
    copy.setY(y);
    copy.setWindow(to->getWindow());
    return copy;
}

UI_Feel *
UI_MenuPopper::forwardEvent(RE_Event &event, int &detail)
{
    if (!myOpen || !myMenu || !myOwner || !myMenu->isOpen())
        return nullptr;
    // The search runs on a copy, so the caller's event keeps its owner coordinates.
    RE_Event copy = convertEvent(event, myOwner, myMenu, event.getType());
    return myMenu->findFeel(copy, detail);
}
