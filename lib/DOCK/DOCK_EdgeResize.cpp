#include "DOCK_EdgeResize.h"

#include <algorithm>

namespace {

// One direction: the low edge moves the start and stops where the size is
// the minimum; the high edge moves only the size.
void
moveAxis(bool low, bool high, int delta, int minimum, int &start, int &size)
{
    if (low)
    {
        if (size - delta < minimum)
            delta = size - minimum;
        start += delta;
        size -= delta;
    }
    else if (high)
        size = std::max(minimum, size + delta);
}

} // namespace

void
DOCK_EdgeResize::move(int dx, int dy, int minWidth, int minHeight)
{
    moveAxis(myEdges & LEFT, myEdges & RIGHT, dx, minWidth, myX, myW);
    moveAxis(myEdges & TOP, myEdges & BOTTOM, dy, minHeight, myY, myH);
}
