/*
 * Works out pixel rectangles for new view windows from the screen size, and sends the request that
 * opens a window. A caller computes a placement first and turns it into a request afterwards; the
 * placement functions are pure arithmetic on their arguments.
 */
#include "WS_NodeWindow.h"

#include "COPUI_Request.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowReturn.h"

#include <cmath>
#include <memory>

namespace {

// One direction of an image viewer: the size with its margin when it fits
// the screen, centred; else the given share of the screen from 5 % in.
void
viewerSpan(int image, int margin, int screen, float share, int &at, int &size)
{
    // A 1000 pixel image with margin 200 on a 1920 pixel screen gives size 1200 at 360.
    size = image + margin;
    if (size <= screen)
        at = (screen - size) / 2;
    else
    {
        size = int(std::lround(share * float(screen)));
        at = int(std::lround(0.05f * float(screen)));
    }
}

} // namespace

WS_NodeWindowPlacement
WSnodePanelPlacement(int w, int h)
{
    WS_NodeWindowPlacement p;
    p.view = "nodepanel";
    p.placed = true;
    p.x = 0;
    // Multiplying before dividing loses less to truncation: for h = 1001 this is 667, where 2 * (h
    // / 3) would be 666.
    p.y = 2 * h / 3;
    p.width = w / 3;
    p.height = h / 3;
    return p;
}

WS_NodeWindowPlacement
WScurveEditorPlacement(int w, int h)
{
    WS_NodeWindowPlacement p;
    p.view = "curveeditor";
    p.placed = true;
    p.x = w / 3;
    p.y = 2 * h / 3;
    p.width = 2 * w / 3;
    p.height = h / 3;
    return p;
}

WS_NodeWindowPlacement
WSimageViewerPlacement(int w, int h, bool imageKnown, int imageWidth, int imageHeight)
{
    WS_NodeWindowPlacement p;
    p.view = "imageviewer";
    p.placed = imageKnown;
    if (imageKnown)
    {
        viewerSpan(imageWidth, 200, w, 0.98f, p.x, p.width);
        viewerSpan(imageHeight, 100, h, 0.96f, p.y, p.height);
    }
    return p;
}

MSG_Address
WSaskForWindow(const COPUI_Request &request, UI_WindowActionOpen &open, const MSG_Address &to)
{
    auto list = request.query(open, to);
    // No answer, no window and several windows all give the null address, so callers have one
    // failure to test.
    return list && list->getNumWindows() == 1 ? list->getWindow(0) : MSG_Address();
}
