// The dock's pointer and key interaction: drops of dragged views on its
// sides and corners, resizing a floating view by its border, and the key
// menu (a long press of "Q" pops up the editor's menu, a tap asks for the
// pane to be maximized).

#include "DOCK_Dock.h"

#include "DOCK_Child.h"
#include "DOCK_ChildId.h"
#include "DOCK_DNDDrawMove.h"
#include "DOCK_Action.h"
#include "DOCK_DockingBase.h"
#include "DOCK_DropZones.h"
#include "DOCK_EdgeResize.h"
#include "DOCK_InternalActionXYEdge.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Time.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Server.h"
#include "SI_MenuStrip.h"
#include "UI_MenuStrip.h"
#include "UI_Settings.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionTarget.h"

namespace {

// One key-menu press can be pending in the whole program.
int theKeyTimer = 0;
// An owned copy of the key press, kept because the menu pops up from the timer, after the original
// event was handled. The next press or stopKeyMenu() deletes it.
RE_Event *theKeyEvent = nullptr;
// Set when the timer fires and cleared by the next press, so the release can tell a long press
// from a tap.
bool theLongPress = false;

// The code is reached by letter distance: 'q' - 'a' is 16, so this is RE_KEY_A + 16. It relies on
// the letter keys having consecutive codes.
const int theKeyMenuKey = RE_KEY_A + ('q' - 'a');

} // namespace

// ---------------------------------------------------------------------------
// Drops

int
DOCK_Dock::sideAt(const DOCK_Child &view, int x, int y) const
{
    // The zones are built on the inner rectangle that the last layout() left after the docking
    // containers took their bands.
    return DOCK_DropZones(myInnerX, myInnerY, myInnerW, myInnerH).sideAt(view, x, y);
}

DOCK_Child *
DOCK_Dock::dropView(const MSG_Address &data) const
{
    DOCK_Child *view = DOCK_Child::findFromAddress(data);
    // Plain views and views of other docks are refused here, so their drags and drops go to the
    // container's handling.
    if (!view || !ownsView(view) || view->getCreatorId().getKind() == DOCK_ChildId::KIND_VIEW)
        return nullptr;
    return view;
}

UI_Feel *
DOCK_Dock::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    DOCK_Child *view = dropView(data);
    // Drags deliver window coordinates; the zones are the dock's.
    int px = event.getX(), py = event.getY();
    toLocal(px, py);
    const int side = view ? sideAt(*view, px, py) : DOCK_SIDE_NONE;
    if (side == DOCK_SIDE_NONE)
        return UI_Container::dragOver(data, event, outline);
    // Another sort of outline is left as it is, and the drop is still accepted.
    if (auto *draw = dynamic_cast<DOCK_DNDDrawMove *>(outline))
    {
        int x, y, w, h;
        draw->getRect(x, y, w, h);
        const DOCK_DropZones zones(myInnerX, myInnerY, myInnerW, myInnerH);
        if (!zones.dropRect(side, w, h, view->isVertical(), x, y, w, h))
        {
            DOCK_Action::reportNotReached(__FILE__, __LINE__, "Bad side!");
            return nullptr;
        }
        // The drop rectangle was worked out in dock coordinates, while the outline is kept in
        // window coordinates.
        toWindow(x, y);
        draw->setRect(x, y, w, h);
    }
    return this;
}

void
DOCK_Dock::dropped(const MSG_Address &data, RE_Event &event)
{
    DOCK_Child *view = dropView(data);
    if (!view)
    {
        UI_Container::dropped(data, event);
        return;
    }
    int px = event.getX(), py = event.getY();
    toLocal(px, py);
    // The side is worked out again from the release point; nothing is remembered from dragOver().
    const int side = sideAt(*view, px, py);
    if (side == DOCK_SIDE_NONE)
        return;
    auto *move = new UI_WindowActionMove(getAddress(), UI_WindowAction::WINDOW_MOVE, data);
    move->setDockSide(UI_WindowAction::Side(side));
    if (!UI_WindowAction::isCorner(side))
    {
        // A new innermost container on that side, at the pointer along it.
        unsigned layer = 0;
        for (DOCK_DockingBase *container : getSideContainers(side))
            if (container->acceptsView(view, side))
                ++layer;
        // The count of containers that accept the view is one past the last index among them: with
        // three on the side and two accepting, the layer is 2. A corner has no layers, so its
        // request carries the side alone.
        move->setLayer(layer);
        // Only the position along the side matters: x for top and bottom, y for the other two. The
        // other coordinate is sent as 0.
        if (UI_WindowAction::isTopOrBottom(side))
            move->setLocation(float(px), false, 0.0f, false);
        else
            move->setLocation(0.0f, false, float(py), false);
    }
    // The dock posts the move to itself, so a drop takes the same path through onWindowMove() as
    // any other move request.
    getInterface().postMessage(move, getAddress());
}

// ---------------------------------------------------------------------------
// Edge resize of a floating view

void
DOCK_Dock::beginResize(const DOCK_InternalActionXYEdge &request, DOCK_Child *view)
{
    if (!view)
        return;
    // Only the low four bits are kept as edges, so 0x15 would become 5.
    myTrackEdges = request.getEdge() & 0xF;
    myResizedView = view;
    myPressX = request.getX();
    myPressY = request.getY();
    myTrackX = view->getRequestedX();
    myTrackY = view->getRequestedY();
    myTrackW = view->getRequestedWidth();
    myTrackH = view->getRequestedHeight();
    // The view's rectangle in dock coordinates.
    for (UI_Feel *up = view->getParent(); up && up != this; up = up->getParent())
    {
        // Each parent below the dock adds its offset: a view at 10, 20 in a container at 100, 50
        // is tracked from 110, 70.
        myTrackX += up->getRequestedX();
        myTrackY += up->getRequestedY();
    }
    // The grab and the state go together: leftDrag() resizes only while the dock holds the grab
    // and the state is 1.
    setGrab(true);
    myTrackState = 1;
}

void
DOCK_Dock::trackResize(RE_Event &event)
{
    if (!myResizedView)
        return;
    // The step is measured from the last event, because the press point moves along with the
    // pointer. A press at 100 followed by events at 105 and 112 gives steps of 5 and 7.
    const int dx = event.getX() - myPressX, dy = event.getY() - myPressY;
    myPressX = event.getX();
    myPressY = event.getY();
    int mw = 0, mh = 0;
    myResizedView->getNaturalSize(mw, mh);
    DOCK_EdgeResize track(myTrackEdges, myTrackX, myTrackY, myTrackW, myTrackH);
    track.move(dx, dy, mw, mh);
    myTrackX = track.getX();
    myTrackY = track.getY();
    myTrackW = track.getWidth();
    myTrackH = track.getHeight();
    // While the pointer moves only the tracked rectangle changes. The view keeps its geometry
    // until an event of another type, the release, arrives.
    if (event.getType() == RE_Event::MOTION)
        return;
    // The release: the view takes the rectangle, in its parent's terms.
    int x = myTrackX, y = myTrackY;
    for (UI_Feel *up = myResizedView->getParent(); up && up != this; up = up->getParent())
    {
        // This takes off the offsets that beginResize() added, so 110, 70 in the dock becomes 10,
        // 20 in the container again.
        x -= up->getRequestedX();
        y -= up->getRequestedY();
    }
    // The mode is 2 just while the final geometry is set, 1 while leftDrag() tracks, and 0 again
    // after either.
    myOutlineMode = 2;
    myResizedView->setGeometry(x, y, myTrackW, myTrackH);
    myOutlineMode = 0;
    myResizedView->relayoutTop();
}

bool
DOCK_Dock::isResizing() const
{
    return myTrackState == 1 && myResizedView;
}

void
DOCK_Dock::leftDrag(RE_Event &event)
{
    if (myTrackState == 1 && getGrabFeel() == this)
    {
        myOutlineMode = 1;
        trackResize(event);
        myOutlineMode = 0;
        return;
    }
    UI_Container::leftDrag(event);
}

void
DOCK_Dock::leftRelease(RE_Event &event)
{
    if (getGrabFeel() == this)
        setGrab(false);
    if (myTrackState == 1)
    {
        // The release event makes trackResize() apply the rectangle. It still needs the view, so
        // the pointer and the state are cleared afterwards.
        trackResize(event);
        myResizedView = nullptr;
        myTrackState = 0;
        return;
    }
    UI_Container::leftRelease(event);
}

// ---------------------------------------------------------------------------
// The key menu

bool
DOCK_Dock::handleKey(RE_Event *event)
{
    // With Ctrl or Alt held the key is a hot key (Ctrl+Q is Quit), not the
    // key menu's: it goes on like any other key.
    if (!event || !isEnabled() || event->getKey() != theKeyMenuKey || event->isCtrlDown() ||
        event->isAltDown())
        return UI_Container::handleKey(event);
    // The held key repeats: nothing starts again.
    if (event->isRepeat())
        return true;
    MSG_Timer *timer = MSG_Timer::get();
    if (event->getType() == RE_Event::KEY_PRESS)
    {
        delete theKeyEvent;
        theKeyEvent = new RE_Event(*event);
        theLongPress = false;
        if (timer)
        {
            // An earlier timer is removed first, so that one press at most is waiting. The new id
            // is kept because onKeyTimer() compares it with the notice.
            timer->removeTimer(theKeyTimer);
            // The delay comes from the settings, or is 0.2 seconds when there are none.
            const float delay = UI_Settings::get() ? UI_Settings::get()->getMarkingMenuDelay()
                                                   : 0.2f;
            OS_Time when = timer->getTime();
            when.addSeconds(delay);
            theKeyTimer = timer->addTimer(getAddress(), when);
        }
    }
    else if (event->getType() == RE_Event::KEY_RELEASE)
    {
        // If the timer has fired, the release belongs to the menu. Otherwise it is a tap: the
        // timer is stopped so that no menu follows, and the pane is maximized unless this dock
        // holds the keyboard lock.
        if (theLongPress)
            releaseMenu(*event);
        else
        {
            if (timer)
                timer->removeTimer(theKeyTimer);
            if (getKeyboardLockFeel() != this)
                requestMaximize();
        }
    }
    if (UI_MenuStrip *open = myMenuPopper.getMenu())
        if (open->isOpen())
            open->handleKey(event);
    return true;
}

bool
DOCK_Dock::onKeyTimer(const MSG_TimerNotify &notice)
{
    // Zero means that no timer is pending, so a notice with id 0 must not match an empty
    // theKeyTimer.
    if (notice.getId() == 0 || notice.getId() != theKeyTimer)
        return false;
    theKeyTimer = 0;
    // This is set before the checks below, so a key held long enough doesn't count as a tap even
    // when no menu comes up.
    theLongPress = true;
    if (!isEnabled() || !theKeyEvent)
        return true;
    UI_MenuStrip *menu = getKeyMenu(*theKeyEvent);
    if (!menu)
        return true;
    // The dock becomes modal and takes the keyboard before the menu shows, so that the key's
    // release comes back here. releaseMenu() undoes both.
    setModal(true);
    if (RE_Server *server = RE_Server::get())
        server->grabKeyboard(getWindow());
    UI_MenuStrip *open = myMenuPopper.getMenu();
    if (!open || !open->isOpen())
        myMenuPopper.popup(menu, *theKeyEvent);
    return true;
}

SI_MenuStrip *
DOCK_Dock::getKeyMenu(RE_Event &)
{
    // With null, onKeyTimer() stops before it makes the dock modal or grabs the keyboard.
    return nullptr;
}

UI_MenuStrip *
DOCK_Dock::getNodeMenu(const RE_Event *)
{
    return nullptr;
}

void
DOCK_Dock::releaseMenu(RE_Event &event)
{
    UI_MenuStrip *open = myMenuPopper.getMenu();
    if (open && open->isOpen())
    {
        // The modal state and the keyboard are given back before the menu handles the release. If
        // the menu has closed already, only a modal state still held by this dock is dropped.
        setModal(false);
        if (RE_Server *server = RE_Server::get())
            server->grabKeyboard(nullptr);
        myMenuPopper.release(event);
    }
    else if (getModalFeel() == this)
        setModal(false);
}

void
DOCK_Dock::requestMaximize()
{
    // Without the flag a tap does nothing. With it the dock posts the request to itself, as both
    // receiver and target.
    if (myFlags & FLAG_TAP_MAXIMIZES)
        getInterface().postMessage(
            new UI_WindowActionTarget(getAddress(), UI_WindowAction::WINDOW_MAXIMIZE, getAddress()),
            getAddress());
}

void
DOCK_Dock::close()
{
    UI_MenuStrip *open = myMenuPopper.getMenu();
    // An open menu is taken down before the container closes.
    if (open && open->isOpen())
        myMenuPopper.popdown();
    UI_Container::close();
}

bool
DOCK_Dock::isKeyMenuPending()
{
    return theKeyTimer != 0;
}

bool
DOCK_Dock::isLongPress()
{
    return theLongPress;
}

void
DOCK_Dock::stopKeyMenu()
{
    // The timer, its id, the event copy and the long-press mark are all reset, so no later notice
    // can match this press.
    if (MSG_Timer *timer = MSG_Timer::get())
        timer->removeTimer(theKeyTimer);
    theKeyTimer = 0;
    delete theKeyEvent;
    theKeyEvent = nullptr;
    theLongPress = false;
}
