#include "DOCK_EdgeResize.h"

#include <algorithm>

void
DOCK_EdgeResize::move(int dx, int dy, int minWidth, int minHeight)
{
    if (myEdges & LEFT)
    {
        if (myW - dx < minWidth)
            dx = myW - minWidth;
        myX += dx;
        myW -= dx;
    }
    else if (myEdges & RIGHT)
        myW = std::max(minWidth, myW + dx);
    if (myEdges & TOP)
    {
        if (myH - dy < minHeight)
            dy = myH - minHeight;
        myY += dy;
        myH -= dy;
    }
    else if (myEdges & BOTTOM)
        myH = std::max(minHeight, myH + dy);
}
