// The canvas's full-screen display: its window, the keyboard grab, the pan
// and zoom each display mode keeps, and the actions that leave it.

#include "IV_DockScrollArea.h"

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "IV_Overlay.h"
#include "IV_State.h"
#include "RE_Event.h"
#include "RE_FullscreenWindow.h"
#include "RE_Keys.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_HotKey.h"
#include "UI_HotKeyMgr.h"
#include "UI_Object.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The global commands that work on the window's panes (replacing or
// maximising one, the default layout, the flipbook): they would act on
// what full screen covers.
bool
isPaneCommand(const CMD_Command &command)
{
    const char *context = command.getContext();
    return context && std::strcmp(context, "Window") == 0;
}

} // namespace

RE_Window *
IV_DockScrollArea::getWindow() const
{
    if (myFullscreen)
        return myFullscreen;
    return UI_ScrollInfinite::getWindow();
}

void
IV_DockScrollArea::beginDraw(RE_Render &r, const RE_Rect &area)
{
    if (myFullscreen)
        r.begin(myFullscreen, area, false);
    else
        UI_ScrollInfinite::beginDraw(r, area);
}

void
IV_DockScrollArea::redrawFullscreen()
{
    RE_Render *r = RE_Render::get();
    if (!myFullscreen || !r)
        return;
    // The damaged area, or the whole window without one.
    RE_Rect area;
    myFullscreen->getDamage(area);
    if (area.width <= 0 || area.height <= 0 || area.width > myFullWidth ||
        area.height > myFullHeight)
        area = RE_Rect();
    if (!r->begin(myFullscreen, area, false))
        return;
    draw(*r);
    r->end();
    myFullscreen->clearDamage();
}

bool
IV_DockScrollArea::leaveFullscreen()
{
    if (!myFullscreen || !myState)
        return false;
    myState->setFullscreen(false);
    return true;
}

bool
IV_DockScrollArea::onClose(const UI_Action &)
{
    return leaveFullscreen();
}

void
IV_DockScrollArea::onQuit(const UI_Action &)
{
    leaveFullscreen();
}

bool
IV_DockScrollArea::onConfirmCancel(const UI_Action &)
{
    return leaveFullscreen();
}

void
IV_DockScrollArea::switchFullscreen()
{
    bool on = myState->getFullscreen();
    RE_Server *server = RE_Server::get();
    if (on && !myFullscreen)
    {
        RE_Window *parent = UI_ScrollInfinite::getWindow();
        myFullscreen = new RE_FullscreenWindow(getAddress(), parent, getScreen());
        myFullscreen->open(nullptr);
        myFullscreen->clearDamage();
        myFullscreen->show();
        int x, y;
        myFullscreen->getGeometry(x, y, myFullWidth, myFullHeight);
        myKeyboardGrabbed = server && server->grabKeyboard(myFullscreen);
    }
    else if (!on && myFullscreen)
    {
        if (myKeyboardGrabbed && server)
            server->grabKeyboard(nullptr);
        myKeyboardGrabbed = false;
        dropCursors();
        delete myFullscreen;
        myFullscreen = nullptr;
        myFullWidth = myFullHeight = 0;
    }
    else
        return;

    // Each display mode keeps its own zoom (full screen starts at 1:1)
    // and the window its pan; full screen centres the image on the
    // screen. The zoom goes first, as it keeps the centre.
    int pan[2], zoom[2];
    myState->getImagePan(pan[0], pan[1]);
    myState->getZoomFactor(false, zoom[0], zoom[1]);
    myState->setZoomFactor(mySavedZoom[0], mySavedZoom[1]);
    myState->setImagePan(mySavedPan[0], mySavedPan[1]);
    mySavedPan[0] = pan[0];
    mySavedPan[1] = pan[1];
    mySavedZoom[0] = zoom[0];
    mySavedZoom[1] = zoom[1];

    setLayoutValid(false);
    commitGeometry();
    int width, height;
    canvasSize(width, height);
    myState->setViewerSize(width, height);
    if (myFullscreen)
        myState->centerImage();
    fullUpdate();
    setDoubleBuffer(myState->getPlayMode() == IV_State::PLAY_STOPPED);
    IV_Overlay::coverAll(getChildren(), width, height);
    if (!myFullscreen)
        layout();
}

MSG_Message *
IV_DockScrollArea::onFullscreenRedraw(RE_Event *event)
{
    if (!myFullscreen)
        return UI_ScrollInfinite::handleMessage(event);
    if (event->getWindow() == myFullscreen)
        redrawFullscreen();
    return nullptr;
}

MSG_Message *
IV_DockScrollArea::onFullscreenInput(RE_Event *event)
{
    if (!myFullscreen)
        return UI_ScrollInfinite::handleMessage(event);
    if (event->getWindow() != myFullscreen)
        return nullptr;
    return routeFullscreenEvent(*event);
}

MSG_Message *
IV_DockScrollArea::onFullscreenKey(RE_Event *event)
{
    if (!myFullscreen)
        return UI_ScrollInfinite::handleMessage(event);
    if (event->getWindow() != myFullscreen)
        return nullptr;
    // A menu open over the image (the canvas's own) takes the keys as it
    // does anywhere: Escape closes it, and only then leaves full screen.
    UI_Feel *modal = UI_Feel::getModalFeel();
    if (modal && modal != this)
        return routeFullscreenEvent(*event);
    fullscreenKey(*event);
    return nullptr;
}

void
IV_DockScrollArea::fullscreenKey(RE_Event &event)
{
    // The full-screen window holds the keyboard: every key is the view's,
    // whichever feel had the focus before. The hot keys work as anywhere
    // (a window they open, a file browser or a question, comes up over the
    // image and has the keys), except those of the panes, which do nothing
    // (one that replaced the viewer's dock would leave the screen covered
    // for good). Escape always leaves.
    if (event.getType() == RE_Event::KEY_PRESS && event.getKey() == RE_KEY_ESC)
    {
        leaveFullscreen();
        return;
    }
    IV_Overlay *overlay = getInputOverlay();
    if (overlay && overlay->handleKey(&event))
        return;
    UI_HotKeyMgr *keys = UI_HotKeyMgr::get();
    CMD_Manager *commands = CMD_Manager::get();
    if (event.getType() != RE_Event::KEY_PRESS || !keys || !commands)
        return;
    // As the hot-key manager finds it: the global bindings, then the
    // view's contexts innermost first.
    const UI_HotKey key(event.getKey(), event.isShiftDown(), event.isAltDown(), event.isCtrlDown());
    UI_Feel *context = overlay ? static_cast<UI_Feel *>(overlay) : this;
    const CMD_Command *command = nullptr;
    auto global = keys->getGlobalTable().find(key);
    if (global != keys->getGlobalTable().end())
        command = global->second;
    else
    {
        std::vector<UT_CharString> contexts;
        context->getHotKeyContexts(contexts);
        for (auto it = contexts.rbegin(); it != contexts.rend() && !command; ++it)
            if (const UI_HotKeyMgr::Table *table = keys->getContextTable(it->buffer() ? it->buffer() : ""))
            {
                auto found = table->find(key);
                if (found != table->end())
                    command = found->second;
            }
    }
    if (command && !isPaneCommand(*command))
        commands->runCommand(command, context->getAddress(), 0);
}

MSG_Message *
IV_DockScrollArea::onFullscreenMotion(RE_Event *event)
{
    if (!myFullscreen)
        return UI_ScrollInfinite::handleMessage(event);
    if (event->getWindow() != myFullscreen)
        return nullptr;
    trackPointer(*event);
    return routeFullscreenEvent(*event);
}

MSG_Message *
IV_DockScrollArea::onFullscreenDropped(RE_Event *event)
{
    if (!myFullscreen)
        return UI_ScrollInfinite::handleMessage(event);
    return nullptr;
}

MSG_Message *
IV_DockScrollArea::routeFullscreenEvent(const RE_Event &event)
{
    // The canvas's own routing, as if the event came from its own window:
    // both windows have their origin at the canvas's top left.
    RE_Event copy(event);
    copy.setWindow(getOwnWindow());
    return UI_ScrollInfinite::handleMessage(&copy);
}

int
IV_DockScrollArea::getFullscreenCursor() const
{
    return myCursors.empty() ? -1 : myCursors.back().second;
}

void
IV_DockScrollArea::showTopCursor()
{
    if (myFullscreen)
        myFullscreen->setCursor(getFullscreenCursor());
}

void
IV_DockScrollArea::watchCursorOwner(const MSG_Address &owner, bool watch)
{
    if (owner == getAddress())
        return;
    // The canvas joins an owner's interest list with its first entry and
    // leaves it with its last, so that the owner's deletion reaches it.
    const auto entries =
        std::count_if(myCursors.begin(), myCursors.end(),
                      [&](const std::pair<MSG_Address, int> &entry) { return entry.first == owner; });
    if (entries != (watch ? 1 : 0))
        return;
    if (UI_Object *object = UI_Object::lookup(owner))
    {
        if (watch)
            object->addInterest(this);
        else
            object->removeInterest(this);
    }
}

void
IV_DockScrollArea::dropCursors()
{
    while (!myCursors.empty())
    {
        const MSG_Address owner = myCursors.back().first;
        myCursors.pop_back();
        watchCursorOwner(owner, false);
    }
}

void
IV_DockScrollArea::setCursor(int cursor, const MSG_Address &owner)
{
    if (!myFullscreen)
    {
        UI_ScrollInfinite::setCursor(cursor, owner);
        return;
    }
    if (myCursors.empty())
        myCursors.emplace_back(owner, cursor);
    else
    {
        const MSG_Address old = myCursors.back().first;
        myCursors.back() = std::make_pair(owner, cursor);
        if (old == owner)
        {
            showTopCursor();
            return;
        }
        watchCursorOwner(old, false);
    }
    watchCursorOwner(owner, true);
    showTopCursor();
}

void
IV_DockScrollArea::pushCursor(int cursor, const MSG_Address &owner)
{
    if (!myFullscreen)
    {
        UI_ScrollInfinite::pushCursor(cursor, owner);
        return;
    }
    myCursors.emplace_back(owner, cursor);
    watchCursorOwner(owner, true);
    showTopCursor();
}

void
IV_DockScrollArea::popCursor()
{
    if (!myFullscreen)
    {
        UI_ScrollInfinite::popCursor();
        return;
    }
    if (!myCursors.empty())
    {
        const MSG_Address owner = myCursors.back().first;
        myCursors.pop_back();
        watchCursorOwner(owner, false);
    }
    showTopCursor();
}

void
IV_DockScrollArea::onDeleted(const UI_Event &event)
{
    if (!myFullscreen)
        return;
    const MSG_Address gone = event.getSource() ? event.getSource()->getAddress() : event.getSender();
    myCursors.erase(std::remove_if(myCursors.begin(), myCursors.end(),
                                   [&](const std::pair<MSG_Address, int> &entry) {
                                       return entry.first == gone;
                                   }),
                    myCursors.end());
    showTopCursor();
}
