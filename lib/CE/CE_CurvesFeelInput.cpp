// The pointer on the curve canvas where no curve is hit: the rubber band
// on the left button, panning and Ctrl zooming on the middle button, and
// the canvas menu on the right.

#include "CE_CurvesFeel.h"

#include "CE_AbsCurve.h"
#include "CE_CurvesFeelView.h"
#include "CE_State.h"
#include "CMD_Manager.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "UI_MenuPopper.h"
#include "UT_Color.h"

#include <algorithm>

// The left and middle presses store their starting state in members and take the grab, the
// matching drag reads that state, and the release gives the grab up. Those drags and releases
// return at once unless holdsGrab() finds this canvas to be the grabbing feel, so one that follows
// no press changes nothing. The left button works in canvas pixels, which getBand() orders for
// both the selection and drawBand(). The middle button changes the viewport held by the state, and
// the right button builds its menu and popper on first use.
bool
CE_CurvesFeel::holdsGrab() const
{
    return getGrabFeel() == this;
}

void
CE_CurvesFeel::leftPress(RE_Event &event)
{
    deselectAllKeys();
    // Both corners start at the press point, and myBandShown is set only by the first drag, so a
    // plain click draws no band.
    myBandStartX = myBandEndX = event.getX();
    myBandStartY = myBandEndY = event.getY();
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurvesFeel::leftDrag(RE_Event &event)
{
    if (!holdsGrab())
        return;
    myBandShown = true;
    myBandEndX = event.getX();
    myBandEndY = event.getY();
    int left, top, right, bottom;
    getBand(left, top, right, bottom);
    // The larger y goes in second and the smaller one last: a drag from (50, 80) to (20, 30) calls
    // selectInBox(20, 80, 50, 30).
    for (auto &entry : myCurves)
        if (entry.second)
            entry.second->selectInBox(left, bottom, right, top);
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurvesFeel::leftRelease(RE_Event &)
{
    if (!holdsGrab())
        return;
    myBandShown = false;
    setGrab(false);
    refresh(UI_REFRESH_POSTED);
}

void
CE_CurvesFeel::getBand(int &left, int &top, int &right, int &bottom) const
{
    left = std::min(myBandStartX, myBandEndX);
    right = std::max(myBandStartX, myBandEndX);
    top = std::min(myBandStartY, myBandEndY);
    bottom = std::max(myBandStartY, myBandEndY);
}

void
CE_CurvesFeel::middlePress(RE_Event &event)
{
    myLastX = event.getX();
    myLastY = event.getY();
    // Ctrl is read at the press only, so pressing or letting go of it during the drag does not
    // switch between zooming and panning.
    myZoomDrag = event.isCtrlDown();
    if (myZoomDrag && myState)
    {
        const CE_ZoomPress press = CEzoomPress(myState->getViewport(), myLastX, myLastY);
        // middleDrag() reads these eight slots back by the same indexes, so a change of order here
        // must be made there too.
        myZoom[0] = float(press.x);
        myZoom[1] = float(press.y);
        myZoom[2] = press.anchorFrame;
        myZoom[3] = press.anchorValue;
        myZoom[4] = press.start;
        myZoom[5] = press.end;
        myZoom[6] = press.top;
        myZoom[7] = press.bottom;
    }
    setGrab(true);
}

void
CE_CurvesFeel::middleDrag(RE_Event &event)
{
    if (!holdsGrab() || !myState)
        return;
    if (myZoomDrag)
    {
        CE_ZoomPress press;
        press.x = int(myZoom[0]);
        press.y = int(myZoom[1]);
        press.anchorFrame = myZoom[2];
        press.anchorValue = myZoom[3];
        press.start = myZoom[4];
        press.end = myZoom[5];
        press.top = myZoom[6];
        press.bottom = myZoom[7];
        // The zoom is worked out anew from the press state at each drag, so rounding does not
        // build up.
        CEzoomViewport(myState->getViewport(), press, event.getX(), event.getY());
    }
    else
    {
        // The pan adds up steps, so the last position must move along with each one: a pointer
        // going 100, 110, 115 pans by 10 and then by 5.
        CEpanViewport(myState->getViewport(), event.getX() - myLastX, event.getY() - myLastY);
        myLastX = event.getX();
        myLastY = event.getY();
    }
    refreshContainer();
}

void
CE_CurvesFeel::middleRelease(RE_Event &)
{
    if (!holdsGrab())
        return;
    setGrab(false);
    refreshContainer();
}

void
CE_CurvesFeel::refreshContainer()
{
    // The canvas draws the curves, the grid and the time line in the new
    // window of curve space; the axes beside it label it.
    refresh(UI_REFRESH_POSTED);
    if (UI_Feel *parent = getParent())
        parent->refresh(UI_REFRESH_POSTED);
}

void
CE_CurvesFeel::rightPress(RE_Event &event)
{
    // A row whose command is not registered adds no item, so myMenuItems can be shorter than the
    // table of rows.
    if (!myMenu)
    {
        myMenu = new SI_MenuStrip(-1);
        CMD_Manager *commands = CMD_Manager::get();
        const char *rows[][2] = {{"Save Selected Curves", "Save As"},
                                 {"Load Selected Curves", "Open"}};
        for (const auto &row : rows)
            if (CMD_Command *command = commands ? commands->findCommand(nullptr, row[1]) : nullptr)
                myMenuItems.push_back(myMenu->addItem(row[0], command));
    }
    const bool shown = !myCurves.empty();
    for (SI_Button *item : myMenuItems)
        if (item)
            item->setEnabled(shown);
    if (!myPopper)
        myPopper = new UI_MenuPopper(this, UI_MenuPopper::AT_POINTER);
    if (!myPopper->isOpen())
        myPopper->popup(myMenu, event);
}

void
CE_CurvesFeel::rightRelease(RE_Event &event)
{
    if (myPopper && myMenu)
        myPopper->release(event);
}

// The index counts the items really added, not the rows: if only "Open" is registered, index 0 is
// the load entry.
bool
CE_CurvesFeel::isMenuEntryEnabled(int index) const
{
    return index >= 0 && size_t(index) < myMenuItems.size() && myMenuItems[size_t(index)] &&
           myMenuItems[size_t(index)]->isEnabled();
}

void
CE_CurvesFeel::drawBand(RE_Render &r)
{
    if (!myBandShown)
        return;
    int left, top, right, bottom;
    getBand(left, top, right, bottom);
    // The band is kept in canvas coordinates; the canvas draws in its
    // window's.
    const int x0 = getOwnWindow() ? 0 : getRawPlacedX();
    const int y0 = getOwnWindow() ? 0 : getRawPlacedY();
    r.pushColor(UT_Color(UT_Color::RGB, 1.0f, 1.0f, 1.0f));
    // An outline of size w reaches w pixels past its corner: both corner
    // pixels are drawn.
    r.drawRectI(x0 + left, y0 + top, right - left, bottom - top);
    r.popColor();
}
