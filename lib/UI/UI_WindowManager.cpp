/*
 * Receives window requests as messages and carries them out on the list of top-level windows. The
 * handler table leads from a message type to an on... method, which unpacks the request and calls
 * the public method doing the work. Addresses become windows through findWindow, and requested
 * places and sizes become pixels through resolveRect. myWindows is the shared state: openWindow
 * appends to it, closeWindow takes a window out before deleting it, and the query and layout
 * writing walk it in order.
 */
#include "UI_WindowManager.h"

#include "OS_File.h"
#include "OS_Printf.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_Error.h"
#include "UI_TopLevelWindow.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTargetFileName.h"
#include "UI_WindowCreator.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"
#include "UT_ErrorMgr.h"
#include "UT_FileHeader.h"
#include "UT_String.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Whole pixels of a request's value on a screen of the size, held to the
// range an X window takes before rounding, so that outside input (hot keys,
// commands, layout files) cannot overflow or wrap.
int
resolveHeld(float v, bool percent, int screenSize, double lo, double hi)
{
    // A percent value is a fraction of the screen, not a number up to 100: 0.98 on a screen 1920
    // wide gives 1881.6, which rounds to 1882.
    double value = percent ? double(v) * screenSize : double(v);
    // The min and max below would let a NaN through, since comparisons with it are false, and
    // converting one to int is undefined. It becomes the lower bound instead: 1 for a size, -32768
    // for a position.
    if (std::isnan(value))
        value = lo;
    value = std::min(std::max(value, lo), hi);
    // Floor after adding a half rounds halves upwards on both sides of zero: 2.5 gives 3 and -2.5
    // gives -2. The clamp above has to come first, as an out-of-range double has no defined int
    // value.
    return int(std::floor(value + 0.5));
}

int
resolvePosition(float v, bool percent, int screenSize)
{
    return resolveHeld(v, percent, screenSize, UI_WindowManager::theMinPosition,
                       UI_WindowManager::theMaxPosition);
}

int
resolveSize(float v, bool percent, int screenSize)
{
    // The lower bound is 1, so a size is never zero or negative. With no server the screen counts
    // as 0 wide, and a percent width then comes out as 1 pixel.
    return resolveHeld(v, percent, screenSize, 1, UI_WindowManager::theMaxSize);
}

void
screenSize(int screen, int &width, int &height)
{
    width = height = 0;
    if (RE_Server *server = RE_Server::get())
    {
        width = server->getScreenWidth(screen);
        height = server->getScreenHeight(screen);
    }
}

// The rectangle a request asks for on the screen; what it does not give is
// 98% x 97% of the screen at 1% and 2% of it.
void
resolveRect(const UI_WindowActionPlacement &a, int screen, int &x, int &y, int &w, int &h)
{
    int width, height;
    screenSize(screen, width, height);
    // Size and location fall back separately. The built-in values are fractions, so a missing part
    // forces the percent reading whatever the request's own percent flags say. On a 1920 by 1080
    // screen a request with neither gets 1882 by 1048 at 19, 22.
    const bool size = a.hasSize(), at = a.hasLocation();
    w = resolveSize(size ? a.getWidth() : 0.98f, !size || a.isWidthPercent(), width);
    h = resolveSize(size ? a.getHeight() : 0.97f, !size || a.isHeightPercent(), height);
    x = resolvePosition(at ? a.getLocationX() : 0.01f, !at || a.isLocationXPercent(), width);
    y = resolvePosition(at ? a.getLocationY() : 0.02f, !at || a.isLocationYPercent(), height);
}

void
addCantFindWindow(const MSG_Address &address)
{
    UT_CharString name;
    address.getName(name);
    UI_addAbort(UI_Error::CANT_FIND_WINDOW, name.buffer() ? name.buffer() : "");
}

} // namespace

// Set by start() and cleared by the destructor, so get() returns null before the one and after the
// other.
UI_WindowManager *UI_WindowManager::theInstance = nullptr;

typedef MSG_Handlers<UI_WindowManager> H;
// Each row ties one message type of a table to the method that takes it. A new request type needs
// a row here as well as a method.
const MSG_Handlers<UI_WindowManager> UI_WindowManager::theHandlers = {
    H::on<&UI_WindowManager::onWindowOpen>(UI_WindowAction::getTable(),
                                           UI_WindowAction::WINDOW_OPEN),
    H::on<&UI_WindowManager::onWindowOpenInternal>(UI_WindowAction::getTable(),
                                                   UI_WindowAction::WINDOW_OPEN_INTERNAL),
    H::on<&UI_WindowManager::onWindowClose>(UI_WindowAction::getTable(),
                                            UI_WindowAction::WINDOW_CLOSE),
    H::on<&UI_WindowManager::onWindowMinimize>(UI_WindowAction::getTable(),
                                               UI_WindowAction::WINDOW_MINIMIZE),
    H::on<&UI_WindowManager::onWindowMaximize>(UI_WindowAction::getTable(),
                                               UI_WindowAction::WINDOW_MAXIMIZE),
    H::on<&UI_WindowManager::onWindowRestore>(UI_WindowAction::getTable(),
                                              UI_WindowAction::WINDOW_RESTORE),
    H::on<&UI_WindowManager::onMove>(UI_WindowAction::getTable(), UI_WindowAction::WINDOW_MOVE),
    H::on<&UI_WindowManager::onSaveLayout>(UI_WindowAction::getTable(),
                                           UI_WindowAction::WINDOW_SAVE_LAYOUT),
    H::on<&UI_WindowManager::onQuery>(UI_WindowQuery::getTable(), UI_WindowQuery::WINDOW_LIST),
};

UI_WindowManager::UI_WindowManager() = default;

UI_WindowManager::~UI_WindowManager()
{
    // stop() relies on this to clear the pointer when it deletes the instance. The windows still
    // in myWindows are not deleted here.
    if (theInstance == this)
        theInstance = nullptr;
}

UI_WindowManager *
UI_WindowManager::get()
{
    return theInstance;
}

const char *
UI_WindowManager::getLayoutTitle()
{
    return "User Interface Layout for Vonk";
}

MSG_Message *
UI_WindowManager::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return nullptr; });
}

bool
UI_WindowManager::getInterfaceName(UT_CharString &out) const
{
    out = UT_CharString("windowmanager");
    return true;
}

bool
UI_WindowManager::findInterfaceChild(const MSG_WordList &path, MSG_Address &out)
{
    // The manager has no named parts: the empty path is the manager itself, and a longer path
    // finds nothing.
    if (!path.empty())
        return false;
    out = getAddress();
    return true;
}

MSG_Message *
UI_WindowManager::onWindowOpen(const UI_WindowActionOpen &request)
{
    // The opener is told the window it got.
    UI_TopLevelWindow *window = openWindow(request);
    // No window means no reply, so an opener tells failure by the null result.
    if (!window)
        return nullptr;
    auto *reply = new UI_WindowReturn(getAddress(), UI_WindowReturn::WINDOW_LIST);
    reply->addWindow(listAddress(window));
    return reply;
}

void
UI_WindowManager::onWindowOpenInternal(const UI_WindowActionOpen &request)
{
    // Same opening as onWindowOpen, but the window is not reported back.
    openWindow(request);
}

void
UI_WindowManager::onWindowClose(const UI_WindowActionTarget &request)
{
    closeWindow(request.getTarget());
}

void
UI_WindowManager::onWindowMinimize(const UI_WindowActionTarget &request)
{
    minimizeWindow(request.getTarget());
}

void
UI_WindowManager::onWindowMaximize(const UI_WindowActionTarget &request)
{
    maximizeWindow(request.getTarget());
}

void
UI_WindowManager::onWindowRestore(const UI_WindowActionTarget &request)
{
    restoreWindow(request.getTarget());
}

bool
UI_WindowManager::onMove(const UI_WindowActionMove &action)
{
    // The result is dropped: moveWindow has already reported a window it could not find, and the
    // request counts as handled either way.
    moveWindow(action);
    return true;
}

void
UI_WindowManager::onSaveLayout(const UI_WindowActionTargetFileName &request)
{
    saveLayoutFile(request.getTarget(), request.getFileName(), request.getSaveSelf());
}

MSG_Message *
UI_WindowManager::onQuery(const UI_WindowQuery &)
{
    // With no windows open the reply is still made, with an empty list, so it differs from the
    // null of a failed open.
    auto *reply = new UI_WindowReturn(getAddress(), UI_WindowReturn::WINDOW_LIST);
    for (UI_TopLevelWindow *window : myWindows)
        reply->addWindow(listAddress(window));
    return reply;
}

MSG_Address
UI_WindowManager::listAddress(UI_TopLevelWindow *window)
{
    // The child's address still leads back to the window, because findWindow climbs the parents
    // from whatever feel it is given.
    if (UI_Feel *first = window->getChild(0))
        return first->getAddress();
    return window->getAddress();
}

// ---------------------------------------------------------------------------
// Creators

void
UI_WindowManager::registerCreator(UI_WindowCreator *creator)
{
    // The map keeps its own copy of the type name as key but only a pointer to the creator, which
    // must therefore stay alive until it is unregistered.
    if (creator && creator->getTypeName())
        myCreators[creator->getTypeName()] = creator;
}

void
UI_WindowManager::unregisterCreator(UI_WindowCreator *creator)
{
    if (creator && creator->getTypeName())
        myCreators.erase(creator->getTypeName());
}

UI_WindowCreator *
UI_WindowManager::findCreator(const char *typeName) const
{
    // A null type name is looked up as the empty string, because a std::string key cannot be built
    // from a null pointer.
    auto it = myCreators.find(typeName ? typeName : "");
    return it == myCreators.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// The window list

UI_TopLevelWindow *
UI_WindowManager::getWindow(int index) const
{
    return index >= 0 && index < getNumWindows() ? myWindows[size_t(index)] : nullptr;
}

int
UI_WindowManager::findWindow(const MSG_Address &address) const
{
    // Climbs from the feel at the address to the nearest top-level window, so the address of a
    // pane deep inside a window finds that window. The search ends at this first one: if it is not
    // in myWindows the result is -1, even if it has parents of its own.
    UI_Feel *feel = UI_Feel::castFromAddress(address);
    for (; feel; feel = feel->getParent())
        if (auto *window = dynamic_cast<UI_TopLevelWindow *>(feel))
        {
            auto it = std::find(myWindows.begin(), myWindows.end(), window);
            return it == myWindows.end() ? -1 : int(it - myWindows.begin());
        }
    return -1;
}

UI_TopLevelWindow *
UI_WindowManager::findNamed(const char *name) const
{
    for (UI_TopLevelWindow *window : myWindows)
    {
        UT_CharString own;
        if (window->getName(own) && own.buffer() && std::strcmp(own.buffer(), name) == 0)
            return window;
    }
    return nullptr;
}

bool
UI_WindowManager::hasWindowOf(const UI_WindowCreator *creator) const
{
    return std::any_of(myWindows.begin(), myWindows.end(), [&](UI_TopLevelWindow *w) {
        return w->getCreator() == creator;
    });
}

// ---------------------------------------------------------------------------
// Opening, closing and placing

UI_TopLevelWindow *
UI_WindowManager::openWindow(const UI_WindowActionOpen &action)
{
    // The order matters here: pick the creator and a valid screen, work out the name and flags,
    // make or find the window, place it, list it, restore its default layout unless told not to,
    // and open it last so that it appears already arranged.
    UI_WindowCreator *creator = findCreator(action.getWindowType());
    if (!creator)
    {
        OSprintf("No creator found for window type '%s', returning...\n", action.getWindowType());
        return nullptr;
    }
    RE_Server *server = RE_Server::get();
    // A screen number that is too high becomes the last screen, and a negative one the default
    // screen: with 2 screens, 3 becomes 1 and -1 the default. Without a server a number that is
    // not negative stays as given, and otherwise 0 is used.
    int screen = action.hasScreen() ? action.getScreen() : (server ? server->getDefaultScreen() : 0);
    if (server && screen >= server->getNumScreens())
        screen = server->getNumScreens() - 1;
    if (screen < 0)
        screen = server ? server->getDefaultScreen() : 0;

    UT_CharString name(creator->getTypeName());
    int openFlags = UI_WindowCreator::OPEN_FIRST;
    if (action.getNoDefaultLayout())
        openFlags |= UI_WindowCreator::OPEN_NO_DEFAULT_LAYOUT;
    // Has to be asked before the window is created and listed, or the new window would count as an
    // earlier one of its creator.
    if (hasWindowOf(creator))
        openFlags &= ~UI_WindowCreator::OPEN_FIRST;

    UI_TopLevelWindow *window = nullptr;
    bool reused = false;
    // For a type with several windows the name is incremented before each check, and the loop ends
    // at the first name no managed window has. A single-instance type uses the type name
    // unchanged, so the lookup finds the window opened earlier, provided the create function gave
    // it the name it was passed.
    if (!creator->isSingleInstance())
    {
        do
            UTincrementName(name);
        while (findNamed(name.buffer()));
        window = creator->create(name.buffer(), screen, openFlags);
    }
    else
    {
        window = findNamed(name.buffer());
        reused = window != nullptr;
        if (!window)
            window = creator->create(name.buffer(), screen, openFlags);
    }
    if (!window)
        return nullptr;

    int x, y, w, h;
    resolveRect(action, screen, x, y, w, h);
    // A window shown again keeps its place and size but for what the
    // request gives.
    if (!reused || (action.hasLocation() && action.hasSize()))
        window->setGeometry(x, y, w, h);
    else if (action.hasLocation())
        window->setPosition(x, y);
    else if (action.hasSize())
        window->setSize(w, h);
    // A reused window is already listed. A second entry would make closeWindow delete the same
    // window twice when it closes all of them.
    if (std::find(myWindows.begin(), myWindows.end(), window) == myWindows.end())
        myWindows.push_back(window);
    if (!action.getNoDefaultLayout())
        window->restoreDefaultLayout();
    window->setOpen(true);
    return window;
}

bool
UI_WindowManager::closeWindow(const MSG_Address &address)
{
    if (address.isNull())
    {
        // Takes the last window afresh on each pass instead of iterating, so the loop holds even
        // if closing one window changes the list.
        while (!myWindows.empty())
        {
            UI_TopLevelWindow *window = myWindows.back();
            myWindows.pop_back();
            window->setOpen(false);
            delete window;
        }
        return true;
    }
    int index = findWindow(address);
    if (index < 0)
        return false;
    UI_TopLevelWindow *window = myWindows[size_t(index)];
    // Off the list before it is closed and deleted, so that no lookup made meanwhile can return a
    // window on its way out.
    myWindows.erase(myWindows.begin() + index);
    window->setOpen(false);
    delete window;
    return true;
}

bool
UI_WindowManager::moveWindow(const UI_WindowActionMove &action)
{
    int index = findWindow(action.getTarget());
    if (index < 0)
    {
        addCantFindWindow(action.getTarget());
        return false;
    }
    UI_TopLevelWindow *window = myWindows[size_t(index)];
    int x, y, w, h;
    // resolveRect fills in all four values, defaults included, so the tests below must keep the
    // defaults from reaching the window. A request with only a location leaves the size alone.
    resolveRect(action, window->getScreen(), x, y, w, h);
    if (action.hasLocation() && action.hasSize())
        window->setGeometry(x, y, w, h);
    else if (action.hasLocation())
        window->setPosition(x, y);
    else if (action.hasSize())
        window->setSize(w, h);
    window->layout();
    return true;
}

bool
UI_WindowManager::applyToWindow(const MSG_Address &address, void (RE_BaseWindow::*operation)())
{
    int index = findWindow(address);
    if (index < 0)
        return false;
    // A managed window that has no RE window yet still counts as found: nothing is done and the
    // result is true. Calling the RE_BaseWindow operation through an RE_Window pointer needs
    // RE_Window's full definition.
    if (RE_Window *window = myWindows[size_t(index)]->getOwnWindow())
        (window->*operation)();
    return true;
}

bool
UI_WindowManager::minimizeWindow(const MSG_Address &address)
{
    return applyToWindow(address, &RE_BaseWindow::minimize);
}

bool
UI_WindowManager::maximizeWindow(const MSG_Address &address)
{
    return applyToWindow(address, &RE_BaseWindow::maximize);
}

bool
UI_WindowManager::restoreWindow(const MSG_Address &address)
{
    return applyToWindow(address, &RE_BaseWindow::restore);
}

// ---------------------------------------------------------------------------
// Layout files

bool
UI_WindowManager::writeWindows(int indent, UT_CharString &out, bool)
{
    bool ok = true;
    // Walks a copy of the list, so a change to myWindows while a window writes its entry cannot
    // invalidate the loop. The first failure stops it, leaving the earlier entries in out, and the
    // caller must then discard the text.
    for (UI_TopLevelWindow *window : std::vector<UI_TopLevelWindow *>(myWindows))
        if (!(ok = window->writeLayout(indent, out)))
            break;
    return ok;
}

bool
UI_WindowManager::saveLayoutFile(const MSG_Address &address, const char *fileName, bool)
{
    const char *path = fileName ? fileName : "";
    UT_CharString text;
    UTmakeFileHeader(getLayoutTitle(), text);
    bool ok = true;
    if (!address.isNull())
    {
        int index = findWindow(address);
        // An address inside a managed window saves that whole window. A feel that belongs to no
        // managed window is not refused: it writes its own layout. Only an address with no feel
        // behind it is reported as not found, before the file is touched.
        UI_Feel *feel = index >= 0 ? myWindows[size_t(index)] : UI_Feel::castFromAddress(address);
        if (!feel)
        {
            addCantFindWindow(address);
            return false;
        }
        ok = feel->writeLayout(0, text);
    }
    else
        ok = writeWindows(0, text, false);

    // The old file stays as it was unless the whole layout was written.
    UT_CharString why;
    // The text is complete in memory before the file is replaced, so a failed window skips
    // OSreplaceFile altogether. Both kinds of failure end in the same error below, told apart by
    // the reason.
    if (!ok)
        why = UT_CharString("a window's layout could not be written");
    else if (!OSreplaceFile(path, text.buffer() ? text.buffer() : "", size_t(text.length()), why))
        ok = false;
    if (!ok)
        UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_CREATE_FILE_FAILED>(
            path, why.buffer() ? why.buffer() : "");
    return ok;
}
