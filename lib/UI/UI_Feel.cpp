/*
 * Keeps the geometry, layout and placement of an interactive rectangle, with its ties to a look, a
 * value, a parent and a window. Setters change the requested rectangle and clear the placement
 * flag; place() maps that rectangle through the parent's transform when a placed coordinate is
 * next needed. A size change also clears layout flags upwards, and requestLayout or relayoutTop
 * then deals with the highest feel of the invalid run. While a feel or its parent is in layout,
 * the setters leave its window alone.
 */
#include "UI_Feel.h"

#include "LO_Look.h"
#include "OS_Printf.h"
#include "RE_Rect.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_Matrix3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A point mapped through the matrix (row vector times matrix), rounded to
// whole pixels.
void
mapPoint(const UT_Matrix3 &m, int &x, int &y)
{
    // In doubles, where the products of the matrix's floats and the
    // coordinates are exact, and rounded half up (as the wires' points
    // are, UT_Matrix3::transformToPixel): a whole-pixel change of the
    // translation moves every placed corner by exactly as much, at any
    // scale and on either side of zero.
    const double fx = double(x), fy = double(y);
    const double tx = fx * double(m(0, 0)) + fy * double(m(1, 0)) + double(m(2, 0));
    const double ty = fx * double(m(0, 1)) + fy * double(m(1, 1)) + double(m(2, 1));
    // With a scale of 0.5, 5 becomes 2.5 and then 3, and -5 becomes -2.5 and then -2; raising the
    // translation by 1 gives 4 and -1.
    x = int(std::floor(tx + 0.5));
    y = int(std::floor(ty + 0.5));
}

} // namespace

UI_Feel::UI_Feel(LO_Look *look, int width, int height) : myWidth(width), myHeight(height)
{
    setFlag(Flag::ENABLED, true);
    setClipsChildren(true);
    setNatural(width == 0, height == 0);
    setLook(look);
}

// The value is left first, so that it cannot call a half-destroyed feel, and the parent is told by
// a message sent at once, while the UI_Object part is still whole. In a destructor deleteWindow
// resolves to this class's version, so an override in a derived class does not run here.
UI_Feel::~UI_Feel()
{
    if (myValue)
        myValue->removeListener(this);
    if (myParent)
    {
        UI_Event event(this, myParent, nullptr, nullptr, UI_Event::DELETED, UI_NO_REASON);
        getInterface().sendMessage(&event, myParent->getAddress());
    }
    if (myLook && !myLook->hasKindFlag(LO_Look::KIND_SHARED))
        delete myLook;
    myLook = nullptr;
    releaseInputState();
    deleteWindow();
}

void
UI_Feel::interestDeleted(UI_Object *deleted)
{
    // The value is going away itself, so the pointer is dropped without removeListener.
    if (deleted && deleted == myValue)
        myValue = nullptr;
    if (deleted && deleted == myParent)
        setParent(nullptr);
    UI_Object::interestDeleted(deleted);
}

bool
UI_Feel::getName(UT_CharString &) const
{
    return false;
}

bool
UI_Feel::getPath(UT_CharString &, bool) const
{
    return false;
}

void
UI_Feel::valueChanged(int reason)
{
    if (!isOpen() || !isValueSensitive())
        return;
    if (reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE || reason == UI_VALUE_START
        || reason == UI_VALUE_NEW)
        refresh(UI_REFRESH_POSTED);
}

void
UI_Feel::setLook(LO_Look *look)
{
    // Setting the same look again has to end here, or an owned look would be deleted and then
    // kept.
    if (look == myLook)
        return;
    if (myLook && !myLook->hasKindFlag(LO_Look::KIND_SHARED))
        delete myLook;
    myLook = look;
    setFlag(Flag::LAYOUT_VALID, false);
    // Only a look that fills in every state makes the feel opaque. A null look leaves the flag as
    // it was.
    if (look)
        setTransparent(!look->hasKindFlag(LO_Look::KIND_FILL)
                       || look->hasKindFlag(LO_Look::KIND_FILL_WHEN_PRESSED));
}

void
UI_Feel::setValue(UI_Value *value)
{
    if (myValue)
        myValue->removeListener(this);
    myValue = value;
    if (myValue)
        myValue->addListener(this);
    // Runs for a null value too, so overrides of valueChanged have to check getValue().
    valueChanged(UI_VALUE_NEW);
}

void
UI_Feel::setPosition(int x, int y)
{
    if (x == myX && y == myY)
        return;
    myX = x;
    myY = y;
    setPlacementValid(false);
    if (myParent)
        myParent->childRectChanged(this);
    if (!isInLayout() && myWindow && !(myParent && myParent->isInLayout()))
    {
        place(true);
        RE_BaseWindow::move(myWindow, myPlacedX, myPlacedY);
    }
}

void
UI_Feel::setSize(int width, int height)
{
    if (width == myWidth && height == myHeight)
        return;
    myWidth = width;
    myHeight = height;
    setPlacementValid(false);
    if (myParent)
        myParent->childRectChanged(this);
    // A feel that sizes itself during its own layout, as layout() does through setNaturalSize,
    // must not invalidate its ancestors; endLayout marks it valid again.
    bool wasInLayout = isInLayout();
    setFlag(Flag::LAYOUT_VALID, false);
    if (wasInLayout)
        return;
    if (myParent && !myParent->isInLayout())
        myParent->setLayoutValidUp(false);
    // A size of 0 means the natural size, so there is nothing to give the window until a layout
    // settles it.
    if (myWindow && width != 0 && height != 0 && !(myParent && myParent->isInLayout()))
    {
        place(true);
        RE_BaseWindow::resize(myWindow, myPlacedWidth, myPlacedHeight);
    }
}

// Position and size change together, so the parent hears of one change and the window gets one
// request, where setPosition followed by setSize could make two of each.
bool
UI_Feel::setGeometry(int x, int y, int width, int height)
{
    bool changed = false;
    if (x != myX || y != myY)
    {
        myX = x;
        myY = y;
        setPlacementValid(false);
        changed = true;
    }
    if (width != myWidth || height != myHeight)
    {
        myWidth = width;
        myHeight = height;
        setPlacementValid(false);
        bool wasInLayout = isInLayout();
        setFlag(Flag::LAYOUT_VALID, false);
        // As setSize: a parent that is laying its children out is not
        // invalidated by the sizes it gives them.
        if (!wasInLayout && myParent && !myParent->isInLayout())
            myParent->setLayoutValidUp(false);
        changed = true;
    }
    if (changed && myParent)
        myParent->childRectChanged(this);
    if (changed && myWindow && width != 0 && height != 0
        && !(myParent && myParent->isInLayout()))
    {
        place(true);
        RE_Server::moveResizeWindow(myWindow, myPlacedX, myPlacedY, myPlacedWidth,
                                    myPlacedHeight);
    }
    return changed;
}

void
UI_Feel::getLookBorders(int &left, int &bottom, int &right, int &top)
{
    left = bottom = right = top = 0;
    if (myLook)
        myLook->getBorders(left, bottom, right, top);
}

void
UI_Feel::getNaturalSize(int &width, int &height)
{
    if (myLook)
        myLook->getNaturalSize(width, height);
    else
    {
        int left, bottom, right, top;
        getLookBorders(left, bottom, right, top);
        width = left + right + 1;
        height = top + bottom + 1;
    }
    // A look of 80 x 20 on a feel made with width 120 and height 0 gives 120 x 20.
    if (myWidth != 0 && !isNaturalWidth())
        width = myWidth;
    if (myHeight != 0 && !isNaturalHeight())
        height = myHeight;
}

void
UI_Feel::setNaturalSize()
{
    int width, height;
    getNaturalSize(width, height);
    // The larger of each pair wins, so this never shrinks the feel: if getNaturalSize gives 80 x
    // 20, a feel of 50 x 30 becomes 80 x 30.
    setSize(std::max(width, myWidth), std::max(height, myHeight));
}

// The old state is returned so that a nested layout of the same feel restores it instead of ending
// the outer one.
bool
UI_Feel::beginLayout()
{
    bool previous = isInLayout();
    setInLayout(true);
    return previous;
}

void
UI_Feel::endLayout(bool previous)
{
    setInLayout(previous);
    setFlag(Flag::LAYOUT_VALID, true);
    // Under a parent still in layout nothing is placed yet, since the parent may still move this
    // feel.
    if (!myParent || !myParent->isInLayout())
    {
        invalidatePlacement();
        place(true);
        placeWindow();
    }
}

void
UI_Feel::layout()
{
    if (isLayoutValid())
        return;
    bool previous = beginLayout();
    if (myWidth <= 0 || myHeight <= 0)
        setNaturalSize();
    endLayout(previous);
}

// With a valid A above an invalid B above an invalid C above this feel, the answer is B. The climb
// stops at the first valid parent, so an invalid feel higher up is not reached, and a feel with a
// valid parent answers itself.
UI_Feel *
UI_Feel::findLayoutRoot()
{
    UI_Feel *root = this;
    while (root->myParent && !root->myParent->isLayoutValid())
        root = root->myParent;
    return root;
}

void
UI_Feel::relayoutTop()
{
    UI_Feel *root = findLayoutRoot();
    if (root->isInLayout())
        return;
    root->layout();
    root->refreshNow(UI_REFRESH_POSTED);
}

void
UI_Feel::requestLayout()
{
    UI_Feel *root = findLayoutRoot();
    // A closed root posts nothing, since open() asks again. A request already posted covers later
    // changes until its flag is cleared.
    if (!root->isOpen() || root->isInLayout() || root->isLayoutPosted())
        return;
    auto *request = new UI_Action(getAddress(), UI_Action::LAYOUT_CONTENTS);
    getInterface().postMessage(request, root->getAddress());
    root->setLayoutPosted(true);
}

void
UI_Feel::naturalSizeGrew()
{
    // Marked first, because findLayoutRoot climbs only through invalid parents.
    setLayoutValidUp(false);
    requestLayout();
}

void
UI_Feel::setLayoutValidUp(bool on)
{
    setFlag(Flag::LAYOUT_VALID, on);
    // A parent in layout marks itself valid at its end, so the climb stops there.
    if (myParent && !myParent->isInLayout())
        myParent->setLayoutValidUp(on);
}

// Maps the two corner pixels and sorts them, because a transform can mirror: x 10 with width 20
// covers 10 to 29, and a factor of -1 gives -10 and -29, so the placed x is -29 and the width
// still 20.
void
UI_Feel::placeThrough(const UT_Matrix3 *m)
{
    int x0 = myX, y0 = myY;
    int x1 = myX + myWidth - 1, y1 = myY + myHeight - 1;
    if (m)
    {
        mapPoint(*m, x0, y0);
        mapPoint(*m, x1, y1);
    }
    int left = std::min(x0, x1), right = std::max(x0, x1);
    int bottom = std::min(y0, y1), top = std::max(y0, y1);
    myPlacedX = left;
    myPlacedY = bottom;
    myPlacedWidth = std::max(1, right - left + 1);
    myPlacedHeight = std::max(1, top - bottom + 1);
}

// The flag works as a cache, so whatever changes the rectangle or a transform above it has to
// clear it. It is set before childPlaced, so that a parent reading the placed rectangle there does
// not start placing again.
void
UI_Feel::place(bool throughParent)
{
    if (isPlacementValid())
        return;
    UT_Matrix3 m;
    bool mapped = throughParent && myParent && myParent->buildTransform(m, true, true);
    placeThrough(mapped ? &m : nullptr);
    setPlacementValid(true);
    if (myParent)
        myParent->childPlaced(this);
}

// Takes a matrix the caller already holds, which saves building the parent's transform for each
// child.
void
UI_Feel::placeTransformed(const UT_Matrix3 &m)
{
    if (isPlacementValid())
        return;
    placeThrough(&m);
    setPlacementValid(true);
    if (myParent)
        myParent->childPlaced(this);
}

bool
UI_Feel::offsetPlacement(int dx, int dy)
{
    if (myWindow)
        return false;
    if (isPlacementValid())
    {
        myPlacedX += dx;
        myPlacedY += dy;
    }
    return true;
}

// Takes the requested rectangle as the placed one without any transform, a size of 0 becoming 1,
// and clears the layout flag so that the next layout() runs.
void
UI_Feel::commitGeometry()
{
    myPlacedX = myX;
    myPlacedY = myY;
    myPlacedWidth = std::max(1, myWidth);
    myPlacedHeight = std::max(1, myHeight);
    setPlacementValid(true);
    if (myParent)
        myParent->childPlaced(this);
    setFlag(Flag::LAYOUT_VALID, false);
}

// The placement flag is not touched, so while it is clear the next place() computes the rectangle
// anew.
void
UI_Feel::setPlacedRect(int x, int y, int width, int height)
{
    myPlacedX = x;
    myPlacedY = y;
    myPlacedWidth = std::max(1, width);
    myPlacedHeight = std::max(1, height);
    if (!isInLayout() && myWindow && myParent && !myParent->isInLayout())
        RE_Server::moveResizeWindow(myWindow, myPlacedX, myPlacedY, myPlacedWidth,
                                    myPlacedHeight);
}

// This version adds only offsets; a scale has to come from an override. Offsets add up as far as
// the nearest feel with its own window: from the identity, a feel at (5, 5) in a windowless parent
// at (20, 10) gives (25, 15).
bool
UI_Feel::buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset)
{
    if (!myParent)
        return false;
    bool answer = false;
    if (withAncestors)
        answer = myParent->buildTransform(m, true, false);
    if (withOwnOffset && !myWindow)
    {
        int x = myX, y = myY;
        // Mapped before the parent adds its offset to the matrix; afterwards that offset would
        // count twice.
        mapPoint(m, x, y);
        myParent->buildTransform(m, false, true);
        m.translate(float(x), float(y));
        return true;
    }
    return answer;
}

int
UI_Feel::getPlacedX()
{
    place(true);
    return myPlacedX;
}

int
UI_Feel::getPlacedY()
{
    place(true);
    return myPlacedY;
}

int
UI_Feel::getPlacedWidth()
{
    place(true);
    return myPlacedWidth;
}

int
UI_Feel::getPlacedHeight()
{
    place(true);
    return myPlacedHeight;
}

void
UI_Feel::setOpen(bool on)
{
    if (on && !isOpen())
        open();
    else if (!on && isOpen())
        close();
}

void
UI_Feel::open()
{
    // Set first, because requestLayout ignores a closed root. A feel with its own window is laid
    // out at once, before the window is shown; one without can wait for the posted request.
    setFlag(Flag::OPEN, true);
    if (!isLayoutValid())
    {
        if (myWindow)
            relayoutTop();
        else
            requestLayout();
    }
    if (myWindow)
    {
        myWindow->clearDamage();
        myWindow->show();
        refresh(UI_REFRESH_POSTED);
    }
}



// A feel with its own window can move only to a parent that already has a window to hold it, while
// a windowless one attaches only if there is a window. With null the own window is deleted before
// the parent is forgotten. Each case ends with the placement cleared, since the transform above
// has changed.
void
UI_Feel::setParent(UI_Feel *parent)
{
    if (!parent)
    {
        deleteWindow();
        myParent = nullptr;
    }
    else if (myWindow)
    {
        RE_Window *parentWindow = parent->getWindow();
        OS_ASSERT_NOTNULL(parentWindow, "UI_Feel::setParent - no valid window");
        myParent = parent;
        myWindow->setParent(parentWindow);
    }
    else
    {
        myParent = parent;
        if (parent->getWindow())
            attachWindow();
    }
    setPlacementValid(false);
}

bool
UI_Feel::isDescendantOf(const UI_Feel *feel) const
{
    if (!feel)
        return false;
    for (const UI_Feel *p = myParent; p; p = p->myParent)
        if (p == feel)
            return true;
    return false;
}

void
UI_Feel::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    if (myParent)
        myParent->getHotKeyContexts(list);
}

bool
UI_Feel::overlaps(UI_Feel &other)
{
    return overlaps(other.getPlacedX(), other.getPlacedY(), other.getPlacedWidth(),
                    other.getPlacedHeight());
}

// Bounds are inclusive: x 0 with width 10 ends at 9, so a rectangle starting at 9 overlaps and one
// starting at 10 does not. Both have to be in the same window's coordinates.
bool
UI_Feel::overlaps(int x, int y, int width, int height)
{
    int ax = getPlacedX(), ay = getPlacedY();
    int ar = ax + getPlacedWidth() - 1, at = ay + getPlacedHeight() - 1;
    int br = x + width - 1, bt = y + height - 1;
    return ax <= br && x <= ar && ay <= bt && y <= at;
}


// A null feel leaves map and name untouched. The count is read before the insertion, so an empty
// map gives "winvar1".
void
UI_Feel::nameWindowVariable(UI_Feel *feel, WindowVariables &map, UT_CharString &name)
{
    if (!feel)
        return;
    char text[32];
    std::snprintf(text, sizeof(text), "winvar%d", int(map.size()) + 1);
    name = UT_CharString(text);
    map[feel->getAddress()] = name;
}

bool
UI_Feel::findWindowVariable(UI_Feel *feel, const WindowVariables &map, UT_CharString &name)
{
    // The feel itself is tried before its ancestors; when none has a name, the caller's string
    // stays as it was.
    for (UI_Feel *f = feel; f; f = f->myParent)
    {
        auto it = map.find(f->getAddress());
        if (it != map.end())
        {
            name = it->second;
            return true;
        }
    }
    return false;
}

// The dynamic cast gives null when the object found at the address is not a feel.
UI_Feel *
UI_Feel::castFromAddress(const MSG_Address &address)
{
    return dynamic_cast<UI_Feel *>(UI_Object::lookup(address));
}
