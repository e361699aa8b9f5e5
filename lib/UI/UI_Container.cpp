#include "UI_Container.h"

#include "LO_Look.h"
#include "OS_Printf.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_Layout.h"
#include "UT_Matrix3.h"

#include <algorithm>
#include <cstring>
#include <new>

UI_Container::UI_Container(UI_Layout *layout, LO_Look *look, int width, int height)
    : UI_Feel(look, width, height), myLayout(layout)
{
}

UI_Container::~UI_Container()
{
    removeAllChildren();
    forgetLocatedFeel();
    delete myLayout;
    myLayout = nullptr;
}

// ---------------------------------------------------------------------------
// Names and paths

bool
UI_Container::getName(UT_CharString &out) const
{
    if (myName.length() == 0)
        return false;
    out = myName;
    return true;
}

bool
UI_Container::getPath(UT_CharString &out, bool) const
{
    if (myName.length() == 0)
        return false;
    out = UT_CharString();
    if (UI_Feel *parent = getParent())
        parent->getPath(out, false);
    out.append('/');
    out.append(myName.buffer());
    return true;
}

bool
UI_Container::getInterfaceName(UT_CharString &out) const
{
    return getPath(out, true);
}

bool
UI_Container::findInterfaceChild(const MSG_WordList &path, MSG_Address &out)
{
    if (path.empty() && myName.length() != 0)
    {
        out = getAddress();
        return true;
    }
    return findChildByPath(path, out);
}

bool
UI_Container::findChildByPath(const MSG_WordList &components, MSG_Address &out)
{
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        UT_CharString name;
        if (!child->getName(name))
            continue;
        if (name.length() == 0)
        {
            if (child->findInterfaceChild(components, out))
                return true;
            continue;
        }
        if (components.empty() || std::strcmp(name.buffer(), components[0]) != 0)
            continue;
        MSG_WordList rest(components.begin() + 1, components.end());
        return child->findInterfaceChild(rest, out);
    }
    return false;
}

void
UI_Container::setName(const char *name)
{
    myName = UT_CharString(name ? name : "");
}

// ---------------------------------------------------------------------------
// The child list

bool
UI_Container::adopt(int index, UI_Feel *feel)
{
    if (!feel)
        return false;
    if (!isEnabled())
        feel->setEnabled(false);
    UI_Feel *oldParent = feel->getParent();
    if (oldParent && oldParent != this)
        oldParent->interestDeleted(feel);
    try
    {
        myChildren.insert(myChildren.begin() + index, feel);
    }
    catch (const std::bad_alloc &)
    {
        OSprintf("UI_Container::addChild can't alloc list!!\n");
        return false;
    }
    feel->setParent(this);
    if (isOpen() && !feel->isOpen())
        feel->open();
    setLayoutValidUp(false);
    if (feel->getOwnWindow() && feel->isTransparent())
        setDrawOverChildren(true);
    if (feel->isPickRendered() || feel->hasPickChildren())
        setHasPickChildren(true);
    return true;
}

bool
UI_Container::addChild(UI_Feel *feel)
{
    return adopt(int(myChildren.size()), feel);
}

bool
UI_Container::insertChild(int index, UI_Feel *feel)
{
    index = std::max(0, std::min(index, int(myChildren.size())));
    return adopt(index, feel);
}

bool
UI_Container::removeChild(UI_Feel *feel)
{
    auto it = std::find(myChildren.begin(), myChildren.end(), feel);
    if (!feel || it == myChildren.end())
        return false;
    myChildren.erase(it);
    if (feel->getParent() == this)
        feel->setParent(nullptr);
    setLayoutValidUp(false);
    updateChildFlags();
    return true;
}

bool
UI_Container::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    auto it = std::find(myChildren.begin(), myChildren.end(), oldFeel);
    if (!oldFeel || !newFeel || it == myChildren.end())
        return false;
    if (oldFeel->getParent() == this)
        oldFeel->setParent(nullptr);
    *it = newFeel;
    newFeel->setParent(this);
    if (keepGeometry)
    {
        newFeel->setGeometry(oldFeel->getRequestedX(), oldFeel->getRequestedY(),
                             oldFeel->getRequestedWidth(), oldFeel->getRequestedHeight());
        newFeel->setLayoutNatural(oldFeel->isLayoutNaturalWidth(),
                                  oldFeel->isLayoutNaturalHeight());
        newFeel->setNatural(oldFeel->isNaturalWidth(), oldFeel->isNaturalHeight());
    }
    else
        setLayoutValidUp(false);
    oldFeel->setOpen(false);
    newFeel->setOpen(isOpen());
    updateChildFlags();
    return true;
}

void
UI_Container::removeAllChildren()
{
    for (size_t i = 0; i < myChildren.size(); ++i)
    {
        UI_Feel *child = myChildren[i];
        if (!child)
            continue;
        myChildren[i] = nullptr;
        child->setParent(nullptr);
        delete child;
    }
    std::vector<UI_Feel *>().swap(myChildren);
    setHasPickChildren(false);
    setDrawOverChildren(false);
}

bool
UI_Container::hasChild(const UI_Feel *feel) const
{
    return feel && std::find(myChildren.begin(), myChildren.end(), feel) != myChildren.end();
}

UI_Feel *
UI_Container::getChild(int index) const
{
    if (index < 0 || index >= int(myChildren.size()))
        return nullptr;
    return myChildren[size_t(index)];
}

UI_Feel *
UI_Container::findChildByAddress(const MSG_Address &address) const
{
    for (UI_Feel *child : myChildren)
        if (child && child->getAddress() == address)
            return child;
    return nullptr;
}

bool
UI_Container::findChildIndex(const UI_Feel *feel, int &index) const
{
    for (size_t i = 0; i < myChildren.size(); ++i)
        if (myChildren[i] == feel && feel)
        {
            index = int(i);
            return true;
        }
    return false;
}

int
UI_Container::getNumChildren() const
{
    return int(myChildren.size());
}

void
UI_Container::updateChildFlags()
{
    bool over = false, pick = false;
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        over = over || (child->getOwnWindow() && child->isTransparent());
        pick = pick || child->isPickRendered() || child->hasPickChildren();
    }
    setDrawOverChildren(over);
    setHasPickChildren(pick);
}

void
UI_Container::interestDeleted(UI_Object *deleted)
{
    auto it = std::find(myChildren.begin(), myChildren.end(), deleted);
    if (deleted && it != myChildren.end())
    {
        myChildren.erase(it);
        UI_Feel::setLayoutValid(false);
        if (UI_Feel *parent = getParent())
            parent->setLayoutValidUp(false);
    }
    UI_Feel::interestDeleted(deleted);
}

// ---------------------------------------------------------------------------
// Layout and the layout object

void
UI_Container::setLayout(UI_Layout *layout)
{
    if (layout == myLayout)
        return;
    delete myLayout;
    myLayout = layout;
    UI_Feel::setLayoutValid(false);
}

UI_Layout *
UI_Container::getLayout() const
{
    return myLayout;
}

void
UI_Container::layout()
{
    if (isLayoutValid())
        return;
    bool previous = beginLayout();
    if (myLayout)
        myLayout->arrange(*this);
    if (getRequestedWidth() <= 0 || getRequestedHeight() <= 0)
        setNaturalSize();
    endLayout(previous);
}

void
UI_Container::getNaturalSize(int &width, int &height)
{
    if (myLayout)
    {
        myLayout->getNaturalSize(*this, width, height);
        return;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (LO_Look *look = getLook())
        look->getNaturalSize(x1, y1);
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        if (child->getRequestedWidth() <= 0 || child->getRequestedHeight() <= 0)
            child->setNaturalSize();
        int cx = child->getRequestedX(), cy = child->getRequestedY();
        x0 = std::min(x0, cx);
        y0 = std::min(y0, cy);
        x1 = std::max(x1, cx + child->getRequestedWidth());
        y1 = std::max(y1, cy + child->getRequestedHeight());
    }
    width = x1 - x0;
    height = y1 - y0;
}

void
UI_Container::setPosition(int x, int y)
{
    invalidatePlacement();
    UI_Feel::setPosition(x, y);
}

void
UI_Container::setSize(int width, int height)
{
    invalidatePlacement();
    UI_Feel::setSize(width, height);
}

bool
UI_Container::setGeometry(int x, int y, int width, int height)
{
    invalidatePlacement();
    return UI_Feel::setGeometry(x, y, width, height);
}

// ---------------------------------------------------------------------------
// State passed down

void
UI_Container::setEnabled(bool on)
{
    if (on == isEnabled())
        return;
    UI_Feel::setEnabled(on);
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->setEnabled(on);
    }
}

void
UI_Container::setLayoutValid(bool on)
{
    UI_Feel::setLayoutValid(on);
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->setLayoutValid(on);
    }
}

void
UI_Container::invalidatePlacement()
{
    setPlacementValid(false);
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->invalidatePlacement();
    }
}

bool
UI_Container::offsetPlacement(int dx, int dy)
{
    if (!UI_Feel::offsetPlacement(dx, dy))
        return false;
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        if (!child->offsetPlacement(dx, dy))
            return false;
    }
    return true;
}

void
UI_Container::childPlaced(UI_Feel *)
{
    if (!isPlacementValid() && getParent())
        getParent()->childPlaced(this);
}

void
UI_Container::placeWindow()
{
    UI_Feel::placeWindow();
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->placeWindow();
    }
}

void
UI_Container::raiseWindow()
{
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->raiseWindow();
    }
    UI_Feel::raiseWindow();
}

void
UI_Container::lowerWindow()
{
    UI_Feel::lowerWindow();
    for (auto it = myChildren.rbegin(); it != myChildren.rend(); ++it)
        if (*it)
            (*it)->lowerWindow();
}

void
UI_Container::refreshNow(UI_RefreshMode mode)
{
    UI_Feel::refreshNow(mode);
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        if (child->getOwnWindow())
            child->refreshNow(mode);
    }
}

void
UI_Container::setParent(UI_Feel *parent)
{
    UI_Feel::setParent(parent);
    if (getOwnWindow() || !parent)
        return;
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->setParent(this);
    }
}

void
UI_Container::open()
{
    setOpenFlag(true);
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->setOpen(true);
    }
    // As any feel: an out-of-date layout is done before the first redraw.
    if (!isLayoutValid())
    {
        if (getOwnWindow())
            relayoutTop();
        else
            requestLayout();
    }
    if (RE_Window *window = getOwnWindow())
    {
        window->clearDamage();
        window->show();
        refresh(UI_REFRESH_POSTED, nullptr);
    }
}

void
UI_Container::close()
{
    if (!isOpen())
        return;
    UI_Feel::close();
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->close();
    }
}

// ---------------------------------------------------------------------------
// Windows

void
UI_Container::createWindow()
{
    if (getOwnWindow())
        return;
    RE_Window *parentWindow = getWindow();
    if (!parentWindow)
        return;
    setWindow(new RE_Window(getAddress(), parentWindow));
}

void
UI_Container::deleteWindow()
{
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->deleteWindow();
    }
    UI_Feel::deleteWindow();
}

void
UI_Container::attachWindow()
{
    if (!getOwnWindow() && getWindow())
        createWindow();
    if (!getWindow())
        return;
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        child->attachWindow();
    }
}

// ---------------------------------------------------------------------------
// Searching for the next keyboard-entry feel

UI_Feel *
UI_Container::findNextFeel(UI_Feel *from)
{
    return searchEntry(from, true);
}

UI_Feel *
UI_Container::findPreviousFeel(UI_Feel *from)
{
    return searchEntry(from, false);
}

UI_Feel *
UI_Container::searchEntry(UI_Feel *from, bool forward)
{
    if (isSearchGuard())
        return nullptr;
    setSearchGuard(true);
    const int n = int(myChildren.size());
    const int step = forward ? 1 : -1;
    auto ask = [&](int i) -> UI_Feel * {
        UI_Feel *child = myChildren[size_t(i)];
        if (!child)
            return nullptr;
        return forward ? child->findNextFeel(nullptr) : child->findPreviousFeel(nullptr);
    };
    UI_Feel *found = nullptr;
    int start = -1;
    bool isChild = findChildIndex(from, start);
    // The children after (before) the start, or all of them; then the
    // parent; then, wrapping, from the other end up to the start.
    int first = isChild ? start + step : (forward ? 0 : n - 1);
    for (int i = first; i >= 0 && i < n && !found; i += step)
        found = ask(i);
    if (!found && getParent())
        found = forward ? getParent()->findNextFeel(this) : getParent()->findPreviousFeel(this);
    if (!found && isChild)
        for (int i = forward ? 0 : n - 1; i >= 0 && i < n && !found; i += step)
        {
            found = ask(i);
            if (i == start)
                break;
        }
    setSearchGuard(false);
    return found;
}

// ---------------------------------------------------------------------------
// Placement

void
UI_Container::place(bool useParentTransform)
{
    if (isPlacementValid())
        return;
    UI_Feel::place(useParentTransform);
    placeChildren();
}

void
UI_Container::placeTransformed(const UT_Matrix3 &m)
{
    if (isPlacementValid())
        return;
    UI_Feel::placeTransformed(m);
    placeChildren();
}

void
UI_Container::placeChildren()
{
    // Nothing to place: the transform is not worth building (a canvas
    // places thousands of childless items at every scroll).
    if (myChildren.empty() || !myChildren.front())
        return;
    UT_Matrix3 m;
    bool own = buildTransform(m, true, true);
    for (UI_Feel *child : myChildren)
    {
        if (!child)
            break;
        if (own)
            child->placeTransformed(m);
        else
            child->place(false);
    }
}

// ---------------------------------------------------------------------------
// What a composite look reads

bool
UI_Container::getCompositeChildRect(int index, int &x, int &y, int &width, int &height)
{
    UI_Feel *child = getChild(index);
    if (!child)
        return false;
    x = child->getPlacedX();
    y = child->getPlacedY();
    width = child->getPlacedWidth();
    height = child->getPlacedHeight();
    return true;
}

LO_CompositeSource::Arrangement
UI_Container::getCompositeArrangement(int &border, int &spacing, int &wrap)
{
    if (!myLayout)
    {
        border = 0;
        spacing = 1;
        wrap = 0;
        return ROWS;
    }
    return myLayout->getArrangement(border, spacing, wrap);
}
