/*
 * Runs a view that sits in a dock corner: its shutter state, its two buttons, its layout and its
 * layout entry. toggleShutter() switches the state and the requested size, marks the layout stale
 * and starts a relayout; layout() then has updateChildBar() bring the buttons and looks up to date
 * before it places them. The own size is recorded apart from the requested one, and only while the
 * view is open. Code that handles the view's own children first turns proxy forwarding off through
 * a scoped guard.
 */
#include "DOCK_CornerChild.h"

#include "CMD_Manager.h"
#include "DOCK_Action.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_CornerButton.h"
#include "DOCK_CursorButton.h"
#include "DOCK_Dock.h"
#include "DOCK_LayoutWriter.h"
#include "DOCK_Looks.h"
#include "RE_DblBfrWindow.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionTarget.h"
#include "UT_CharString.h"

#include <cstdio>

namespace {

// The container operations act on the view itself while it lives.
class OwnChildren
{
public:
    explicit OwnChildren(UI_Proxy &proxy) : myProxy(proxy), myWas(proxy.isForwarding())
    {
        proxy.setForwarding(false);
    }
    // The earlier state is put back, not simply true, so guards can nest: the one in
    // updateChildBar() ends inside layout(), which still needs forwarding off.
    ~OwnChildren() { myProxy.setForwarding(myWas); }
    OwnChildren(const OwnChildren &) = delete;
    OwnChildren &operator=(const OwnChildren &) = delete;

private:
    UI_Proxy &myProxy;
    bool myWas;
};

LO_Look *
dockLook(int kind)
{
    // Without the looks object the result is null, which updateLook() skips.
    DOCK_Looks *looks = DOCK_Looks::get();
    return looks ? looks->getLook(kind) : nullptr;
}

// The corner arrow (open, shut) and the cursor while open of each corner.
struct CornerLook
{
    int side;
    int openArrow, shutArrow;
    int cursor;
};

// The arrow numbers are offsets from DOCK_Looks::CORNER_ARROW: a top-left view uses offset 0 while
// open and 3 while shut. A side without a row here counts as no corner, and cornerLook() answers
// null for it.
const CornerLook theCorners[] = {
    {DOCK_SIDE_TOPLEFT, 0, 3, 16},     // "EdgeBottomRight"
    {DOCK_SIDE_BOTTOMLEFT, 2, 1, 18},  // "EdgeTopRight"
    {DOCK_SIDE_TOPRIGHT, 1, 2, 14},    // "EdgeBottomLeft"
    {DOCK_SIDE_BOTTOMRIGHT, 3, 0, 12}, // "EdgeTopLeft"
};

const CornerLook *
cornerLook(int side)
{
    for (const CornerLook &c : theCorners)
        if (c.side == side)
            return &c;
    return nullptr;
}

} // namespace

const MSG_Handlers<DOCK_CornerChild> DOCK_CornerChild::theHandlers = {
    MSG_Handlers<DOCK_CornerChild>::on<&DOCK_CornerChild::onShutter>(DOCK_Action::getTable(),
                                                                     DOCK_Action::CHILD_SHUTTER),
    MSG_Handlers<DOCK_CornerChild>::on<&DOCK_CornerChild::onClose>(UI_WindowAction::getTable(),
                                                                   UI_WindowAction::WINDOW_CLOSE),
};

DOCK_CornerChild::DOCK_CornerChild(DOCK_ChildCreator *creator, const char *name,
                                   DOCK_Dock *dock, UI_Feel *contents)
    : DOCK_Child(creator, name, dock, contents), myShutter(new UI_Value(1)),
      myCorner(creator ? creator->getSide() : DOCK_SIDE_TOPLEFT)
{
    // The creator may name a side that is no corner. Falling back here, with the same test in
    // setCorner(), keeps myCorner one of the four in the table.
    if (!cornerLook(myCorner))
        myCorner = DOCK_SIDE_TOPLEFT;
    // The shutter value already exists and says open, so this also records 100 by 100 as the own
    // size.
    setSize(100, 100);
}

DOCK_CornerChild::~DOCK_CornerChild()
{
    delete myShutter;
    myShutter = nullptr;
}

MSG_Message *
DOCK_CornerChild::handleMessage(MSG_Message *msg)
{
    // Messages without a handler in the table go on to the base class.
    return theHandlers.handle(*this, msg, [&] { return DOCK_Child::handleMessage(msg); });
}

void
DOCK_CornerChild::onShutter(const DOCK_Action &)
{
    toggleShutter();
}

void
DOCK_CornerChild::onClose(const UI_WindowAction &)
{
    // The dock closes the view once this message is handled.
    if (getParent() && getDock())
        getInterface().postMessage(
            new UI_WindowActionTarget(getAddress(), UI_WindowAction::WINDOW_CLOSE, getAddress()),
            getDock()->getAddress());
}

void
DOCK_CornerChild::setCorner(int side)
{
    // An unknown side or the present corner changes nothing and leaves the layout valid.
    if (cornerLook(side) && side != myCorner)
    {
        myCorner = side;
        setLayoutValid(false);
    }
}

bool
DOCK_CornerChild::isShut() const
{
    // The value is 0 for shut and 1 for open; without a value object the view counts as open.
    return myShutter && myShutter->getInt() == 0;
}

void
DOCK_CornerChild::updateLook()
{
    if (LO_Look *look = dockLook(DOCK_Looks::CORNER))
        setLook(look);
}

void
DOCK_CornerChild::updateChildBar()
{
    // This may run any number of times: children are added only when absent, while looks and
    // cursor are set anew because the corner or the shutter state may have changed.
    OwnChildren own(*this);
    updateLook();
    if (UI_Feel *contents = getChild())
        if (!UI_Container::hasChild(contents))
            UI_Container::addChild(contents);
    if (!myCornerButton)
    {
        myCornerButton = new DOCK_CornerButton(this);
        UI_Container::addChild(myCornerButton);
    }
    const CornerLook *c = cornerLook(myCorner);
    const bool open = !isShut();
    if (c)
    {
        myCornerButton->setLook(dockLook(DOCK_Looks::CORNER_ARROW
                                         + (open ? c->openArrow : c->shutArrow)));
        myCornerButton->setCursor(open ? c->cursor : -1);
    }
    // The close button exists only while the view is open. toggleShutter() deletes it on shutting,
    // and the first layout after opening makes a new one.
    if (!myCloseButton && open)
    {
        myCloseButton = new DOCK_CursorButton(0, dockLook(DOCK_Looks::CORNER_CLOSE), 22, true);
        if (CMD_Manager *commands = CMD_Manager::get())
            myCloseButton->setCommand(commands->findCommand("Window", "Close Window"));
        myCloseButton->setHelpTag("dock.delete");
        UI_Container::addChild(myCloseButton);
    }
}

void
DOCK_CornerChild::layout()
{
    if (isUpdateLocked() || isLayoutValid())
        return;
    OwnChildren own(*this);
    const bool previous = beginLayout();
    // This has to come before the measuring below: it sets the look whose borders are read and
    // makes the buttons that are placed.
    updateChildBar();
    const int w = getRequestedWidth(), h = getRequestedHeight();
    int left = 0, bottom = 0, right = 0, top = 0;
    getLookBorders(left, bottom, right, top);
    if (UI_Feel *contents = getChild())
        if (UI_Container::hasChild(contents))
        {
            // The contents get what the borders leave: a width of 100 with borders of 4 on the
            // left and right gives 92.
            contents->setGeometry(left, top, w - left - right, h - top - bottom);
            contents->layout();
        }
    // The corner button at the inner corner, the close button beside it
    // along the dock's edge.
    auto place = [&](UI_Feel *button, bool inner) {
        if (!button || !UI_Container::hasChild(button))
            return;
        int c = button->getRequestedWidth(), d = button->getRequestedHeight();
        // A button without a requested size takes its natural one. That is why toggleShutter()
        // sets the corner button to 0 by 0 on opening and to the full square on shutting.
        if (c <= 0 || d <= 0)
            button->getNaturalSize(c, d);
        // For a left-hand view the inner button goes right and the other left; for a right-hand
        // view both swap. In a top-left view 100 wide, a corner button 16 wide lies at x 84 and
        // the close button at x 0, both at the bottom.
        const bool atRight = (myCorner == DOCK_SIDE_TOPLEFT || myCorner == DOCK_SIDE_BOTTOMLEFT)
                             == inner;
        const bool atBottom = (myCorner == DOCK_SIDE_TOPLEFT || myCorner == DOCK_SIDE_TOPRIGHT);
        button->setGeometry(atRight ? w - c : 0, atBottom ? h - d : 0, c, d);
        button->layout();
    };
    place(myCornerButton, true);
    place(myCloseButton, false);
    endLayout(previous);
}

void
DOCK_CornerChild::setSize(int width, int height)
{
    // A size set while the view is shut is passed on but not recorded, so the open size survives.
    if (!isShut())
    {
        myOwnWidth = width;
        myOwnHeight = height;
    }
    DOCK_Child::setSize(width, height);
}

bool
DOCK_CornerChild::setGeometry(int x, int y, int width, int height)
{
    if (!isShut())
    {
        myOwnWidth = width;
        myOwnHeight = height;
    }
    return DOCK_Child::setGeometry(x, y, width, height);
}

void
DOCK_CornerChild::getCornerSize(int &width, int &height) const
{
    if (isShut())
        width = height = theShutSize;
    else
        getOwnSize(width, height);
}

void
DOCK_CornerChild::placeInCorner(int x, int y, int width, int height)
{
    // The base class is called directly to pass by the recording in setGeometry(). A view of own
    // size 400 by 300 shown at 250 by 300 still has 400 as its own width.
    DOCK_Child::setGeometry(x, y, width, height);
}

void
DOCK_CornerChild::createWindow()
{
    // An existing window is kept, and without a parent window none is made.
    if (getOwnWindow())
        return;
    RE_Window *parentWindow = getParent() ? getParent()->getWindow() : nullptr;
    if (parentWindow)
        setWindow(new RE_DblBfrWindow(getAddress(), parentWindow));
}

void
DOCK_CornerChild::toggleShutter()
{
    if (!myShutter)
        return;
    OwnChildren own(*this);
    if (!isShut())
    {
        if (myCornerButton)
            myCornerButton->setSize(theShutSize, theShutSize);
        if (myCloseButton)
        {
            // The button leaves the container before it is deleted, and the pointer is cleared so
            // that updateChildBar() sees it is gone.
            UI_Container::removeChild(myCloseButton);
            delete myCloseButton;
            myCloseButton = nullptr;
        }
        // Shut first, so that the square does not become the own size.
        myShutter->setInt(0);
        DOCK_Child::setSize(theShutSize, theShutSize);
    }
    else
    {
        if (myCornerButton)
            myCornerButton->setSize(0, 0);
        myShutter->setInt(1);
        // The own size was left alone while shut, so a view of 400 by 300 goes to 16 by 16 and
        // back to 400 by 300.
        DOCK_Child::setSize(myOwnWidth, myOwnHeight);
    }
    // layout() returns at once while the layout counts as valid, so it is marked stale before the
    // relayout starts.
    setLayoutValid(false);
    relayoutTop();
}

bool
DOCK_CornerChild::writeLayout(int indent, UT_CharString &out)
{
    const char *sideName = nullptr;
    // The side is checked before anything is written, so a side without a name leaves the output
    // untouched.
    if (!UI_WindowAction::sideName(getSide(), sideName) || !sideName)
        return false;
    if (!DOCK_LayoutWriter::head(out, indent, this))
        return false;
    // The own size, not the one a small dock shows it at.
    char numbers[96];
    // A shut view of own size 400 by 300 is written with 400, 300 and "shutter", not with the 16
    // by 16 it is shown at.
    std::snprintf(numbers, sizeof numbers, "( %s, %d, %d, %s )", sideName, myOwnWidth,
                  myOwnHeight, isShut() ? "shutter" : "open");
    out.append(numbers);
    return DOCK_LayoutWriter::endEntry(out, indent, this, 0);
}
