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

MSG_Message *
UI_Window::handleMessage(MSG_Message *msg)
{
    // Device events carry no sub-type table; the window's own are answered
    // before anything else sees them.
    if (auto *event = dynamic_cast<RE_Event *>(msg))
        if (handleOwnEvent(*event))
            return nullptr;
    return UI_Container::handleMessage(msg);
}

bool
UI_Window::handleOwnEvent(RE_Event &event)
{
    RE_Window *window = getOwnWindow();
    if (!window || event.getWindow() != window || !isOpen())
        return false;
    switch (event.getType())
    {
    case RE_Event::QUIT:
    case RE_Event::CLOSE:
        requestClose(&event);
        return true;
    case RE_Event::MOVE:
    case RE_Event::CONFIGURE:
    {
        // The window system's geometry becomes the requested one; the
        // window is not moved back (its geometry is already that).
        int oldWidth = getRequestedWidth(), oldHeight = getRequestedHeight();
        int x, y, width, height;
        window->getGeometry(x, y, width, height);
        // Only a new size needs a new arrangement; a move keeps the layout
        // as it is.
        setGeometry(x, y, width, height);
        if ((width != oldWidth || height != oldHeight) && event.getType() == RE_Event::CONFIGURE)
            layout();
        return true;
    }
    case RE_Event::UNMAP:
        cancelHelpTag();
        return true;
    case RE_Event::MAP:
        return true;
    case RE_Event::NONE:
        OS_NOT_REACHED("Bad Device Event Received!!!");
        return true;
    default:
        return false;
    }
}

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
        setLayoutValid(false);
    }
    layout();
    UI_Container::open();
    if (RE_Window *window = getOwnWindow())
        window->raise();
}

void
UI_Window::requestClose(RE_Event *)
{
    setOpen(false);
}
