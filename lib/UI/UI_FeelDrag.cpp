// Drag and drop, and pick mode (choosing another feel by pointing at it).

#include "UI_Feel.h"

#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_DNDDraw.h"
#include "UI_FeelState.h"

namespace {

// Walks up the parents until a feel has none, and passes null straight through. A feel without a
// parent returns itself.
UI_Feel *
topmost(UI_Feel *feel)
{
    while (feel && feel->getParent())
        feel = feel->getParent();
    return feel;
}

// A copy of the event moved from one feel's coordinates to another's.
void
moveEvent(RE_Event &event, UI_Feel *to)
{
    // The event must already hold coordinates from toScreen(), since toLocal() starts from those;
    // each caller here converts first.
    int x = event.getX(), y = event.getY();
    to->toLocal(x, y);
    event.setX(x);
    event.setY(y);
}

// The event's position from the feel's coordinates to the screen's.
void
toScreen(UI_Feel *feel, RE_Event &event)
{
    int x = event.getX(), y = event.getY();
    feel->toWindow(x, y);
    event.setX(x);
    event.setY(y);
}

// Gives -1 for a feel that has no window, and beginScreen() then receives that value.
int
screenOf(UI_Feel *feel)
{
    RE_Window *window = feel->getWindow();
    return window ? window->getXScreen() : -1;
}

void
showCursor(int cursor)
{
    if (RE_Server *server = RE_Server::get())
        server->setCursorOverride(cursor);
}

} // namespace

// Once beginDrag() has run, these are the values after its defaults, so a -1 passed there reads
// back as 23 or 24.
void
UI_Feel::getDragCursors(int &accept, int &reject)
{
    accept = UI_FeelState::get().getDragAccept();
    reject = UI_FeelState::get().getDragReject();
}

UI_Feel *
UI_Feel::getDraggedFeel()
{
    return UI_FeelState::get().getDragFeel();
}

// The reference leads into the shared drag state, so take a copy if the value must outlive the
// drag, as buttonRelease() does.
const MSG_Address &
UI_Feel::getDragData()
{
    return UI_FeelState::get().getDragData();
}

// A pick counts as running for as long as the shared state holds a source feel.
bool
UI_Feel::isPickRunning()
{
    return UI_FeelState::get().getPickSource() != nullptr;
}

// ---------------------------------------------------------------------------
// Drag and drop

void
UI_Feel::beginDrag(RE_Event &event, const MSG_Address &data, UI_DNDDraw *outline,
                   UI_Feel *dragFeel, int acceptCursor, int rejectCursor)
{
    // Without a drag feel, the search for targets is confined to the tree this feel belongs to.
    // With one, the root is null and findDragTarget() asks the server for the window under the
    // pointer on each call.
    UI_FeelState::get().beginDrag(this, data, outline, dragFeel,
                                  dragFeel ? nullptr : topmost(this),
                                  acceptCursor == -1 ? 23 : acceptCursor,
                                  rejectCursor == -1 ? 24 : rejectCursor);
    setDragSource(true);
    setGrab(true);
    if (dragFeel)
    {
        int x = event.getX(), y = event.getY();
        toWindow(x, y);
        // The offset of 8 puts the drag feel below and right of the pointer: a pointer at (100,
        // 60) places it at (108, 68). buttonDrag() uses the same offset, so the feel doesn't jump
        // on the first motion.
        dragFeel->setPosition(x + 8, y + 8);
        dragFeel->layout();
        dragFeel->open();
    }
    // Handles the starting event as a motion, so the cursor, drop target and outline are set up
    // before the pointer moves again.
    buttonDrag(event);
}

// Returns false only when there is no root to search, and atScreen is then left unconverted. True
// with a null hit means a root was found but no feel in it lies at that point.
bool
UI_Feel::findDragTarget(RE_Event &event, RE_Event &atScreen, UI_Feel *&hit)
{
    UI_FeelState &s = UI_FeelState::get();
    hit = nullptr;
    UI_Feel *root = s.getDragRoot();
    if (!root)
    {
        RE_Server *server = RE_Server::get();
        // The drag feel's own window follows the pointer, so it is left out of the lookup;
        // otherwise it could be found instead of what lies beneath it.
        RE_Window *excluded = s.getDragFeel() ? s.getDragFeel()->getOwnWindow() : nullptr;
        if (server)
            root = castFromAddress(server->getWindowUnderPointer(excluded));
        if (!root)
            return false;
    }
    root = topmost(root);
    atScreen.setX(event.getX());
    atScreen.setY(event.getY());
    toScreen(this, atScreen);
    RE_Event inRoot(atScreen);
    moveEvent(inRoot, root);
    int detail = 0;
    hit = root->findFeel(inRoot, detail);
    return true;
}

void
UI_Feel::eraseDragOutline()
{
    UI_FeelState &s = UI_FeelState::get();
    RE_Render *r = RE_Render::get();
    if (!s.getOutline() || !r)
        return;
    if (r->beginScreen(screenOf(this)))
    {
        s.getOutline()->eraseOutline(*r);
        r->end();
    }
}

// Runs for each motion of a drag. The old outline is erased before any feel is told anything, and
// the new one is drawn last, over whatever the handlers changed.
void
UI_Feel::buttonDrag(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    RE_Event moved(event);
    UI_Feel *hit = nullptr;
    if (!findDragTarget(event, moved, hit))
        return;
    eraseDragOutline();
    UI_Feel *accepting = nullptr;
    if (hit)
    {
        // dragOver() may be overridden and takes a non-const event, so it gets a copy and moved
        // keeps its coordinates for the steps below.
        RE_Event atScreen(moved);
        accepting = hit->dragOver(s.getDragData(), atScreen, s.getOutline());
        int cursor = accepting ? s.getDragAccept() : s.getDragReject();
        // Going from target A to B sends leave to A, then enter to B. Staying on B sends
        // mouseMove, and going from B to a feel that refuses sends only the leave.
        if (accepting != s.getDropTarget())
        {
            if (UI_Feel *old = s.getDropTarget())
            {
                RE_Event leaving(moved);
                moveEvent(leaving, old);
                // Cleared before leave() is called, so that code run by the handler no longer
                // finds the old feel as the drop target.
                s.setDropTarget(nullptr);
                old->leave(leaving);
            }
            s.setDropTarget(accepting);
            if (accepting)
            {
                moveEvent(moved, accepting);
                accepting->enter(moved);
            }
        }
        else if (accepting)
        {
            moveEvent(moved, accepting);
            accepting->mouseMove(moved);
        }
        showCursor(cursor);
    }
    else if (UI_Feel *old = s.getDropTarget())
    {
        moveEvent(moved, old);
        s.setDropTarget(nullptr);
        old->leave(moved);
    }
    if (s.getDragFeel())
    {
        int x = event.getX(), y = event.getY();
        toWindow(x, y);
        s.getDragFeel()->setPosition(x + 8, y + 8);
    }
    RE_Render *r = RE_Render::get();
    if (s.getOutline() && r && r->beginScreen(screenOf(this)))
    {
        s.getOutline()->drawOutline(*r, moved, accepting);
        r->end();
    }
}

// Ends the source's side of the drag but leaves the shared state to resetDrag(), which callers
// must run afterwards. If given, at must be in toScreen() coordinates.
void
UI_Feel::stopDrag(const RE_Event *at, bool tellTarget)
{
    UI_FeelState &s = UI_FeelState::get();
    if (s.getGrab() == this)
        setGrab(false);
    UI_Feel *dragFeel = nullptr, *target = nullptr;
    s.endDragSource(this, dragFeel, target);
    setDragSource(false);
    eraseDragOutline();
    // The drag feel handed to beginDrag() is owned by the drag and ends here, so its creator must
    // not delete it or keep using it.
    delete dragFeel;
    if (!target || !tellTarget)
        return;
    if (at)
    {
        RE_Event leaving(*at);
        moveEvent(leaving, target);
        target->leave(leaving);
    }
    else
    {
        // With no position to report, the target gets a leave event at (-1, -1).
        RE_Event leaving(getAddress(), RE_Event::LEAVE, target->getOwnWindow(), 0, -1, -1);
        target->leave(leaving);
    }
}

void
UI_Feel::resetDrag()
{
    showCursor(-1);
    UI_FeelState::get().resetDrag();
}

void
UI_Feel::buttonRelease(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    RE_Event moved(event);
    UI_Feel *hit = nullptr;
    if (!findDragTarget(event, moved, hit))
    {
        // Released where no window of the program is: the drag ends without
        // a drop, so neither the grab nor the outline stays behind.
        cancelDrag(event);
        return;
    }
    UI_DNDDraw *outline = s.getOutline();
    // The current target gets its leave before any drop, so a feel that accepts sees leave() first
    // and dropped() after.
    stopDrag(&moved, true);
    MSG_Address data = s.getDragData();
    if (hit)
    {
        RE_Event atScreen(moved);
        // Acceptance is asked anew at the release point instead of relying on the target stored by
        // the last motion.
        if (UI_Feel *accepting = hit->dragOver(data, atScreen, outline))
            accepting->dropped(data, atScreen);
    }
    // Comes last because the drag data is still read from the shared state after stopDrag().
    resetDrag();
}

void
UI_Feel::cancelDrag(RE_Event &)
{
    stopDrag(nullptr, true);
    resetDrag();
}

// By default the question climbs the parents until an override answers; null from the top means
// nobody accepts. The event is passed up unchanged, so its coordinates don't become local to each
// parent.
UI_Feel *
UI_Feel::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    return myParent ? myParent->dragOver(data, event, outline) : nullptr;
}

void
UI_Feel::dropped(const MSG_Address &data, RE_Event &event)
{
    if (myParent)
        myParent->dropped(data, event);
}

// ---------------------------------------------------------------------------
// Pick mode

void
UI_Feel::beginPick(RE_Event &event, const MSG_Address &data, int acceptCursor, int dragCursor,
                   int rejectCursor)
{
    // The type of the starting event is stored as the pick button, and pickPress() accepts only
    // presses of that same type.
    UI_FeelState::get().beginPick(this, data, acceptCursor == -1 ? 23 : acceptCursor,
                                  dragCursor == -1 ? 23 : dragCursor,
                                  rejectCursor == -1 ? 24 : rejectCursor, event.getType());
    pickMotion(event);
}

void
UI_Feel::pickMotion(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    RE_Event atScreen(event);
    toScreen(this, atScreen);
    showCursor(pickAccepts(s.getPickData(), atScreen) ? s.getPickAccept() : s.getPickReject());
}

// Returns true when a feel took the press, and the pick then goes on until pickRelease(). A press
// with another button, or where no feel accepts, cancels the pick and returns false.
bool
UI_Feel::pickPress(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    UI_Feel *source = s.getPickSource();
    if (!source)
        return false;
    RE_Event atScreen(event);
    toScreen(this, atScreen);
    MSG_Address data = s.getPickData();
    UI_Feel *target = event.getType() == s.getPickButton() ? pickAccepts(data, atScreen) : nullptr;
    if (target)
    {
        // The phase tells both sides how far the pick has come: 3 for the press, 2 while dragging,
        // 1 for the release.
        target->pickNotify(data, 3, atScreen);
        // The source is read again because pickNotify() may run code that ends the pick.
        if (UI_Feel *still = s.getPickSource())
            still->npPicked(data, 3);
        showCursor(s.getPickDrag());
        return true;
    }
    s.endPick();
    source->npCanceled(data);
    showCursor(-1);
    return false;
}

void
UI_Feel::pickDrag(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    RE_Event atScreen(event);
    toScreen(this, atScreen);
    MSG_Address data = s.getPickData();
    if (UI_Feel *target = pickAccepts(data, atScreen))
    {
        target->pickNotify(data, 2, atScreen);
        if (UI_Feel *source = s.getPickSource())
            source->npPicked(data, 2);
        showCursor(s.getPickDrag());
    }
    else
        showCursor(-1);
}

void
UI_Feel::pickRelease(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    showCursor(-1);
    RE_Event atScreen(event);
    toScreen(this, atScreen);
    MSG_Address data = s.getPickData();
    UI_Feel *source = s.getPickSource();
    UI_Feel *target = pickAccepts(data, atScreen);
    // The source, data and target are fetched before this call, and the handlers run after it, so
    // they find the pick already ended.
    s.endPick();
    if (!source)
        return;
    // The notified feel may delete the source.
    MSG_Address sourceAddress = source->getAddress();
    if (target)
    {
        target->pickNotify(data, 1, atScreen);
        // Looking the source up by its address gives null if it has been deleted, where the old
        // pointer would dangle.
        if (UI_Feel *still = castFromAddress(sourceAddress))
            still->npPicked(data, 1);
    }
    else
        source->npCanceled(data);
}

// A feel that starts picks should override this and npCanceled(); these defaults only report that
// the call arrived here.
void
UI_Feel::npPicked(const MSG_Address &, int)
{
    reportVirtual("npPicked", __LINE__);
}

void
UI_Feel::npCanceled(const MSG_Address &)
{
    reportVirtual("npCanceled", __LINE__);
}

// Climbs the parents as dragOver() does; null means no feel up the chain accepts.
UI_Feel *
UI_Feel::pickAccepts(const MSG_Address &data, RE_Event &event)
{
    return myParent ? myParent->pickAccepts(data, event) : nullptr;
}

void
UI_Feel::pickNotify(const MSG_Address &data, int phase, RE_Event &event)
{
    if (myParent)
        myParent->pickNotify(data, phase, event);
}
