#ifndef WS_BaseConnection_h
#define WS_BaseConnection_h

#include "UI_Feel.h"
#include "WS_WireRoute.h"

class OP_Node;
class PJ_Project;
class UT_Color;

// The drawing base of the worksheet's wires: the wire of an input and the
// wire that follows the pointer out of an output. It has no look; a wire
// is drawn 2 pixels wide (4 into the pick image, so it is easy to hit) in
// the colour of its level or the selected-wire colour, level 1 dashed.
class WS_BaseConnection : public UI_Feel
{
public:
    WS_BaseConnection();
    ~WS_BaseConnection() override;

    // Draws the wire's path (canvas pixels, mapped through the feel's
    // placement): an exported input gets its arrowhead at the start.
    void drawWire(RE_Render &r, const WS_WireRoute::Wire &wire, int level, bool selected);

    // A canvas point in the coordinates the feel is drawn in.
    WS_WireRoute::Pixel toPlaced(const WS_WireRoute::Pixel &p) const;
    // The channel count of the output's image in the project's current
    // sample; 0 when unknown.
    static int outputChannels(PJ_Project *project, OP_Node *node, int output);
};

#endif
