/*
 * Joins a container to a window of the window system: it answers that window's events, takes over
 * its geometry, shows a cursor from a stack and opens or closes it. The system window may be made
 * at construction or only at the first open(), so code that uses it first checks that it exists.
 * Event handlers return false for events that are not this window's own, which passes them on to
 * the container. Each cursor entry has an owner the window watches, so that a deleted owner's
 * entries can be removed.
 */
#include "UI_Window.h"

#include "OS_Printf.h"
#include "RE_Event.h"
#include "RE_FullWindow.h"
#include "UI_Event.h"

#include <algorithm>

UI_Window::UI_Window(int screen, bool createNow, UI_Layout *layout)
    : UI_Container(layout, nullptr, 0, 0), myScreen(screen)
{
    if (createNow)
        createWindow();
}

UI_Window::~UI_Window() = default;

// The window's own events are answered before anything else sees them,
// while it is open; the others, and those of other windows, go on to the
// container.
const MSG_Handlers<UI_Window> UI_Window::theHandlers = {
    MSG_Handlers<UI_Window>::on<&UI_Window::onCloseRequest>(RE_Event::getTable(),
                                                           RE_Event::QUIT, RE_Event::CLOSE),
    MSG_Handlers<UI_Window>::on<&UI_Window::onMoveEvent>(RE_Event::getTable(), RE_Event::MOVE),
    MSG_Handlers<UI_Window>::on<&UI_Window::onConfigureEvent>(RE_Event::getTable(),
                                                             RE_Event::CONFIGURE),
    MSG_Handlers<UI_Window>::on<&UI_Window::onUnmap>(RE_Event::getTable(), RE_Event::UNMAP),
    MSG_Handlers<UI_Window>::on<&UI_Window::onMap>(RE_Event::getTable(), RE_Event::MAP),
    MSG_Handlers<UI_Window>::on<&UI_Window::onBadEvent>(RE_Event::getTable(), RE_Event::NONE),
};

MSG_Message *
UI_Window::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Container::handleMessage(msg); });
}

// The null test comes first, so an event without a window cannot match a window not yet created.
// The handlers also rely on it before they use getOwnWindow() unchecked.
bool
UI_Window::isOwnEvent(const RE_Event &event) const
{
    RE_Window *window = getOwnWindow();
    return window && event.getWindow() == window && isOpen();
}

bool
UI_Window::onCloseRequest(RE_Event *event)
{
    if (!isOwnEvent(*event))
        return false;
    requestClose(event);
    return true;
}

bool
UI_Window::onMoveEvent(const RE_Event &event)
{
    if (!isOwnEvent(event))
        return false;
    // A move keeps the layout as it is.
    takeSystemGeometry();
    return true;
}

bool
UI_Window::onConfigureEvent(const RE_Event &event)
{
    if (!isOwnEvent(event))
        return false;
    // Only a new size needs a new arrangement.
    if (takeSystemGeometry())
        layout();
    return true;
}

// Needs an existing system window, which the callers ensure through isOwnEvent(). The old size is
// read before setGeometry() replaces it. Going from 800x600 to 1024x600 returns true; a change of
// position alone returns false.
bool
UI_Window::takeSystemGeometry()
{
    // The window system's geometry becomes the requested one; the window is
    // not moved back (its geometry is already that).
    int oldWidth = getRequestedWidth(), oldHeight = getRequestedHeight();
    int x, y, width, height;
    getOwnWindow()->getGeometry(x, y, width, height);
    setGeometry(x, y, width, height);
    return width != oldWidth || height != oldHeight;
}

bool
UI_Window::onUnmap(const RE_Event &event)
{
    if (!isOwnEvent(event))
        return false;
    cancelHelpTag();
    return true;
}

// There is nothing to do on mapping, but returning true keeps the window's own event from the
// container.
bool
UI_Window::onMap(const RE_Event &event)
{
    return isOwnEvent(event);
}

bool
UI_Window::onBadEvent(const RE_Event &event)
{
    if (!isOwnEvent(event))
        return false;
    OS_NOT_REACHED("Bad Device Event Received!!!");
    return true;
}

// Removes the owner's entries at any depth, not just the top: with owners A, B, A, deleting A
// leaves B. The cursor is set again only when an entry went.
void
UI_Window::interestDeleted(UI_Object *deleted)
{
    const MSG_Address address = deleted->getAddress();
    size_t before = myCursors.size();
    myCursors.erase(std::remove_if(myCursors.begin(), myCursors.end(),
                                   [&](const CursorEntry &e) { return e.owner == address; }),
                    myCursors.end());
    if (myCursors.size() != before)
        showTopCursor();
    UI_Container::interestDeleted(deleted);
}

int
UI_Window::getScreen() const
{
    if (RE_Window *window = getOwnWindow())
        return window->getScreen();
    return myScreen;
}

void
UI_Window::showTopCursor()
{
    if (RE_Window *window = getOwnWindow())
        window->setCursor(getTopCursor());
}

// The owner is looked up by address because it may no longer exist; then there is nothing to
// watch. The window does not register interest in itself.
void
UI_Window::listenTo(const MSG_Address &owner, bool on)
{
    UI_Object *feel = UI_Object::lookup(owner);
    if (!feel || feel == this)
        return;
    if (on)
        feel->addInterest(this);
    else
        feel->removeInterest(this);
}

// Replaces the top entry rather than adding one, so the depth stays the same for later pops; only
// an empty stack grows.
void
UI_Window::setCursor(int cursor, const MSG_Address &owner)
{
    if (myCursors.empty())
    {
        listenTo(owner, true);
        myCursors.push_back({owner, cursor});
    }
    else
    {
        CursorEntry &top = myCursors.back();
        if (!(top.owner == owner))
        {
            // The old owner must be released before top.owner is overwritten below.
            listenTo(top.owner, false);
            listenTo(owner, true);
        }
        top.owner = owner;
        top.cursor = cursor;
    }
    showTopCursor();
}

void
UI_Window::pushCursor(int cursor, const MSG_Address &owner)
{
    listenTo(owner, true);
    myCursors.push_back({owner, cursor});
    showTopCursor();
}

void
UI_Window::popCursor()
{
    if (myCursors.empty())
        return;
    // The owner is read from the top entry, so this has to come before the entry is removed.
    listenTo(myCursors.back().owner, false);
    myCursors.pop_back();
    showTopCursor();
}

UI_Feel *
UI_Window::findFeel(RE_Event &event, int &detail)
{
    UI_Feel *found = UI_Container::findFeel(event, detail);
    if (found != this || getGrabFeel() != this)
        return found;
    int x = event.getX(), y = event.getY();
    // While the window itself holds the grab, a point outside it finds no feel. The far edges
    // count as inside: at width 200, x = 200 is kept and x = 201 gives null.
    if (x < 0 || y < 0 || x > getPlacedWidth() || y > getPlacedHeight())
        return nullptr;
    return found;
}

void
UI_Window::createWindow()
{
    if (getOwnWindow())
        return;
    setWindow(new RE_FullWindow(myStyle, getAddress(), myScreen, getWindow()));
}

void
UI_Window::open()
{
    if (!getOwnWindow())
    {
        createWindow();
        attachWindow();
        // A new window needs a fresh arrangement, so the layout is marked invalid before layout()
        // runs.
        setLayoutValid(false);
    }
    layout();
    UI_Container::open();
    // Runs on each call, so opening a window that is already open still raises it.
    if (RE_Window *window = getOwnWindow())
        window->raise();
}

// Only the open state is cleared here; the system window is not deleted by this method.
void
UI_Window::requestClose(RE_Event *)
{
    setOpen(false);
}
