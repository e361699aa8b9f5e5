#ifndef WS_NewConnection_h
#define WS_NewConnection_h

#include "WS_BaseConnection.h"

class WS_Node;

// The wire that follows the pointer while a new connection is dragged out
// of a tile's output: from that output to the output point plus the drag
// offset. It takes its level from the output image's channel count when
// first drawn, whatever the channel switch says, and is never picked.
class WS_NewConnection : public WS_BaseConnection
{
public:
    WS_NewConnection(WS_Node *tile, int output);
    ~WS_NewConnection() override;

    void draw(RE_Render &r) override;

    WS_Node *getTile() const { return myTile; }
    int getOutput() const { return myOutput; }
    int getLevel() const { return myLevel; }
    // The wire as it would be drawn now (canvas pixels).
    WS_WireRoute::Wire computeWire() const;
    // Takes the rectangle of the wire as it is now, so that the canvas
    // draws it where the pointer has gone; true when it changed.
    bool update();

private:
    WS_Node *myTile;
    int myOutput;
    int myLevel = 0;
    bool mySelected = false;
};

#endif
