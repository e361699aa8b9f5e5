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
        break;
    default:
        break;
    }
    IM_Region::combineLists(operation, a, b, result, merge);
}
