#ifndef WS_NodeMenuContext_h
#define WS_NodeMenuContext_h

#include "MSG_Address.h"

class RE_Event;

// Where the worksheet's node menu was asked for: the feel under the
// pointer when the space bar went down (the empty canvas, a tile, a wire,
// an input stub or an output) and its address. The first space press
// wins: later ones change nothing until the menu is released and the
// context reset. The choice of node menu follows from it.
class WS_NodeMenuContext
{
public:
    enum Kind
    {
        CANVAS = 0,
        NODE = 1,
        WIRE = 2,
        INPUT = 3,
        OUTPUT = 4,
        NONE = 7
    };
    enum Variant
    {
        NO_MENU = -1,
        MENU_ALL = 0,
        MENU_INPUT,
        MENU_INSERT,
        MENU_NONE,
        MENU_OUTPUT
    };
    enum Mode
    {
        UNCHANGED = 0,
        ALLOWED,
        FORBIDDEN
    };
    struct Choice
    {
        int variant;
        int ctrlMode;
        int shiftMode;
        // Whether the context's node becomes the menu's current node.
        bool currentNode;
    };

    // Stored only while the context is none.
    static void set(int kind, const MSG_Address &address);
    static void reset();
    // A press of the space bar sets the context (as set does); any other
    // event leaves it.
    static void noteKey(const RE_Event *event, int kind, const MSG_Address &address);
    static int getKind();
    static const MSG_Address &getAddress();

    // The menu for a context: for a node only with an event ("Output" when
    // the node has outputs, else "None"), for a wire "Insert" when its
    // input is connected and "Input" otherwise (no menu when its input
    // cannot be found), for an input stub "Input", for an output
    // "Output", and "All" for the canvas and no context.
    static Choice choose(int kind, bool haveEvent, bool nodeHasOutputs, bool inputFound,
                         bool inputConnected);
};

#endif
