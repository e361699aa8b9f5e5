#ifndef WS_Input_h
#define WS_Input_h

#include "UI_Feel.h"
#include "UT_CharString.h"

class COPUI_Action;
class OP_Node;
template <class Owner>
class MSG_Handlers;
class WS_Connection;
class WS_Network;
class WS_Node;

// The round handle of one input slot of a tile, from which the input is
// wired: left of the tile while the input is unconnected (twice as far
// for an exported input), at the source's right edge once connected. It
// owns the input's wire. Dragging it starts an input drag on the network;
// dropping a tile that drags a new wire on it connects that wire's output
// to the input.
class WS_Input : public UI_Feel
{
public:
    WS_Input(WS_Node *tile, int index);
    // Deletes the wire.
    ~WS_Input() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    const char *getHelpText() const override;
    void layout() override;
    // The space bar makes this input the node menu's context.
    bool handleKey(RE_Event *event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    void draw(RE_Render &r) override;

    int getIndex() const { return myIndex; }
    WS_Node *getTile() const { return myTile; }
    OP_Node *getNode() const;
    WS_Network *getNetwork() const;
    WS_Connection *getConnection() const { return myConnection; }
    // Whether the input has a source, and whether it is exported.
    bool isConnected() const;
    bool isExported() const;

    // The stub's rectangle in canvas pixels from its tile; true when it
    // (or the wire) changed.
    bool updateGeometry();
    // The letter the stub shows: the first of the input's label, "I" for
    // none.
    char getLetter() const;
    // A connected stub sits over its source's output: a drag from it, or
    // from the start of its wire, makes a new wire from that output (an
    // output feeds many inputs) pressed at the point of the window's
    // coordinates. False for a stub without a source tile in the network.
    bool beginWireFromSource(int x, int y);

    // The stub registered at the address, or null.
    static WS_Input *lookup(const MSG_Address &address);

private:
    static const MSG_Handlers<WS_Input> theHandlers;
    void onExport(const COPUI_Action &action);
    void onUnexport(const COPUI_Action &action);
    void exportInput(bool on);

    WS_Node *myTile;
    int myIndex;
    WS_Connection *myConnection;
    int myPressX = 0, myPressY = 0;
    bool myGrabbed = false;
    mutable UT_CharString myHelp;
};

#endif
