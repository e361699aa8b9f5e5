/*
 * Turns the calls of a layout text's grammar into windows, views, tool bars and tool areas, by
 * sending open requests to the window manager or to the view around the entry. myStack follows the
 * nesting with the address each entry made, and values go to the address on top. A view, bar or
 * area that could not be made still takes a place there with a null address, so that whatever is
 * nested in it makes nothing and its end has something to pop. Alongside, myNames and myRefused
 * decide which pieces of text are put in myKept.
 */
#include "DOCK_BaseReader.h"

#include "FRD_Scanner.h"
#include "UT_CharString.h"

#include "DOCK_Action.h"
#include "DOCK_Child.h"
#include "DOCK_Dock.h"
#include "DOCK_Error.h"
#include "FRD_Scanner.h"
#include "FRD_Value.h"
#include "RE_Server.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Feel.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowManager.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The value held to lo..hi.
int
bound(int value, int lo, int hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

} // namespace

DOCK_BaseReader::DOCK_BaseReader()
    : myVersion(FRD_Version::getCurrent()), myInterface(this)
{
    // The windows on screen, per screen in the manager's order, are reused
    // by the top-level entries before any new window is opened.
    UI_WindowManager *manager = UI_WindowManager::get();
    if (!manager)
        return;
    UI_WindowQuery query(myInterface.getAddress(), UI_WindowQuery::WINDOW_LIST);
    auto list = myInterface.query(query, manager->getAddress());
    if (!list)
        return;
    for (int i = 0; i < list->getNumWindows(); ++i)
    {
        const MSG_Address &window = list->getWindow(i);
        if (!UI_Feel::castFromAddress(window))
            continue;
        int screen = screenOf(window);
        if (screen < 0)
            screen = 0;
        // The lists grow to the highest screen met: a first window on screen 2 makes three lists,
        // the first two empty.
        if (size_t(screen) >= myScreens.size())
            myScreens.resize(size_t(screen) + 1);
        myScreens[size_t(screen)].push_back(window);
    }
}

DOCK_BaseReader::DOCK_BaseReader(const MSG_Address &window)
    : myVersion(FRD_Version::getCurrent()), myInterface(this)
{
    // Pushed before its children are closed, so that a dock hears beginUpdate first and the
    // closing falls inside the update. The entry's end, or else the destructor, ends that update.
    push(window, true);
    closeChildren(window);
}

DOCK_BaseReader::~DOCK_BaseReader()
{
    // A window whose entry the text never ended still hears that the
    // update is over.
    if (!myStack.empty())
        endUpdate(myStack.front().address);
    myInterface.clearOwner();
}

MSG_Message *
DOCK_BaseReader::handleMessage(MSG_Message *)
{
    // Messages that arrive are not acted on; the interface serves to send and to query.
    return nullptr;
}

// ---------------------------------------------------------------------------
// The stack

MSG_Address
DOCK_BaseReader::topAddress() const
{
    return myStack.empty() ? MSG_Address() : myStack.back().address;
}

// Finds the view that a nested entry goes into. When there is none, a null entry is pushed on the
// caller's behalf, so a caller that gets false must return without pushing, or the entry's end
// would pop only one of two.
bool
DOCK_BaseReader::nestedParent(MSG_Address &parent)
{
    parent = topAddress();
    if (!parent.isNull())
        return true;
    push(MSG_Address(), false);
    return false;
}

void
DOCK_BaseReader::push(const MSG_Address &address, bool notify)
{
    // Must come before beginUpdate, which reads the stack's size to tell the outermost entry from
    // a nested one.
    myStack.push_back(Element{address, {}});
    if (notify && !address.isNull())
        beginUpdate(address);
}

void
DOCK_BaseReader::pop(bool notify)
{
    if (myStack.empty())
        return;
    // Only the outermost entry can have put a dock into an update, so only the last one left ends
    // it. The size is tested before the pop for that reason.
    if (notify && myStack.size() == 1)
        endUpdate(myStack.back().address);
    myStack.pop_back();
}

void
DOCK_BaseReader::beginUpdate(const MSG_Address &address)
{
    // A window's dock brackets the read; a view (its address may be that
    // of its contents, even of a dock the view holds) only hears that its
    // update begins, so that no inner dock is left waiting for an end.
    UI_Feel *feel = UI_Feel::castFromAddress(address);
    if (myStack.size() == 1)
    {
        if (auto *dock = dynamic_cast<DOCK_Dock *>(feel))
        {
            dock->beginUpdate();
            return;
        }
    }
    if (DOCK_Child *view = DOCK_Child::findFromAddress(address))
        view->beginUpdate();
}

void
DOCK_BaseReader::endUpdate(const MSG_Address &address)
{
    if (auto *dock = dynamic_cast<DOCK_Dock *>(UI_Feel::castFromAddress(address)))
        dock->endUpdate();
}

// ---------------------------------------------------------------------------
// Requests

MSG_Address
DOCK_BaseReader::ask(UI_WindowActionOpen &request, const MSG_Address &to)
{
    // A view that opens shows the state of its nodes itself (a viewer its
    // node's error, a panel its values): what their questions report is
    // no fault of the window section. The window layer's own complaints
    // (a view that cannot be placed) go on to the reader's caller.
    std::unique_ptr<UI_WindowReturn> list;
    // Declared outside the quiet block so that the chosen errors outlive it. They go to the error
    // manager once quiet is gone, since quiet collects what is reported while it exists.
    UT_ErrorList own;
    {
        UT_QuietErrors quiet;
        list = myInterface.query(request, to);
        const UT_ErrorList &errors = quiet.getErrors();
        for (int i = 0; i < errors.getNumErrors(); ++i)
        {
            const UT_Error *error = errors.getError(i);
            const char *type = error ? error->getType().buffer() : nullptr;
            if (type && std::strcmp(type, DOCK_Error::getTypeName()) == 0)
                own.addError(new UT_Error(*error));
        }
    }
    if (UT_ErrorMgr *manager = UT_ErrorMgr::get())
        if (own.getNumErrors() > 0)
            manager->addErrors(own);
    // Just one window counts as success: no reply, an empty list or a list of two gives the null
    // address, which the callers report as a failure.
    return list && list->getNumWindows() == 1 ? list->getWindow(0) : MSG_Address();
}

void
DOCK_BaseReader::closeChildren(const MSG_Address &window)
{
    if (window.isNull())
        return;
    UI_WindowAction close(myInterface.getAddress(), UI_WindowAction::WINDOW_CLOSE_ALL_CHILDREN);
    myInterface.sendMessage(&close, window);
}

// Gives -1 when the address leads to no feel; screenSize takes that as the default screen.
int
DOCK_BaseReader::screenOf(const MSG_Address &address) const
{
    UI_Feel *feel = UI_Feel::castFromAddress(address);
    return feel ? feel->getScreen() : -1;
}

void
DOCK_BaseReader::screenSize(int screen, int &width, int &height) const
{
    width = height = UI_WindowManager::theMaxSize;
    RE_Server *server = RE_Server::get();
    if (!server || server->getNumScreens() <= 0)
        return;
    if (screen < 0 || screen >= server->getNumScreens())
        screen = server->getDefaultScreen();
    // Held to at least 1 so that bounding a width to 1..sw never has its lower limit above its
    // upper one.
    width = std::max(1, server->getScreenWidth(screen));
    height = std::max(1, server->getScreenHeight(screen));
}

// ---------------------------------------------------------------------------
// Entries

void
DOCK_BaseReader::openWindow(const char *, const char *type, int x, int y, int w, int h,
                            int screen)
{
    // Nested window heads are ignored; for a reader made for one window
    // the text's window head stands for that window.
    if (!myStack.empty())
        return;
    if (screen < 0)
    {
        RE_Server *server = RE_Server::get();
        screen = server ? server->getDefaultScreen() : 0;
    }

    MSG_Address window;
    // Windows are reused front first and taken off the list, so that the next entry cannot get the
    // same one. The entry's type, place and size are used only when a window is newly opened.
    if (size_t(screen) < myScreens.size() && !myScreens[size_t(screen)].empty())
    {
        window = myScreens[size_t(screen)].front();
        myScreens[size_t(screen)].pop_front();
        closeChildren(window);
    }
    else
    {
        UI_WindowActionOpen open(myInterface.getAddress(), UI_WindowAction::WINDOW_OPEN);
        open.setWindowType(type);
        open.setScreen(screen);
        open.setNoDefaultLayout(true);
        if (w > 0 && h > 0)
        {
            int sw, sh;
            screenSize(screen, sw, sh);
            // The size is bounded first because the limits of the place depend on it. If
            // theMinVisible were 50, a width of 400 on a screen 1000 wide would hold x to
            // -350..950, leaving at least 50 in view at either edge.
            w = bound(w, 1, sw);
            h = bound(h, 1, sh);
            x = bound(x, theMinVisible - w, sw - theMinVisible);
            y = bound(y, theMinVisible - h, sh - theMinVisible);
            open.setLocation(float(x), false, float(y), false);
            open.setSize(float(w), false, float(h), false);
        }
        UI_WindowManager *manager = UI_WindowManager::get();
        if (manager)
            window = ask(open, manager->getAddress());
        if (window.isNull())
            error("Couldn't create view");
    }
    // Pushed even when null: nested entries then find no parent, and the matching end has an entry
    // to pop.
    push(window, true);
}

void
DOCK_BaseReader::openRelativeView(const char *name, const char *type, const char *side,
                                  const char *view, float ratio)
{
    if (myStack.empty())
    {
        error("No window to create view in");
        push(MSG_Address(), false);
        return;
    }
    MSG_Address parent;
    if (!nestedParent(parent))
        return;

    UI_WindowActionOpen open(myInterface.getAddress(), UI_WindowAction::WINDOW_OPEN);
    open.setWindowType(type);
    open.setNoDefaultLayout(true);
    // Each element has its own map, so a view can be placed only beside one made earlier directly
    // inside the same entry. When the view or the side is unknown, the error is reported and the
    // new view is still opened, without a relative place.
    Element &top = myStack.back();
    auto known = top.views.find(view ? view : "");
    UI_WindowAction::Side where;
    if (known == top.views.end())
        error("Unknown view");
    else if (!UI_WindowAction::sideFromName(side, where))
        error("Unknown side");
    else
    {
        open.setRelativeTo(known->second);
        open.setRelativeSide(where);
        // The ratio is a percentage: 25 gives 0.25 for width and height alike, with the flag true
        // where sizes in screen units pass false.
        open.setSize(ratio / 100.0f, true, ratio / 100.0f, true);
    }

    openNamedView(open, parent, name);
}

void
DOCK_BaseReader::openView(const char *name, const char *type)
{
    MSG_Address parent;
    if (!nestedParent(parent))
        return;
    UI_WindowActionOpen open(myInterface.getAddress(), UI_WindowAction::WINDOW_OPEN);
    open.setWindowType(type);
    open.setNoDefaultLayout(true);
    openNamedView(open, parent, name);
}

// The top of the stack must still be the enclosing entry here, since its map is the one that later
// siblings search; hence the view is filed before it is pushed. A second view of the same name
// replaces the first in the map.
void
DOCK_BaseReader::openNamedView(UI_WindowActionOpen &open, const MSG_Address &parent,
                               const char *name)
{
    const MSG_Address made = ask(open, parent);
    if (!made.isNull())
    {
        // Views are placed beside the view itself, whatever address the
        // reply gave (a dock answers with the view's contents).
        DOCK_Child *view = DOCK_Child::findFromAddress(made);
        myStack.back().views[name ? name : ""] = view ? view->getAddress() : made;
    }
    else
        error("Couldn't create view");
    push(made, true);
}

void
DOCK_BaseReader::endWindowEntry()
{
    pop(true);
}

// Tool bars and tool areas are pushed without a notice of an update, so their end gives none
// either.
void
DOCK_BaseReader::endAreaEntry()
{
    pop(false);
}

void
DOCK_BaseReader::openToolBar(const char *, const char *type, const char *side, int layer)
{
    MSG_Address parent;
    if (!nestedParent(parent))
        return;
    UI_WindowActionOpen open(myInterface.getAddress(), UI_WindowAction::WINDOW_OPEN);
    open.setWindowType(type);
    // Bounded while still signed, because a negative layer cast to unsigned would become a huge
    // one.
    open.setLayer(unsigned(bound(layer, 0, theMaxLayer)));
    UI_WindowAction::Side where;
    if (UI_WindowAction::sideFromName(side, where))
        open.setDockSide(where);
    else
        error("Unknown side");
    const MSG_Address made = ask(open, parent);
    if (made.isNull())
        error("Couldn't create tool bar");
    push(made, false);
}

// The side decides what the two numbers mean: along an edge, a is the size across and b the layer;
// in a corner, a is the width and b the height. With an unknown side neither is used and the area
// is opened without them.
void
DOCK_BaseReader::openToolArea(const char *, const char *type, const char *side, int a, int b,
                              bool shuttered)
{
    MSG_Address parent;
    if (!nestedParent(parent))
        return;
    UI_WindowActionOpen open(myInterface.getAddress(), UI_WindowAction::WINDOW_OPEN);
    open.setWindowType(type);
    UI_WindowAction::Side where = UI_WindowAction::AS_IS;
    if (UI_WindowAction::sideFromName(side, where))
    {
        open.setDockSide(where);
        int sw, sh;
        screenSize(screenOf(parent), sw, sh);
        if (UI_WindowAction::isTopOrBottom(where) || UI_WindowAction::isLeftOrRight(where))
        {
            // One size across the side, held to the screen in the
            // direction it counts in.
            const int across = UI_WindowAction::isTopOrBottom(where) ? sh : sw;
            // With a = 5000 on a screen of 1920 by 1080, a left area gets 1920 and a top area
            // 1080. The one number is given as both width and height.
            const float size = float(bound(a, 0, across));
            open.setLayer(unsigned(bound(b, 0, theMaxLayer)));
            open.setSize(size, false, size, false);
        }
        else if (UI_WindowAction::isCorner(where))
            open.setSize(float(bound(a, 0, sw)), false, float(bound(b, 0, sh)), false);
    }
    else
        error("Unknown side");
    const MSG_Address made = ask(open, parent);
    if (made.isNull())
        error("Couldn't create tool area");
    else if (shuttered)
    {
        // Shuttering is a separate request to the area itself, so it can follow only once the area
        // exists.
        DOCK_Action shutter(parent, DOCK_Action::CHILD_SHUTTER);
        myInterface.sendMessage(&shutter, made);
    }
    push(made, false);
}

void
DOCK_BaseReader::setValue(const char *key, const std::vector<std::string> &values)
{
    if (myStack.empty())
    {
        error("Can't set value outside of a view");
        return;
    }
    const MSG_Address target = topAddress();
    // A null top means that its entry made nothing, so no one is there to receive the values and
    // they are dropped.
    if (target.isNull())
        return;
    // Only a single word spelled exactly true or false becomes a toggle. True, 1 or a pair such as
    // true false goes out below as a list of strings.
    if (values.size() == 1 && (values[0] == "true" || values[0] == "false"))
    {
        UI_ActionToggleValue toggle(myInterface.getAddress(), UI_Action::TOGGLE_VALUE);
        toggle.setName(key);
        toggle.setToggle(values[0] == "true" ? UI_ActionToggleValue::ON
                                             : UI_ActionToggleValue::OFF);
        myInterface.sendMessage(&toggle, target);
        return;
    }
    UI_ActionSetValue set(myInterface.getAddress(), UI_Action::SET_VALUE);
    set.setName(key);
    for (const std::string &value : values)
        set.addValue(UT_Value(value.c_str()));
    myInterface.sendMessage(&set, target);
}

bool
DOCK_BaseReader::setVersion(const FRD_Version &version)
{
    myVersion = version;
    // False only for a version later than the current one; an equal or older one is accepted. The
    // version is stored in both cases.
    return !(FRD_Version::getCurrent() < version);
}

// ---------------------------------------------------------------------------
// The grammar's calls

void
DOCK_BaseReader::createView(const char *name, const char *type, int a, int b, int c, int d,
                            int e)
{
    // The depth must be read before the entry is opened, since opened compares it with the new
    // size to see whether anything was pushed.
    const size_t depth = myStack.size();
    openWindow(name, type, a, b, c, d, e);
    opened(name, depth);
}

void
DOCK_BaseReader::createDockedView(const char *name, const char *type, const char *side,
                                  const char *view, float fraction)
{
    const size_t depth = myStack.size();
    openRelativeView(name, type, side, view, fraction);
    opened(name, depth);
}

void
DOCK_BaseReader::createPlainView(const char *name, const char *type)
{
    const size_t depth = myStack.size();
    openView(name, type);
    opened(name, depth);
}

void
DOCK_BaseReader::endView()
{
    endWindowEntry();
    closed();
}

void
DOCK_BaseReader::endBar()
{
    endAreaEntry();
    closed();
}

void
DOCK_BaseReader::createToolBar(const char *name, const char *type, const char *side, int n)
{
    const size_t depth = myStack.size();
    openToolBar(name, type, side, n);
    opened(name, depth);
}

void
DOCK_BaseReader::createToolArea(const char *name, const char *type, const char *side, int a,
                                int b, bool shutter)
{
    const size_t depth = myStack.size();
    openToolArea(name, type, side, a, b, shutter);
    opened(name, depth);
}

void
DOCK_BaseReader::opened(const char *name, size_t depth)
{
    // An entry that made nothing, inside entries that all made something,
    // is the one whose text goes back whole.
    const bool made = myStack.size() > depth && !myStack.back().address.isNull();
    myNames.push_back(name ? name : "");
    // myRefused is a depth counted from 1, with 0 for none. When window W is made and view V in it
    // is not, there are two names and it becomes 2; failures nested in V leave it at 2.
    if (!made && myRefused == 0)
        myRefused = myNames.size();
}

void
DOCK_BaseReader::closed()
{
    if (!myNames.empty())
        myNames.pop_back();
    // The mark falls with its own entry: at 2, closing something nested in that entry leaves two
    // names and keeps it, while closing the entry itself leaves one and resets it to 0.
    if (myRefused > myNames.size())
        myRefused = 0;
}

// Gives an empty string without a scanner, and also when the buffer is null, from which a
// std::string must not be built.
std::string
DOCK_BaseReader::scanned(size_t begin, size_t end) const
{
    UT_CharString out;
    if (FRD_Scanner *scanner = getScanner())
        scanner->getText(begin, end, out);
    return out.buffer() ? out.buffer() : "";
}

void
DOCK_BaseReader::endStatementText(size_t begin, size_t end)
{
    // Comes before endView or endBar, with the entry's own name on top.
    if (myRefused == 0 || myRefused != myNames.size())
        return;
    FRD_KeptEntries::Entry entry;
    // The path is the names around the entry without its own: for W and V it is W, and the name is
    // V. There is at least one name here, because the size equals a myRefused that is not 0.
    entry.path.assign(myNames.begin(), myNames.end() - 1);
    entry.name = myNames.back();
    entry.text = scanned(begin, end);
    myKept.add(std::move(entry));
}

void
DOCK_BaseReader::keepStatementText(size_t begin, size_t end)
{
    // Inside a refused entry the statement is already part of the text that endStatementText keeps
    // whole, and would otherwise be kept twice.
    if (myRefused != 0)
        return;
    FRD_KeptEntries::Entry entry;
    // A statement has no entry of its own, so the path runs down to the innermost open entry and
    // the name is left unset.
    entry.path = myNames;
    entry.text = scanned(begin, end);
    myKept.add(std::move(entry));
}

void
DOCK_BaseReader::lostText(int line)
{
    if (myRefused == 0)
        myKept.addLost(line);
}

void
DOCK_BaseReader::setState(const char *name, const FRD_Value &words)
{
    std::vector<std::string> values;
    values.reserve(size_t(words.getNumChildren()));
    // The order of the words is kept; without words the list is empty and setValue sends a set
    // action that has no values.
    for (int i = 0; i < words.getNumChildren(); ++i)
        values.emplace_back(words.getChild(i).getCText());
    setValue(name, values);
}

bool
DOCK_BaseReader::checkVersion(const FRD_Version &version)
{
    return setVersion(version);
}
