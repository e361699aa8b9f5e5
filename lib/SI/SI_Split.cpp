/*
 * Lets the user drag a bar between two neighbouring children of a container to share out their
 * lengths anew. Press, drag and release each feed dragStep(), which moves an outline drawn on the
 * screen and resizes the neighbours only at the release. myDrawState tells the drawing methods
 * what a redraw is for: 0 is the ordinary bar, 1 the outline and 2 its removal. endDraw() sets it
 * back to 0, so dragStep() sets it anew before each redraw.
 */
#include "SI_Split.h"

#include "LO_PickBox.h"
#include "RE_Event.h"
#include "RE_Rect.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "SI_Looks.h"
#include "UI_Container.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutPercentVertical.h"

#include <algorithm>

namespace {

LO_Look *
barLook()
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(SI_Looks::PANEL) : nullptr;
}

// The cursors of the bars.
const int theUpDownCursor = 1;
const int theLeftRightCursor = 2;

} // namespace

SI_Split::SI_Split(bool vertical, int thickness)
    : UI_Feel(barLook(), vertical ? thickness : 0, vertical ? 0 : thickness),
      myThickness(thickness), myVertical(vertical)
{
    setStretchVertical(vertical);
    setStretchHorizontal(!vertical);
}

SI_Split::~SI_Split()
{
    delete myDragLook;
}

// The length along the bar is a nominal 1, because the bar stretches in that direction.
void
SI_Split::getNaturalSize(int &width, int &height)
{
    width = myVertical ? myThickness : 1;
    height = myVertical ? 1 : myThickness;
}

int
SI_Split::along(const RE_Event &event) const
{
    return myVertical ? event.getX() : event.getY();
}

int
SI_Split::lengthOf(const UI_Feel &feel) const
{
    return myVertical ? feel.getRequestedWidth() : feel.getRequestedHeight();
}

// Neighbours are taken by order in the child list, not by position. Either is null at an end of
// the list, and both are when the bar is not in it.
void
SI_Split::getNeighbours(const SI_Split *split, const UI_Container &container,
                        UI_Feel *&before, UI_Feel *&after)
{
    before = after = nullptr;
    const std::vector<UI_Feel *> &children = container.getChildren();
    auto it = std::find(children.begin(), children.end(), split);
    if (!split || it == children.end())
        return;
    if (it != children.begin())
        before = *(it - 1);
    if (it + 1 != children.end())
        after = *(it + 1);
}

// ---------------------------------------------------------------------------
// The drag

void
SI_Split::leftPress(RE_Event &event)
{
    UI_Feel::leftPress(event);
    setPressed(true);
    myPressPos = along(event);
    myDelta = 0;
    dragStep(BEGIN);
    setGrab(true);
}

void
SI_Split::leftDrag(RE_Event &event)
{
    // Measured from the press and not from the last event. The neighbours keep their sizes until
    // the release, so each step can start from the same lengths.
    myDelta = along(event) - myPressPos;
    dragStep(MOVE);
}

void
SI_Split::leftRelease(RE_Event &event)
{
    UI_Feel::leftRelease(event);
    setPressed(false);
    myDelta = along(event) - myPressPos;
    dragStep(FINISH);
}

void
SI_Split::dragStep(Step step)
{
    auto *container = dynamic_cast<UI_Container *>(getParent());
    if (!container)
        return;
    UI_Feel *before, *after;
    getNeighbours(this, *container, before, after);
    if (!before || !after)
        return;
    // The neighbours' new sizes must not each ask for a layout.
    const bool wasInLayout = container->isInLayout();
    // Set for the last step alone, so the early return of the other steps leaves no flag behind.
    if (step == FINISH)
        container->setInLayout(true);

    // Neither neighbour goes below its natural length, or below its current
    // one when that is already smaller.
    auto minimumOf = [&](UI_Feel &feel) {
        int w = 0, h = 0;
        feel.getNaturalSize(w, h);
        int minimum = myVertical ? w : h;
        const int length = lengthOf(feel);
        // With a natural length of 50, a neighbour now 30 long may stay at 30; one with no length
        // yet still has the minimum 50.
        if (length > 0 && length < minimum)
            minimum = length;
        return minimum;
    };
    const int beforeLength = lengthOf(*before), afterLength = lengthOf(*after);
    const int beforeMin = minimumOf(*before), afterMin = minimumOf(*after);
    int newBefore, newAfter;
    if (myDelta < 0)
    {
        newBefore = beforeLength + myDelta;
        if (newBefore < beforeMin)
        {
            // The delta is cut as well, so that the outline stops at the limit and the total stays
            // the same. With lengths 100 and 200, a minimum of 80 and a delta of -30, the delta
            // becomes -20 and the lengths 80 and 220.
            myDelta = beforeMin - beforeLength;
            newBefore = beforeMin;
        }
        newAfter = afterLength - myDelta;
    }
    else
    {
        newAfter = afterLength - myDelta;
        if (newAfter < afterMin)
        {
            myDelta = afterLength - afterMin;
            newAfter = afterMin;
        }
        newBefore = beforeLength + myDelta;
    }

    if (step != FINISH)
    {
        myDrawState = 1;
        redraw(false, false);
        return;
    }
    // The outline is removed before anything moves, even when the bar ends where it began.
    myDrawState = 2;
    redraw(false, false);
    const bool moved = myDelta != 0;
    if (moved)
    {
        if (myVertical)
        {
            before->setSize(newBefore, before->getRequestedHeight());
            after->setSize(newAfter, after->getRequestedHeight());
            setPosition(before->getRequestedX() + newBefore, getRequestedY());
            // Reads the position the bar was given one line earlier, so the order of the two calls
            // matters.
            after->setPosition(getRequestedX() + myThickness, after->getRequestedY());
        }
        else
        {
            before->setSize(before->getRequestedWidth(), newBefore);
            after->setSize(after->getRequestedWidth(), newAfter);
            setPosition(getRequestedX(), before->getRequestedY() + newBefore);
            after->setPosition(after->getRequestedX(), getRequestedY() + myThickness);
        }
        splitMoved(*container);
    }
    // Put back to what it was, not cleared, since the container may have been in a layout already.
    // The relayout below runs after this.
    container->setInLayout(wasInLayout);
    if (moved)
    {
        container->setLayoutValidUp(false);
        setLayoutValid(false);
        relayoutTop();
    }
}

// A percentage layout takes its shares from the new lengths here, before the relayout, so that it
// does not work from the old proportions. Other layouts need nothing.
void
SI_Split::splitMoved(UI_Container &container)
{
    UI_Layout *layout = container.getLayout();
    if (myVertical)
    {
        if (auto *shares = dynamic_cast<UI_LayoutPercentHorizontal *>(layout))
            shares->updateShares(container);
    }
    else if (auto *shares = dynamic_cast<UI_LayoutPercentVertical *>(layout))
        shares->updateShares(container);
}

// ---------------------------------------------------------------------------
// Drawing, the window and the cursor

void
SI_Split::beginDraw(RE_Render &r, const RE_Rect &area)
{
    if (myDrawState == 0)
    {
        UI_Feel::beginDraw(r, area);
        myScreenPass = false;
        return;
    }
    RE_Window *window = getWindow();
    // The outline is drawn in a screen pass, which can be refused; myScreenPass keeps the answer
    // for redraw() and endDraw().
    myScreenPass = r.beginScreen(window ? window->getXScreen() : -1);
}

void
SI_Split::endDraw(RE_Render &r)
{
    // Ends an ordinary drawing or a screen pass that did begin. A refused pass has nothing to end.
    if (myDrawState == 0 || myScreenPass)
        r.end();
    myScreenPass = false;
    myDrawState = 0;
}

void
SI_Split::redraw(bool, bool fromParent)
{
    // A bar without a window of its own is drawn with its parent.
    if (myDrawState == 0 && fromParent && !getOwnWindow())
        return;
    RE_Render *r = RE_Render::get();
    if (!isOpen() || !r)
    {
        // endDraw() is not reached on this path, so the state is reset here; otherwise the next
        // ordinary redraw would be taken for an outline.
        myDrawState = 0;
        return;
    }
    place(true);
    RE_Rect whole;
    if (RE_Window *window = getOwnWindow())
    {
        // In its own window the bar starts at 0, 0; otherwise its area is its placed position in
        // the window it shares.
        whole = RE_Rect{ 0, 0, getPlacedWidth(), getPlacedHeight() };
        window->clearDamage();
    }
    else
        whole = RE_Rect{ getPlacedX(), getPlacedY(), getPlacedWidth(), getPlacedHeight() };
    const bool onScreen = myDrawState != 0;
    beginDraw(*r, whole);
    if (!onScreen || myScreenPass)
        draw(*r);
    endDraw(*r);
}

void
SI_Split::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    if (myDrawState == 0)
    {
        UI_Feel::draw(r);
        return;
    }
    if (myDrawState == 2)
    {
        // No outline look exists before the first outline is drawn, and then there is nothing to
        // erase.
        if (myDragLook)
            myDragLook->erasePick(&r);
        return;
    }
    if (!myDragLook)
    {
        LO_Look *look = SI_Looks::get() ? SI_Looks::get()->getLook(SI_Looks::PICK_BOX) : nullptr;
        myDragLook = dynamic_cast<LO_PickBase *>(look);
        if (!myDragLook)
        {
            delete look;
            myDragLook = new LO_PickBox(nullptr, LO_Look::KIND_FILL | LO_Look::KIND_BEVEL
                                                     | LO_Look::KIND_STATE_COLORS);
        }
    }
    // The outline shows while the bar is held.
    myDragLook->setState(isEnabled(), isLocated(), isPressed(), isPressed(), isLocateSensitive(),
                         isPressSensitive());
    int x = 0, y = 0;
    // The bar itself has not moved during the drag, so its window position plus the limited delta
    // is where the outline belongs.
    toWindow(x, y);
    if (myVertical)
        x += myDelta;
    else
        y += myDelta;
    myDragLook->draw(&r, x, y, getPlacedWidth(), getPlacedHeight(), nullptr);
}

// Makes the window once, and only inside an existing one, so that the resize cursor belongs to the
// bar's own area.
void
SI_Split::createWindow()
{
    RE_Window *parentWindow = getWindow();
    if (getOwnWindow() || !parentWindow)
        return;
    setWindow(new RE_Window(getAddress(), parentWindow));
    getOwnWindow()->setCursor(myVertical ? theLeftRightCursor : theUpDownCursor);
}

void
SI_Split::open()
{
    UI_Feel::open();
    if (RE_Window *window = getOwnWindow())
        window->setCursor(myVertical ? theLeftRightCursor : theUpDownCursor);
}
