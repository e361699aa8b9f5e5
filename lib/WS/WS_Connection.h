#ifndef WS_Connection_h
#define WS_Connection_h

#include "WS_BaseConnection.h"

class COPUI_Action;
class OP_Node;
template <class Owner>
class MSG_Handlers;
class WS_Input;
class WS_Node;

// The wire of one input, made and owned by its input stub: from the
// source tile's output (or the stub itself when the input has no source
// shown here, or is exported) to the input's point on the destination
// tile. It takes its level from the source image's channel count while
// channels are shown, the selected colour while either tile is selected,
// and the arrow of an exported input.
//
// Dragging the wire drags its stub off the source (a reconnection); Ctrl
// with a release cuts it; export and unexport requests export the input
// from its group.
class WS_Connection : public WS_BaseConnection
{
public:
    explicit WS_Connection(WS_Input *input);
    ~WS_Connection() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    const char *getHelpText() const override;
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    bool handleKey(RE_Event *event) override;
    void draw(RE_Render &r) override;

    WS_Input *getInput() const { return myInput; }
    // The source node of the input, its output and its tile, when shown.
    OP_Node *getSource(int &output) const;
    WS_Node *getSourceTile() const;

    // The ends, the flags and the level from the tiles and the node graph;
    // true when anything changed.
    bool update();
    // Only whether the wire shows selected (a tile at either end is); a
    // change redraws it. True when it changed.
    bool updateSelection();
    // The node graph changed upstream of the wire, nothing else: the level
    // (the channels its source gives) is looked up again when it is next
    // asked for, or when the network brings the stale levels up to date a
    // moment later; until then the wire is drawn as it was.
    void levelOutOfDate();
    bool isLevelStale() const { return myLevelStale; }
    // Looks a stale level up again; a changed one redraws the wire.
    void updateLevel();
    const WS_WireRoute::Wire &getWire() const { return myWire; }
    int getLevel() const;
    bool isSelected() const { return mySelected; }
    int getCursor() const { return myCursor; }

    // "connect" with no source for the input, posted to the displayed
    // network.
    void cut();

private:
    static const MSG_Handlers<WS_Connection> theHandlers;
    void onExport(const COPUI_Action &action);
    void onUnexport(const COPUI_Action &action);
    void exportInput(bool on);
    bool beginWireFromSource();
    void setCursorFor(bool ctrl);

    // The level from the source's channels and the worksheet's switches.
    int computeLevel() const;
    // The level is up to date again; the tile hears of it.
    void levelTaken() const;

    WS_Input *myInput;
    WS_WireRoute::Wire myWire;
    mutable int myLevel = 1;
    mutable bool myLevelStale = false;
    bool mySelected = false;
    int myCursor = -1;
    int myPressX = 0, myPressY = 0;
    bool myGrabbed = false;
    mutable UT_CharString myHelp;
};

#endif
