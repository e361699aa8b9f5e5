/*
 * A view that lives either docked on a side of a dock or floating over it, wrapped around one
 * contents feel with a title bar put in beside it. Layout and size queries bring the look, the
 * direction of both layouts, the bar and its buttons up to date first, and only while the layout
 * is invalid. As a proxy the view can forward container calls, so work on its own child list runs
 * with forwarding off. Docking requests and window actions travel upwards through the parent, or
 * to the dock when there is none, with replace and maximise requests amended on the way.
 */
#include "DOCK_Child.h"

#include "DOCK_ActionReplace.h"
#include "DOCK_AttributesList.h"
#include "DOCK_ChildBar.h"
#include "DOCK_Dock.h"
#include "DOCK_DockingBase.h"
#include "DOCK_InternalActionXYEdge.h"
#include "DOCK_Looks.h"
#include "LO_Look.h"
#include "RE_Event.h"
#include "RE_Window.h"
#include "SI_Container.h"
#include "SI_MenuStrip.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_WindowActionTarget.h"
#include "UT_CharString.h"

#include <memory>

namespace {

// Switches the view's forwarding off for its own child-list work.
class NoForwarding
{
public:
    // The earlier state is remembered because these guards nest: layout() holds one while
    // updateChildBar() and updateOrientation() make their own. An inner guard puts back false, and
    // the outermost one restores what the caller had.
    explicit NoForwarding(UI_Proxy &proxy) : myProxy(proxy), myWas(proxy.isForwarding())
    {
        proxy.setForwarding(false);
    }
    ~NoForwarding() { myProxy.setForwarding(myWas); }

private:
    UI_Proxy &myProxy;
    bool myWas;
};

// A null layout counts as not vertical, since the cast of a null pointer gives null.
bool
isVerticalLayout(const UI_Layout *layout)
{
    return dynamic_cast<const UI_LayoutVertical *>(layout) != nullptr;
}

// A layout of the direction with the settings of the old one (all 0
// without one).
UI_Layout *
makeLayout(bool vertical, const UI_Layout *old)
{
    int alignment = old ? old->getAlignment() : 0;
    int border = old ? old->getBorder() : 0;
    int spacing = old ? old->getSpacing() : 0;
    int wrap = old ? old->getWrap() : 0;
    bool ignore = old && old->getIgnoreSize();
    UI_Layout *layout = vertical
                            ? static_cast<UI_Layout *>(new UI_LayoutVertical(alignment, border,
                                                                             spacing, wrap, ignore))
                            : new UI_LayoutHorizontal(alignment, border, spacing, wrap, ignore);
    // The constructors take the wrap number but not whether it counts children, so that setting is
    // carried over separately.
    if (old)
        layout->setWrap(wrap, old->getWrapByCount());
    return layout;
}

} // namespace

// Of these handlers, onReplace and onWindowMaximize may change what goes up; the others pass the
// message on as it came.
typedef MSG_Handlers<DOCK_Child> H;
const MSG_Handlers<DOCK_Child> DOCK_Child::theHandlers = {
    H::on<&DOCK_Child::onReplace>(DOCK_Action::getTable(), DOCK_Action::CHILD_REPLACE),
    H::endsHere<&DOCK_Child::onDockAction>(DOCK_Action::getTable()),
    // A split or a resize begun on the view's bar or border goes up to the
    // container or the dock that runs it; so does the deletion of closed
    // views.
    H::on<&DOCK_Child::onBeginDrag>(DOCK_InternalAction::getTable(),
                                    DOCK_InternalAction::BEGIN_SPLIT,
                                    DOCK_InternalAction::BEGIN_RESIZE),
    H::endsHere<&DOCK_Child::onOtherInternalAction>(DOCK_InternalAction::getTable()),
    H::on<&DOCK_Child::onWindowMaximize>(UI_WindowAction::getTable(),
                                         UI_WindowAction::WINDOW_MAXIMIZE),
    // Every other window request goes up as it came.
    H::endsHere<&DOCK_Child::onOtherWindowAction>(UI_WindowAction::getTable()),
};

// Without a creator the side is DOCK_SIDE_NONE, as for a floating view. The contents may be null;
// a container is then made for them further down if hasContents() asks for one.
DOCK_Child::DOCK_Child(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                       UI_Feel *contents)
    : UI_Proxy(contents, nullptr, nullptr, 0, 0), myDock(dock), myCreator(creator),
      mySide(creator ? creator->getSide() : DOCK_SIDE_NONE), myPinned(0)
{
    myPinned.setInt(0);
    myPinned.addInterest(this, static_cast<UI_EventMethod>(&DOCK_Child::pinnedChanged));

    // The view's own layout: by its side, unless its orientation is fixed.
    bool ownLayout;
    {
        // The question is about the view's own layout, not that of the contents, hence forwarding
        // off while it is asked.
        NoForwarding off(*this);
        ownLayout = UI_Container::getLayout() != nullptr;
    }
    if (isFixedOrientation() || ownLayout)
    {
        myVertical = isVerticalLayout(getLayout());
        myContentsVertical = myVertical && mySide != DOCK_SIDE_NONE;
    }
    else if (mySide == DOCK_SIDE_TOP || mySide == DOCK_SIDE_BOTTOM)
    {
        // Top and bottom views lay out horizontally, with the title bar beside the contents; left,
        // right and floating ones vertically. A corner side matches neither branch and gets no
        // layout here.
        NoForwarding off(*this);
        UI_Container::setLayout(new UI_LayoutHorizontal(0, 0, 0, 0, isIgnoreSize()));
    }
    else if (!UI_WindowAction::isCorner(mySide))
    {
        NoForwarding off(*this);
        UI_Container::setLayout(new UI_LayoutVertical(0, 0, 0, 0, isIgnoreSize()));
        myVertical = true;
        // For a floating view this stays false although the view itself is vertical. If
        // isFloatVertical() holds, updateContentsLayout() then sees a difference on its first run,
        // finds the layout already vertical, keeps it and only sets the flag and the stretching.
        myContentsVertical = mySide != DOCK_SIDE_NONE;
    }

    // The contents container, unless one was given or the creator wants none.
    if (!contents && hasContents())
    {
        bool strip = myCreator && myCreator->getId().getKind() == DOCK_ChildId::KIND_STRIP;
        int alignment = strip ? UI_Layout::CENTER : UI_Layout::FILL;
        // Stays null for a corner side, so that the container is made without a layout.
        UI_Layout *layout = nullptr;
        if (mySide == DOCK_SIDE_TOP || mySide == DOCK_SIDE_BOTTOM)
            layout = new UI_LayoutHorizontal(alignment, 0, 0, 0, false);
        else if (mySide == DOCK_SIDE_LEFT || mySide == DOCK_SIDE_RIGHT
                 || (mySide == DOCK_SIDE_NONE && isFloatVertical()))
            layout = new UI_LayoutVertical(alignment, 0, 0, 0, false);
        else if (mySide == DOCK_SIDE_NONE)
            layout = new UI_LayoutHorizontal(alignment, 0, 0, 0, false);
        setChild(new SI_Container(true, 0, layout), true);
    }
    else if (UI_Container *given = getContents())
    {
        // The flag takes the direction the given contents already have, so that
        // updateContentsLayout() compares against the real one and does not replace a fitting
        // layout. Contents without a layout leave the flag as the side set it.
        if (UI_Layout *layout = given->getLayout())
            myContentsVertical = isVerticalLayout(layout);
    }

    updateLook();
    setName(name);
}

DOCK_Child::~DOCK_Child()
{
    myPinned.removeInterest(this);
    if (myChildBar)
    {
        NoForwarding off(*this);
        // A bar that updateChildBar() took out, because the view has no title bar now, is in no
        // child list, so it has to be deleted here. One still in the list is left to the list.
        if (!UI_Container::hasChild(myChildBar))
            delete myChildBar;
    }
    myChildBar = nullptr;
    myDockingArea = nullptr;
    myDock = nullptr;
    myCreator = nullptr;
}

UI_Container *
DOCK_Child::getContents() const
{
    return dynamic_cast<UI_Container *>(getChild());
}

// The side of the area the view is in now. It is not mySide, which holds the creator's side or
// that of the area the view was in before the last setDockingArea().
int
DOCK_Child::getSide() const
{
    return myDockingArea ? myDockingArea->getSide() : DOCK_SIDE_NONE;
}

bool
DOCK_Child::saveState(int, UT_CharString &, int)
{
    return true;
}

void
DOCK_Child::updateLook()
{
    if (!takesDockingLook())
        return;
    // Docked views take their frame from DOCK_Looks, by whether they can be docked elsewhere. This
    // runs at each refresh of the bar, so an equal look is not set again, and a missing one leaves
    // the current look in place.
    if (isDocked() || isDockLook())
    {
        DOCK_Looks *looks = DOCK_Looks::get();
        LO_Look *look = looks ? looks->getLook(isDockable() ? DOCK_Looks::DOCKABLE_FRAME
                                                            : DOCK_Looks::FRAME)
                              : nullptr;
        if (look && look != getLook())
            setLook(look);
        return;
    }
    // A floating view's own frame; the one it has already is kept.
    LO_Attributes *set = DOCK_AttributesList::getSet(0);
    // The test asks for a look that is not shared and stands on attribute set 0. A shared look
    // left from docking fails it, so a view that starts to float gets a frame of its own, once.
    LO_Look *current = getLook();
    if (current && !current->hasKindFlag(LO_Look::KIND_SHARED) && current->getAttributes() == set)
        return;
    setLook(new LO_Look(set, LO_Look::KIND_FILL | LO_Look::KIND_BEVEL));
}

void
DOCK_Child::updateOrientation()
{
    if (isFixedOrientation())
        return;
    // A floating view is vertical whatever side it had; a docked one is vertical only on the left
    // or right. Moving from left to top therefore swaps the layout for a horizontal one with the
    // same alignment, border, spacing and wrap.
    int side = getSide();
    bool vertical = !isDocked() || side == DOCK_SIDE_LEFT || side == DOCK_SIDE_RIGHT;
    if (vertical == myVertical)
        return;
    NoForwarding off(*this);
    UI_Container::setLayout(makeLayout(vertical, UI_Container::getLayout()));
    myVertical = vertical;
}

void
DOCK_Child::updateContentsLayout()
{
    if (!isOrientContents())
        return;
    UI_Container *contents = getContents();
    if (!contents)
        return;
    // A docked view's contents follow the view's own direction, so updateOrientation() has to run
    // before this. Floating contents have a preference of their own, as the view around them is
    // then vertical anyway.
    bool vertical = isDocked() ? myVertical : isFloatVertical();
    if (vertical == myContentsVertical)
        return;
    UI_Layout *layout = contents->getLayout();
    // The real layout is checked as well as the flag, because the flag can lag behind it, as after
    // construction. A layout that already has the direction is kept with its settings.
    if (!layout || isVerticalLayout(layout) != vertical)
        contents->setLayout(makeLayout(vertical, layout));
    myContentsVertical = vertical;
    contents->setStretchHorizontal(true);
    contents->setStretchVertical(true);
}

void
DOCK_Child::updateChildBar()
{
    // Nothing below runs again until the layout is invalidated, so a change that affects the bar
    // or its buttons shows only after that.
    if (isLayoutValid())
        return;
    NoForwarding off(*this);
    updateLook();
    if (!hasTitleBar())
    {
        // The bar is taken out but kept in myChildBar, with its menu, for when a title bar is
        // wanted again.
        if (myChildBar && myChildBar->getParent())
            UI_Container::removeChild(myChildBar);
        updateTitle();
        return;
    }
    updateOrientation();
    // The contents may be missing from the view's own child list; they are put back before the bar
    // goes in ahead of them.
    UI_Feel *contents = getChild();
    if (contents && !UI_Container::hasChild(contents))
        UI_Container::addChild(contents);
    updateContentsLayout();

    // The bar gets the view's pinned value itself rather than a number, so that both work on the
    // same value.
    if (!myChildBar)
        myChildBar = new DOCK_ChildBar(&myPinned);
    if (myChildBar)
    {
        // The bar acts on the contents, or on the dock when there are none; with neither, the
        // address is null.
        myChildBar->setTarget(contents ? contents->getAddress()
                                       : myDock ? myDock->getAddress() : MSG_Address());
        // Asked on each refresh, so a bar that has no menu yet can still get one later, while one
        // that has a menu keeps it.
        if (!myChildBar->hasMenu())
        {
            SI_MenuStrip *menu = createTitleMenu();
            afterTitleMenu();
            if (menu)
                myChildBar->setTitleMenu(menu, contents);
            // A view holding a dock with a node menu offers that menu.
            else if (auto *inner = dynamic_cast<DOCK_Dock *>(contents))
                if (inner->hasNodeMenu())
                    myChildBar->setNodeMenu(inner);
        }
        if (!UI_Container::hasChild(myChildBar))
        {
            // Index 0 puts the bar ahead of the contents, which makes it the first thing the
            // view's layout places.
            UI_Container::insertChild(0, myChildBar);
            myChildBar->setPosition(0, 0);
        }

        int buttons;
        if (isDocked())
        {
            int side = getSide();
            // The bar stands across the view's layout: on the top or bottom side the view is
            // horizontal and the bar upright, on the left or right the bar lies flat.
            myChildBar->setVertical(side == DOCK_SIDE_TOP || side == DOCK_SIDE_BOTTOM);
            buttons = hasCloseButton() ? DOCK_ChildBar::MOVER | DOCK_ChildBar::CLOSE
                                       : DOCK_ChildBar::MOVER;
            if (hasPinButton())
                buttons |= DOCK_ChildBar::PIN;
            if (hasRestoreButton())
            {
                buttons |= DOCK_ChildBar::RESTORE;
                // The view counts among its parent's children. A parent with this view and one
                // other has 2, and the restore button is marked as having nothing to restore; with
                // a third child the mark is left out.
                auto *parent = dynamic_cast<UI_Container *>(getParent());
                if (parent && parent->getNumChildren() <= 2)
                    buttons |= DOCK_ChildBar::NOTHING_TO_RESTORE;
            }
        }
        else
        {
            // A floating view has a close button whatever hasCloseButton() says, and lies under a
            // flat bar because its layout is vertical.
            myChildBar->setVertical(false);
            buttons = DOCK_ChildBar::MOVER | DOCK_ChildBar::CLOSE;
            if (isOpenable())
                buttons |= DOCK_ChildBar::SPLIT;
            if (hasPinButton())
                buttons |= DOCK_ChildBar::PIN;
        }
        myChildBar->setButtons(buttons);
    }
    // Comes last so that a bar made just above gets its text; setTitle() does nothing while there
    // is no bar.
    updateTitle();
}

void
DOCK_Child::updateTitle()
{
    UT_CharString name;
    if (UI_Feel *contents = getChild())
        contents->getName(name);
    // A contents feel without a name, or no contents, gives an empty title.
    setTitle(name.buffer() ? name.buffer() : "");
}

void
DOCK_Child::setPinned(bool pinned)
{
    // The value is compared as true or false, so a stored 2 already counts as pinned. This also
    // ends the round when the change announced below comes back through pinnedChanged().
    if ((myPinned.getInt() != 0) == pinned)
        return;
    myPinned.setInt(pinned ? 1 : 0);
    myPinned.changed(this, UI_VALUE_CHANGED);
    updateTitle();
}

void
DOCK_Child::pinnedChanged(UI_Event *event)
{
    if (event && event->getReason() == UI_VALUE_CHANGED)
        setPinned(myPinned.getInt() != 0);
}

// Gives the edges under a point in the view's own coordinates, with y growing downwards. With a
// left border of 4, x from 0 to 3 is the left edge. The two directions are tested apart, so a
// corner yields two edges joined; left wins over right and top over bottom where borders meet in a
// tiny view. Points outside the view match no edge.
int
DOCK_Child::findEdge(int x, int y)
{
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int width = getPlacedWidth(), height = getPlacedHeight();
    int edge = EDGE_NONE;
    if (x >= 0 && x <= left - 1)
        edge |= EDGE_LEFT;
    else if (x >= width - right - 1 && x <= width - 1 && x >= 0)
        edge |= EDGE_RIGHT;
    if (y >= 0 && y <= top - 1)
        edge |= EDGE_TOP;
    else if (y >= height - bottom - 1 && y <= height - 1 && y >= 0)
        edge |= EDGE_BOTTOM;
    return edge;
}

int
DOCK_Child::edgeCursor(int edge)
{
    // Values not listed give -1, the same cursor that leave() sets when the pointer goes away.
    switch (edge)
    {
    case 257: return 13;
    case 258: return 17;
    case 260: return 15;
    case 261: return 14;
    case 262: return 16;
    case 264: return 11;
    case 265: return 12;
    case 266: return 18;
    default: return -1;
    }
}

void
DOCK_Child::updateEdgeCursor(RE_Event &event)
{
    setCursor(edgeCursor(edgeAt(event)), getAddress());
}

void
DOCK_Child::enter(RE_Event &event)
{
    UI_Proxy::enter(event);
    // Only a floating view is resized at its own border, so a docked one shows no edge cursor.
    if (isResizable() && !isDocked())
        updateEdgeCursor(event);
}

void
DOCK_Child::mouseMove(RE_Event &event)
{
    UI_Proxy::mouseMove(event);
    if (isResizable() && !isDocked())
        updateEdgeCursor(event);
}

void
DOCK_Child::leave(RE_Event &event)
{
    UI_Proxy::leave(event);
    if (isResizable() && !isDocked())
        setCursor(-1, getAddress());
}

void
DOCK_Child::leftPress(RE_Event &event)
{
    if (!isResizable() || isDocked())
    {
        UI_Proxy::leftPress(event);
        return;
    }
    int edge = edgeAt(event);
    // In a resizable floating view a press inside the border ends here and does not reach
    // UI_Proxy.
    if (edge == EDGE_NONE)
        return;
    // The dock runs the resize, so the point is turned into the dock's coordinates when the view
    // lies below it. Otherwise it stays in the view's own.
    int x = event.getX(), y = event.getY();
    if (myDock && isDescendantOf(myDock))
        toAncestor(myDock, x, y);
    if (!myDock)
        return;
    DOCK_InternalActionXYEdge begin(getAddress(), DOCK_InternalAction::BEGIN_RESIZE,
                                    uint16_t(event.getState()), x, y, edge);
    getInterface().sendMessage(&begin, myDock->getAddress());
}

void
DOCK_Child::setCursor(int cursor, const MSG_Address &owner)
{
    // A view with a window of its own sets the cursor there and leaves the owner unused; without
    // one the request goes on to UI_Proxy.
    if (RE_Window *window = getOwnWindow())
    {
        window->setCursor(cursor);
        return;
    }
    // A view on its own (no parent, no window) has nowhere to show it.
    if (getParent())
        UI_Proxy::setCursor(cursor, owner);
}

void
DOCK_Child::layout()
{
    // While updates are locked the layout stays invalid, so the work is put off, not lost; whoever
    // unlocks has to ask for a layout afterwards, as open() does.
    if (myUpdateLock > 0 || isLayoutValid())
        return;
    NoForwarding off(*this);
    // Has to precede the base layout, because it can add or remove the bar and replace the layouts
    // that the base is about to use.
    updateChildBar();
    UI_Proxy::layout();
}

void
DOCK_Child::getNaturalSize(int &width, int &height)
{
    NoForwarding off(*this);
    // The bar takes room too, so it must be in place before the view is measured. Unlike layout(),
    // this goes ahead under an update lock.
    if (!isLayoutValid())
        updateChildBar();
    UI_Proxy::getNaturalSize(width, height);
}

void
DOCK_Child::open()
{
    lockUpdates();
    // A floating view that docks nowhere gets its windows back (docking
    // took them): its own, which a plain view does not make, then those of
    // its children (the title bar's among them).
    if (isDockable() && !isDocked() && !getOwnWindow())
    {
        NoForwarding off(*this);
        UI_Container::attachWindow();
    }
    // The value is brought to 1 and announced before the view opens. A view already open, or one
    // without a value, announces nothing.
    if (!isOpen() && getValue())
    {
        getValue()->setInt(1);
        getValue()->changed(this, UI_VALUE_CHANGED);
    }
    UI_Proxy::open();
    // The lock has to go first: layout() returns at once while it is held, and relayoutTop() would
    // pass this view by.
    unlockUpdates();
    relayoutTop();
}

void
DOCK_Child::close()
{
    if (isOpen() && getValue())
    {
        getValue()->setInt(0);
        getValue()->changed(this, UI_VALUE_CHANGED);
    }
    UI_Proxy::close();
}

void
DOCK_Child::valueChanged(int reason)
{
    UI_Value *value = getValue();
    int open = isOpen() ? 1 : 0;
    // A newly attached value takes on the view's state, not the other way round. An open view
    // given a value of 0 sets it to 1 and announces it; a value that already agrees is left alone.
    if (reason == UI_VALUE_NEW && value && value->getInt() != open)
    {
        value->setInt(open);
        value->changed(this, UI_VALUE_CHANGED);
    }
    UI_Proxy::valueChanged(reason);
}

bool
DOCK_Child::getPath(UT_CharString &out, bool full) const
{
    // With forwarding on and contents present, the path is the dock's path and the contents' name,
    // leaving the view itself out. A dock at "/a" with contents "b" gives "/a/b", or "/a" when
    // full is false. If both are empty the result is false and out is untouched.
    if (!isForwarding() || !getChild())
        return UI_Container::getPath(out, full);
    UT_CharString path;
    if (myDock)
        myDock->getPath(path, true);
    UT_CharString name;
    if (full && getChild()->getName(name) && !name.isEmpty())
    {
        path.append('/');
        path.append(name);
    }
    if (path.isEmpty())
        return false;
    out = path;
    return true;
}

void
DOCK_Child::setDockingArea(DOCK_DockingBase *area)
{
    bool wasDocked = isDocked();
    // Read before the area is replaced, so that mySide keeps the side the view is leaving; a view
    // that was floating gets DOCK_SIDE_NONE.
    mySide = myDockingArea ? myDockingArea->getSide() : DOCK_SIDE_NONE;
    myDockingArea = area;
    if (wasDocked == isDocked())
        return;
    // Reached only when the view changes between docked and floating, not on a move between areas.
    // The window goes in both directions; a view that now floats gets one again in open().
    deleteWindow();
    // A floating view is a direct child of its dock and must leave that list once an area has it.
    // The qualified call goes to the plain container removal, past an override in the dock.
    if (isDocked() && myDock && myDock->hasChild(this))
        myDock->UI_Container::removeChild(this);
}

bool
DOCK_Child::canDockOn(int side) const
{
    // Only the four plain sides can be refused; a corner or no side passes.
    if ((side == DOCK_SIDE_TOP || side == DOCK_SIDE_BOTTOM) && isNotTopBottom())
        return false;
    if ((side == DOCK_SIDE_LEFT || side == DOCK_SIDE_RIGHT) && isNotLeftRight())
        return false;
    return true;
}

void
DOCK_Child::setContentsWrap(int wrap, bool byCount)
{
    UI_Container *contents = getContents();
    UI_Layout *layout = contents ? contents->getLayout() : nullptr;
    if (!layout)
        return;
    layout->setWrap(wrap, byCount);
    // The layout object changed in place, so the contents and what lies above them have to be told
    // that their layout no longer holds.
    contents->setLayoutValidUp(false);
}

void
DOCK_Child::lockUpdates()
{
    // Locks are counted and each one is handed to the dock too, so calls must come in pairs, with
    // the same dock set at both ends.
    ++myUpdateLock;
    if (myDock)
        myDock->lockUpdates();
}

void
DOCK_Child::unlockUpdates()
{
    if (myUpdateLock > 0)
        --myUpdateLock;
    if (myDock)
        myDock->unlockUpdates();
}

void
DOCK_Child::setTitle(const char *text)
{
    if (myChildBar)
        myChildBar->setTitle(text);
}

void
DOCK_Child::setTitleMark(bool marked)
{
    if (myChildBar)
        myChildBar->setTitleMark(marked);
}

DOCK_Child *
DOCK_Child::findFromAddress(const MSG_Address &address)
{
    // The search starts at the feel itself, so the address of a view gives that view, and that of
    // something inside it the nearest view around it.
    for (UI_Feel *feel = UI_Feel::castFromAddress(address); feel; feel = feel->getParent())
        if (auto *view = dynamic_cast<DOCK_Child *>(feel))
            return view;
    return nullptr;
}

UI_Feel *
DOCK_Child::upwards() const
{
    // A view may have no parent, for instance after setDockingArea() took it out of the dock's
    // list. The dock then stands in, so that its requests still arrive.
    if (UI_Feel *parent = getParent())
        return parent;
    return myDock;
}

void
DOCK_Child::passUp(MSG_Message *msg)
{
    // With neither parent nor dock the message goes nowhere.
    if (UI_Feel *to = upwards())
        getInterface().sendMessage(msg, to->getAddress());
}

MSG_Message *
DOCK_Child::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Proxy::handleMessage(msg); });
}

MSG_Message *
DOCK_Child::onReplace(DOCK_ActionReplace *action)
{
    // The view fills in who is to be replaced on a copy; the request it got
    // stays as it came.
    std::unique_ptr<DOCK_ActionReplace> clone;
    auto nameSource = [&](const MSG_Address &address) {
        // The copy is made at the first change and used again for a second one, so a request that
        // needs no change goes up without being copied.
        if (!clone)
            clone.reset(action->clone());
        clone->setSource(address);
    };
    if (action->getSource().isNull())
        nameSource(getAddress());
    // The view to replace should have the same dock type as the new child. If a request for type 3
    // starts in a view of type 5 inside one of type 3, the outer view names itself here. A further
    // type 3 view above finds a source of its own type and leaves it, so the nearest match stays.
    if (myCreator && action->getChild().getDockType() == myCreator->getId().getDockType())
    {
        const DOCK_ActionReplace *current = clone ? clone.get() : action;
        DOCK_Child *from = findFromAddress(current->getSource());
        bool sameType = from && from->getCreator()
                        && from->getCreator()->getId().getDockType()
                               == myCreator->getId().getDockType();
        if (!sameType)
            nameSource(getAddress());
    }
    passUp(clone ? static_cast<MSG_Message *>(clone.get()) : action);
    return nullptr;
}

MSG_Message *
DOCK_Child::onDockAction(DOCK_Action *action)
{
    passUp(action);
    return nullptr;
}

MSG_Message *
DOCK_Child::onBeginDrag(DOCK_InternalAction *action)
{
    passUp(action);
    return nullptr;
}

MSG_Message *
DOCK_Child::onOtherInternalAction(DOCK_InternalAction *action)
{
    passUp(action);
    return nullptr;
}

MSG_Message *
DOCK_Child::onWindowMaximize(UI_WindowAction *action)
{
    // A view that can fill its dock names itself as the one to maximise.
    if (!isMaximizable())
        return onOtherWindowAction(action);
    // The new message carries the sender of the first one, so it still names who asked, and adds
    // this view as the target.
    UI_WindowActionTarget named(action->getSender(), UI_WindowAction::WINDOW_MAXIMIZE,
                                getAddress());
    passUp(&named);
    return nullptr;
}

MSG_Message *
DOCK_Child::onOtherWindowAction(UI_WindowAction *action)
{
    passUp(action);
    return nullptr;
}

int
DOCK_Child::edgeAt(const RE_Event &event)
{
    // Event positions are taken as relative to this view, which is what findEdge() expects.
    return findEdge(event.getX(), event.getY());
}
