#ifndef IM_QuadEdgeTable_h
#define IM_QuadEdgeTable_h

#include "IM_QuadEdge.h"

#include <cstdint>

// The columns of each result row that a convex quad covers, answered row
// by row from the top down: the quad's left and right boundaries as chains
// of at most three edges each, walked forward only. Build once, then ask
// for rows in non-increasing y; a row asked out of order is answered from
// the chains' current edges.
class IM_QuadEdgeTable
{
public:
    // Fills the table from a quad (eight floats, corners in order around
    // it). False when its sides do not form two chains (a quad that is not
    // convex, or whose corners are not in order): such a table answers
    // every row as outside the quad.
    bool build(const float quad[8]);

    // Whether the centres of row y (at height y + 0.5) lie inside the
    // quad; if so, the columns from xFirst that lie before the covered span
    // (leading) and up to xLast after it (trailing). The span is every
    // column the quad's boundary touches between one row below and one row
    // above the centres, rounded outward.
    bool getRowSpan(int y, int xFirst, int xLast, int &leading, int &trailing);

    // The sorting order of build: higher upper ends first; at the same
    // height the one further left, and for edges leaving the same corner
    // the one whose lower end lies further left.
    static bool edgesOutOfOrder(const IM_QuadEdge &first, const IM_QuadEdge &second)
    {
        const float tol = 0.00001f;
        if (second.y0 > first.y0)
            return true;
        if (first.y0 - second.y0 < tol)
        {
            const float dx = first.x0 - second.x0;
            if (dx <= -tol || dx >= tol)
                return second.x0 < first.x0;
            return second.x1 < first.x1;
        }
        return false;
    }

private:
    IM_QuadEdge myRight[3];
    IM_QuadEdge myLeft[3];
    float myLeftSlope[3] = {0.0f, 0.0f, 0.0f};
    float myRightSlope[3] = {0.0f, 0.0f, 0.0f};
    uint32_t myLeftCurrent = 0, myLeftLast = 0;
    uint32_t myRightCurrent = 0, myRightLast = 0;
    bool myValid = false;
};

#endif
