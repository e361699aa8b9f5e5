#ifndef WS_BaseLink_h
#define WS_BaseLink_h

#include "UI_Feel.h"
#include "WS_WireRoute.h"

// The drawing base of the links between tiles (clone and expression
// links). It has no look and draws nothing into the pick image, so links
// are never hit.
class WS_BaseLink : public UI_Feel
{
public:
    WS_BaseLink();
    ~WS_BaseLink() override;

    // The segment (canvas pixels, mapped through the feel's placement)
    // with size n in the render's colour, with an arrowhead into the end
    // rectangle when asked for.
    void drawSegment(RE_Render &r, const WS_WireRoute::Segment &segment, int n, bool straight,
                     bool arrow);
    // A canvas point in the coordinates the feel is drawn in.
    WS_WireRoute::Pixel toPlaced(const WS_WireRoute::Pixel &p) const;
};

#endif
