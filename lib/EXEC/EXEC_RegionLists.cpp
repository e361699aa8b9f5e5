#include "EXEC_RegionLists.h"

namespace {

// The bounding box of the boxes with pixels, and whether there is one.
bool
boundsOf(const std::vector<IM_Region> &boxes, IM_Region &bounds)
{
    bool any = false;
    for (const IM_Region &r : boxes)
    {
        if (r.getWidth() <= 0 || r.getHeight() <= 0)
            continue;
        if (!any)
            bounds = r;
        else
            bounds.unionWith(r);
        any = true;
    }
    return any;
}

// The list as it stands when it is one box with pixels.
bool
isOneBox(const std::vector<IM_Region> &boxes)
{
    return boxes.size() == 1 && boxes[0].getWidth() > 0 && boxes[0].getHeight() > 0;
}

// Whether the union of two boxes with pixels is a box itself: one holds
// the other, or they share their columns (or rows) and touch or overlap
// across them.
bool
unionIsABox(const IM_Region &a, const IM_Region &b)
{
    if (a.contains(b) || b.contains(a))
        return true;
    if (a.getX() == b.getX() && a.getWidth() == b.getWidth())
        return a.getY() <= b.getY() + b.getHeight() && b.getY() <= a.getY() + a.getHeight();
    if (a.getY() == b.getY() && a.getHeight() == b.getHeight())
        return a.getX() <= b.getX() + b.getWidth() && b.getX() <= a.getX() + a.getWidth();
    return false;
}

} // namespace

void
EXEC_RegionLists::combine(int operation, const std::vector<IM_Region> &a,
                          const std::vector<IM_Region> &b, std::vector<IM_Region> &result,
                          bool merge)
{
    IM_Region boundsA, boundsB;
    const bool anyA = boundsOf(a, boundsA);
    const bool anyB = boundsOf(b, boundsB);
    // Boxes whose bounds share no pixel select nothing of each other.
    const bool apart = !anyA || !anyB || !boundsA.overlaps(boundsB);
    switch (operation)
    {
    case IM_Region::INTERSECT:
        if (apart)
        {
            result.clear();
            return;
        }
        // Two boxes that overlap share one box (a band asked of a step
        // that holds that very band).
        if (isOneBox(a) && isOneBox(b))
        {
            IM_Region shared = a[0];
            shared.intersect(b[0]);
            result.assign(1, shared);
            return;
        }
        break;
    case IM_Region::DIFFERENCE:
        if (!anyA)
        {
            result.clear();
            return;
        }
        if (apart && isOneBox(a))
        {
            if (&result != &a)
                result.assign(1, a[0]);
            return;
        }
        break;
    case IM_Region::UNION:
        if (!anyA && !anyB)
        {
            result.clear();
            return;
        }
        if (!anyB && isOneBox(a))
        {
            if (&result != &a)
                result.assign(1, a[0]);
            return;
        }
        if (!anyA && isOneBox(b))
        {
            if (&result != &b)
                result.assign(1, b[0]);
            return;
        }
        // Merged, two boxes whose union is a box are that box (the bands
        // asked of a step so far, and the next one).
        if (merge && isOneBox(a) && isOneBox(b) && unionIsABox(a[0], b[0]))
        {
            IM_Region joined = a[0];
            joined.unionWith(b[0]);
            result.assign(1, joined);
            return;
        }
        break;
    default:
        break;
    }
    IM_Region::combineLists(operation, a, b, result, merge);
}
