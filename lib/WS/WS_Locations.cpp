/*
 * Keeps one rectangle per message address, together with bounds that are widened in place and
 * rebuilt only on demand. Every change goes through setLocation or removeLocation, which widen the
 * bounds or drop myBoundsValid and then notify. getBounds does the rebuild when that flag is down.
 */
#include "WS_Locations.h"

#include "SI_Notify.h"
#include "UI_Feel.h"

#include <algorithm>

namespace {

// Start value for the minima, and negated for the maxima, so that the first rectangle a rebuild
// passes to grow replaces all four.
const float theLargest = 3.4028235e38f;

} // namespace

WS_Locations::WS_Locations() = default;

WS_Locations::~WS_Locations() = default;

void
WS_Locations::setLocation(UI_Feel &item)
{
    Rect r{float(item.getRequestedX()), float(item.getRequestedY()),
           float(item.getRequestedWidth()), float(item.getRequestedHeight())};
    setLocation(item.getAddress(), r);
}

void
WS_Locations::setLocation(const MSG_Address &item, const Rect &rect)
{
    auto it = myLocations.find(item);
    if (it == myLocations.end())
    {
        myLocations.emplace(item, rect);
    }
    else
    {
        // Tested on the old rectangle, so before it is overwritten. If an item alone held xMax at
        // 10 and moves to end at 5, grow could not bring the bound back in.
        if (myBoundsValid && touchesBorder(it->second))
            myBoundsValid = false;
        it->second = rect;
    }
    // With the flag down the new rectangle needs no growing here, since the rebuild in getBounds
    // visits it anyway.
    if (myBoundsValid)
        grow(rect);
    sendNotify(item, SI_Notify::STATE_CHANGED);
}

void
WS_Locations::removeLocation(const UI_Feel &item)
{
    removeLocation(item.getAddress());
}

void
WS_Locations::removeLocation(const MSG_Address &item)
{
    auto it = myLocations.find(item);
    if (it != myLocations.end())
    {
        if (myBoundsValid && touchesBorder(it->second))
            myBoundsValid = false;
        myLocations.erase(it);
    }
    sendNotify(item, SI_Notify::STATE_CHANGED);
}

bool
WS_Locations::getBounds(float &xMin, float &xMax, float &yMin, float &yMax)
{
    if (myLocations.empty())
        return false;
    if (!myBoundsValid)
    {
        myXMin = myYMin = theLargest;
        myXMax = myYMax = -theLargest;
        for (const auto &entry : myLocations)
            grow(entry.second);
        myBoundsValid = true;
    }
    xMin = myXMin;
    xMax = myXMax;
    yMin = myYMin;
    yMax = myYMax;
    return true;
}

// Whether any edge of the rectangle lies on or beyond the bounds, so that
// moving it inward could shrink them.
bool
WS_Locations::touchesBorder(const Rect &r) const
{
    const float x0 = r.x, x1 = r.x + r.width;
    const float y0 = r.y, y1 = r.y + r.height;
    return x0 <= myXMin || x1 <= myXMin || x0 >= myXMax || x1 >= myXMax || y0 <= myYMin ||
           y1 <= myYMin || y0 >= myYMax || y1 >= myYMax;
}

void
WS_Locations::grow(const Rect &r)
{
    myXMin = std::min(myXMin, r.x);
    myXMax = std::max(myXMax, r.x + r.width);
    myYMin = std::min(myYMin, r.y);
    myYMax = std::max(myYMax, r.y + r.height);
}
