/*
 * Turns a quad's four sides into a left and a right chain of descending edges, then intersects
 * pixel rows with them. build drops the level sides, orients and sorts the rest, links them by
 * height and stores each edge's slope. getRowSpan keeps a cursor per chain that only moves down,
 * so a second sweep from the top needs another build, which resets the cursors.
 */
#include "IM_QuadEdgeTable.h"

#include <cmath>
#include <utility>

namespace {

const float theTolerance = 0.00001f;

bool
sameHeight(float a, float b)
{
    const float d = a - b;
    return d > -theTolerance && d < theTolerance;
}

// The x of an edge's line at height t.
float
crossing(const IM_QuadEdge &e, float slope, float t)
{
    return e.x0 + (t - e.y0) * slope;
}

} // namespace

bool
IM_QuadEdgeTable::build(const float q[8])
{
    *this = IM_QuadEdgeTable();
    IM_QuadEdge edges[4];
    int n = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int j = (i + 1) % 4;
        IM_QuadEdge e;
        e.x0 = q[2 * i];
        e.y0 = q[2 * i + 1];
        e.x1 = q[2 * j];
        e.y1 = q[2 * j + 1];
        // A level side bounds no row, and dropping it keeps the height difference that the slopes
        // divide by away from zero.
        if (sameHeight(e.y0, e.y1))
            continue;
        if (e.y0 < e.y1)
        {
            std::swap(e.x0, e.x1);
            std::swap(e.y0, e.y1);
        }
        edges[n++] = e;
    }
    for (int i = n - 1; i >= 1; --i)
        for (int j = 0; j < i; ++j)
            if (edgesOutOfOrder(edges[j], edges[j + 1]))
                std::swap(edges[j], edges[j + 1]);
    if (n > 0)
        myLeft[0] = edges[0];
    if (n > 1)
        myRight[0] = edges[1];
    for (int k = 2; k < n; ++k)
    {
        // Links are matched by height alone, left chain first, which relies on the sort. For the
        // diamond (2,4) (0,2) (2,0) (4,2), the edge from (0,2) goes left; that chain then ends at
        // 0, so the edge from (4,2) goes right.
        if (myLeftLast < 2 && sameHeight(myLeft[myLeftLast].y1, edges[k].y0))
            myLeft[++myLeftLast] = edges[k];
        else if (myRightLast < 2 && sameHeight(myRight[myRightLast].y1, edges[k].y0))
            myRight[++myRightLast] = edges[k];
        else
        {
            // Sides that join neither chain: no convex quad in order.
            *this = IM_QuadEdgeTable();
            return false;
        }
    }
    for (uint32_t i = 0; i <= myLeftLast; ++i)
        myLeftSlope[i] = (myLeft[i].x1 - myLeft[i].x0) / (myLeft[i].y1 - myLeft[i].y0);
    for (uint32_t i = 0; i <= myRightLast; ++i)
        myRightSlope[i] = (myRight[i].x1 - myRight[i].x0) / (myRight[i].y1 - myRight[i].y0);
    myValid = true;
    return true;
}

bool
IM_QuadEdgeTable::getRowSpan(int y, int xFirst, int xLast, int &leading, int &trailing)
{
    if (!myValid)
        return false;
    // The row is tested at the height of the pixel centres it samples.
    const float t = float(y) + 0.5f;
    // An edge serves heights from y1 up to but not including y0, so at a shared corner's height
    // the upper edge answers.
    while (myLeftCurrent <= myLeftLast && t < myLeft[myLeftCurrent].y1)
        ++myLeftCurrent;
    while (myRightCurrent <= myRightLast && t < myRight[myRightCurrent].y1)
        ++myRightCurrent;

    if (myLeftCurrent > myLeftLast || !(t < myLeft[myLeftCurrent].y0))
        return false;
    const IM_QuadEdge &l = myLeft[myLeftCurrent];
    const float ls = myLeftSlope[myLeftCurrent];
    // The edge's line is extended past its ends here, not continued on the neighbouring edge.
    const float lBelow = crossing(l, ls, t - 1.0f), lAbove = crossing(l, ls, t + 1.0f);
    const float xl = lAbove < lBelow ? lAbove : lBelow;
    if (xl > float(xLast))
        return false;
    // The outputs count only when the result is true: leading is already written if the right side
    // then rejects the row.
    leading = xl > float(xFirst) ? int(std::floor(xl)) - xFirst : 0;

    if (myRightCurrent > myRightLast || !(t < myRight[myRightCurrent].y0))
        return false;
    const IM_QuadEdge &r = myRight[myRightCurrent];
    const float rs = myRightSlope[myRightCurrent];
    const float rBelow = crossing(r, rs, t - 1.0f), rAbove = crossing(r, rs, t + 1.0f);
    const float xr = rAbove > rBelow ? rAbove : rBelow;
    if (xr < float(xFirst))
        return false;
    // With xr = 3.5 and xLast = 9, the span ends at column 4 and trailing is 5.
    trailing = xr < float(xLast) ? xLast - int(std::ceil(xr)) : 0;
    return true;
}
