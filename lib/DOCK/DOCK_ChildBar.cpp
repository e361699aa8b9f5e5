/*
 * Builds and lays out the title strip of a docked view. The owner sets button bits and a title;
 * makeButtons then creates what the bits ask for, and layout puts the buttons into the child list
 * and gives them their places. Both do nothing without a parent or while the layout is still
 * valid, so a change of bits shows only at a pass that finds the layout invalid. Button requests
 * arrive through handleMessage and go on to the parent, where a close request is first rewritten
 * to name the bar's target.
 */
#include "DOCK_ChildBar.h"

#include "CMD_Manager.h"
#include "DOCK_Child.h"
#include "DOCK_CursorButton.h"
#include "DOCK_InternalAction.h"
#include "DOCK_Looks.h"
#include "DOCK_MoverButton.h"
#include "DOCK_NodeMenuButton.h"
#include "DOCK_ViewMoverButton.h"
#include "DOCK_ViewMoverLook.h"
#include "DOCK_XYButton.h"
#include "LO_Text.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "SI_MenuButton.h"
#include "SI_MenuStrip.h"
#include "UI_WindowActionTarget.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cstring>

namespace {

// Null when there is no looks table. Callers hand the result to buttons as it is, but test it
// before giving it to the bar, which then keeps the look it has.
LO_Look *
dockLook(int kind)
{
    DOCK_Looks *looks = DOCK_Looks::get();
    return looks ? looks->getLook(kind) : nullptr;
}

CMD_Command *
windowCommand(const char *name)
{
    CMD_Manager *manager = CMD_Manager::get();
    return manager ? manager->findCommand("Window", name) : nullptr;
}

const int theDefaultButtonSize = 10;

} // namespace

// The two internal-action entries pass the request up unchanged, while the close entry replaces it
// with a new message.
const MSG_Handlers<DOCK_ChildBar> DOCK_ChildBar::theHandlers = {
    MSG_Handlers<DOCK_ChildBar>::on<&DOCK_ChildBar::onWindowClose>(
        UI_WindowAction::getTable(), UI_WindowAction::WINDOW_CLOSE),
    MSG_Handlers<DOCK_ChildBar>::on<&DOCK_ChildBar::onBeginSplit>(
        DOCK_InternalAction::getTable(), DOCK_InternalAction::BEGIN_SPLIT),
    // The other internal requests go up the same way.
    MSG_Handlers<DOCK_ChildBar>::endsHere<&DOCK_ChildBar::onOtherInternalAction>(
        DOCK_InternalAction::getTable()),
};

// The horizontal stretch has to be set here: myVertical starts out false, so a first
// setVertical(false) returns early and would not set it.
DOCK_ChildBar::DOCK_ChildBar(UI_Value *pinned) : SI_Container(true, 0, nullptr), myPinned(pinned)
{
    setStretchHorizontal(true);
}

DOCK_ChildBar::~DOCK_ChildBar()
{
    // A button whose bit was cleared, or that was never laid out, is not in the child list and so
    // is deleted here. Buttons still in the list are left to the container, since deleting them
    // here as well would free them twice. The pinned value belongs to someone else and is only
    // forgotten.
    UI_Feel *buttons[] = {myMover,    myRestoreButton, myCloseButton,
                          mySplitButton, myMenuButton, myPinButton};
    for (UI_Feel *button : buttons)
        if (button && !hasChild(button))
            delete button;
    myPinned = nullptr;
}

// Calls the UI_Container version by name, passing over whatever SI_Container would do.
void
DOCK_ChildBar::createWindow()
{
    UI_Container::createWindow();
}

DOCK_Child *
DOCK_ChildBar::getView() const
{
    return dynamic_cast<DOCK_Child *>(getParent());
}

void
DOCK_ChildBar::setVertical(bool vertical)
{
    if (vertical == myVertical)
        return;
    myVertical = vertical;
    setStretchVertical(vertical);
    setStretchHorizontal(!vertical);
    setLayoutValidUp(false);
}

void
DOCK_ChildBar::makeButtons()
{
    // Stops here while the layout is valid, so a caller such as setTitle may still find no mover
    // afterwards.
    if (!getParent() || isLayoutValid())
        return;
    DOCK_Child *view = getView();
    if ((myButtons & MOVER) && !myMover)
    {
        // The kind of mover is chosen once, when it is made. A bar without a view, or whose view
        // has no creator, gets the plain mover.
        bool editor = view && view->getCreator()
                      && view->getCreatorId().getKind() == DOCK_ChildId::KIND_VIEW;
        if (editor)
        {
            myMover = new DOCK_ViewMoverButton(view, dockLook(DOCK_Looks::VIEW_MOVER), -1);
            myMover->setHelpTag("dock.move.replace");
            if (LO_Look *look = dockLook(DOCK_Looks::VIEW_MOVER_BAR))
                setLook(look);
        }
        else
        {
            myMover = new DOCK_MoverButton(view, dockLook(DOCK_Looks::MOVER), -1);
            myMover->setHelpTag("dock.move");
            if (LO_Look *look = SI_Looks::lookOf(1))
                setLook(look);
        }
        myMover->setStretchVertical(true);
    }
    if ((myButtons & CLOSE) && !myCloseButton)
    {
        myCloseButton = new DOCK_CursorButton(0, dockLook(DOCK_Looks::CLOSE), 22, false);
        myCloseButton->setCommand(windowCommand("Close Window"));
        myCloseButton->setHelpTag("dock.delete");
    }
    // Unlike the other buttons, this one is visited even when it exists, because its enabled state
    // must follow NOTHING_TO_RESTORE on each pass.
    if (myButtons & RESTORE)
    {
        if (!myRestoreButton)
        {
            myRestoreButton = new DOCK_CursorButton(0, SI_Looks::lookOf(46), -1, false);
            myRestoreButton->setCommand(windowCommand("Restore Window"));
        }
        myRestoreButton->setEnabled(!(myButtons & NOTHING_TO_RESTORE));
    }
    if ((myButtons & PIN) && !myPinButton)
    {
        // The pinned value is the toggle's value, not its width group: as a
        // width group the button's width would be written into it and pin
        // the view.
        myPinButton = new SI_IconButton("Dock Pin Status", nullptr, 2, 49, 0, 0, 0, 0);
        // Sharing the value object makes the button and the view show one pinned state. Without
        // one the button keeps its own value.
        if (myPinned)
            myPinButton->setValue(myPinned);
    }
    if ((myButtons & SPLIT) && !mySplitButton)
    {
        mySplitButton = new DOCK_XYButton(DOCK_InternalAction::BEGIN_SPLIT,
                                          dockLook(DOCK_Looks::SPLIT), 3);
        mySplitButton->setHelpTag("dock.split");
    }
}

// Works only when the mover's look is a text look; otherwise the title is dropped and not
// remembered, so it must be set again once there is such a mover.
void
DOCK_ChildBar::setTitle(const char *text)
{
    makeButtons();
    auto *look = myMover ? dynamic_cast<LO_Text *>(myMover->getLook()) : nullptr;
    if (!look)
        return;
    const char *old = look->getText();
    // An unchanged title costs no new layout. A null on either side counts as a change.
    if (old && text && std::strcmp(old, text) == 0)
        return;
    look->setText(text);
    // The text height feeds the natural size, so the layout is made invalid first; layout would
    // return at once otherwise.
    setLayoutValidUp(false);
    layout();
    myMover->refresh(UI_REFRESH_POSTED);
}

void
DOCK_ChildBar::setTitleMark(bool marked)
{
    makeButtons();
    // The mark lives in the look of the view mover, so the call has no effect on a bar with
    // another mover. It changes no sizes, hence a refresh without a layout.
    auto *look = myMover ? dynamic_cast<DOCK_ViewMoverLook *>(myMover->getLook()) : nullptr;
    if (!look || look->isMarked() == marked)
        return;
    look->setMarked(marked);
    myMover->refresh(UI_REFRESH_POSTED);
}

void
DOCK_ChildBar::setTitleMenu(SI_MenuStrip *menu, UI_Feel *target)
{
    // The old button must leave the child list before it is deleted, or the list would keep a
    // dangling pointer. A null menu ends the call after this removal.
    if (myMenuButton)
    {
        if (hasChild(myMenuButton))
            removeChild(myMenuButton);
        delete myMenuButton;
        myMenuButton = nullptr;
    }
    if (!menu)
        return;
    // The new button is not a child yet; layout adds it. It has no bit of its own: it is shown for
    // as long as it exists.
    myMenuButton = new SI_MenuButton(nullptr, "Title/Menu", menu, 1, false);
    myMenuButton->setMenuTarget(target);
}

void
DOCK_ChildBar::setNodeMenu(DOCK_Dock *dock)
{
    // The menu and the node menu share one pointer, so the previous button is removed first. A
    // null dock just leaves the place empty.
    setTitleMenu(nullptr, nullptr);
    if (dock)
        myMenuButton = new DOCK_NodeMenuButton(dock);
}

int
DOCK_ChildBar::getButtonSize()
{
    DOCK_Child *view = getView();
    // For these views the squares fill the bar's height inside its borders: a height of 24 with
    // borders of 2 and 2 gives 20. This reads the requested height, which must therefore be set
    // beforehand.
    if (myMover && view && view->getCreatorId().getKind() == DOCK_ChildId::KIND_VIEW)
    {
        int left, bottom, right, top;
        getLookBorders(left, bottom, right, top);
        return getRequestedHeight() - bottom - right;
    }
    return theDefaultButtonSize;
}

void
DOCK_ChildBar::getNaturalSize(int &width, int &height)
{
    int s = theDefaultButtonSize;
    if (myMover)
        if (auto *text = dynamic_cast<LO_Text *>(myMover->getLook()))
        {
            int tw = 0, th = 0;
            text->measureText(tw, th, text->getText());
            // The text height replaces the default even when it is smaller; the buttons below can
            // only raise it.
            s = th;
        }
    // Each existing button counts towards the thickness, even one whose bit is clear, whereas n
    // below counts only the buttons shown.
    UI_Feel *items[] = {myMover, myPinButton, myRestoreButton, myCloseButton, mySplitButton,
                        myMenuButton};
    for (UI_Feel *item : items)
        if (item)
        {
            int w = 0, h = 0;
            item->getNaturalSize(w, h);
            s = std::max(s, h);
        }
    int n = ((myButtons & MOVER) && myMover) + ((myButtons & PIN) && myPinButton)
            + ((myButtons & RESTORE) && myRestoreButton) + ((myButtons & CLOSE) && myCloseButton)
            + ((myButtons & SPLIT) && mySplitButton) + (myMenuButton != nullptr);
    // The mover is counted as one square here and gets its real length in layout. With mover,
    // close and split shown and a thickness of 14, a horizontal bar asks for 42 by 14 plus
    // borders.
    width = myVertical ? s : n * s;
    height = myVertical ? n * s : s;
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    width += left + top;
    height += bottom + right;
}

void
DOCK_ChildBar::placeButton(UI_Feel *button, bool present, int x, int y, int b)
{
    if (!button)
        return;
    // A hidden button is kept for later use, not deleted, so setting its bit again brings the same
    // object back.
    if (!present)
    {
        if (hasChild(button))
            removeChild(button);
        return;
    }
    if (!hasChild(button))
        addChild(button);
    button->setGeometry(x, y, b, b);
}

void
DOCK_ChildBar::layout()
{
    if (!getParent() || isLayoutValid())
        return;
    makeButtons();
    bool previous = beginLayout();
    // A bar without a size takes its natural one first, since the button size and the mover's
    // length are worked out from the requested size.
    if (getRequestedWidth() <= 0 || getRequestedHeight() <= 0)
        setNaturalSize();
    int left, bottom, right, top;
    getLookBorders(left, bottom, right, top);
    int b = getButtonSize();
    int x = left, y = right;
    bool hasMover = (myButtons & MOVER) && myMover;
    bool menu = myMenuButton != nullptr;
    bool pin = (myButtons & PIN) != 0, restore = (myButtons & RESTORE) != 0;
    bool close = (myButtons & CLOSE) != 0, split = (myButtons & SPLIT) != 0;
    // Counts by the same conditions under which step advances, so the mover gets exactly the space
    // the others leave.
    int others = (pin && myPinButton) + (restore && myRestoreButton) + (close && myCloseButton)
                 + (split && mySplitButton) + menu;
    if (myVertical)
    {
        int length = getRequestedHeight() - bottom - top - b * others;
        auto step = [&](UI_Feel *button, bool present) {
            placeButton(button, present, x, y, b);
            if (button && present)
                y += b;
        };
        step(myCloseButton, close);
        step(myMenuButton, menu);
        step(myRestoreButton, restore);
        if (myMover)
        {
            // Adds the mover to the bar or takes it out; the square size set here is replaced by
            // the full length just below.
            placeButton(myMover, hasMover, x, y, b);
            if (hasMover)
            {
                myMover->setStretchVertical(true);
                myMover->setGeometry(x, y, b, std::max(length, 0));
                y += std::max(length, 0);
            }
        }
        step(myPinButton, pin);
        step(mySplitButton, split);
    }
    else
    {
        // With no borders, a width of 200, squares of 10 and split and close shown, the mover gets
        // 180: split at 0, mover at 10, close at 190. When the squares need more than the width,
        // the mover shrinks to 0 and the last buttons run past the end.
        int length = getRequestedWidth() - left - top - b * others;
        auto step = [&](UI_Feel *button, bool present) {
            placeButton(button, present, x, y, b);
            if (button && present)
                x += b;
        };
        step(mySplitButton, split);
        step(myMenuButton, menu);
        step(myPinButton, pin);
        // Without a mover nothing fills the middle, and the restore and close buttons follow
        // directly after the others.
        if (myMover)
        {
            placeButton(myMover, hasMover, x, y, b);
            if (hasMover)
            {
                myMover->setStretchHorizontal(true);
                myMover->setGeometry(x, y, std::max(length, 0), b);
                x += std::max(length, 0);
            }
        }
        step(myRestoreButton, restore);
        step(myCloseButton, close);
    }
    endLayout(previous);
}

// The table is tried first; SI_Container's handling is the fallback.
MSG_Message *
DOCK_ChildBar::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

MSG_Message *
DOCK_ChildBar::onWindowClose(UI_WindowAction *action)
{
    // The close button's command names no window: the bar's target is the
    // one to close, and the request goes up through the view.
    if (UI_Feel *parent = getParent())
        getInterface().postMessage(
            new UI_WindowActionTarget(action->getSender(), UI_WindowAction::WINDOW_CLOSE,
                                      myTarget),
            parent->getAddress());
    return nullptr;
}

MSG_Message *
DOCK_ChildBar::onBeginSplit(DOCK_InternalAction *action)
{
    // The split button's request goes on up through the view to the dock.
    passUp(action);
    return nullptr;
}

MSG_Message *
DOCK_ChildBar::onOtherInternalAction(DOCK_InternalAction *action)
{
    passUp(action);
    return nullptr;
}

// A bar without a parent drops the request.
void
DOCK_ChildBar::passUp(MSG_Message *msg)
{
    if (UI_Feel *parent = getParent())
        getInterface().sendMessage(msg, parent->getAddress());
}
