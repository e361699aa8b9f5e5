#ifndef WS_ExportOutput_h
#define WS_ExportOutput_h

#include "UI_Feel.h"
#include "UT_CharString.h"
#include "WS_TileGeometry.h"

class COPUI_Action;
template <class Owner>
class MSG_Handlers;
class WS_Node;

// The marker of an output exported from the group its node lies in: a
// short line that leaves the output diagonally upwards and ends in an
// arrowhead. Ctrl with a click withdraws the export.
class WS_ExportOutput : public UI_Feel
{
public:
    WS_ExportOutput(WS_Node *tile, int output);
    ~WS_ExportOutput() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    const char *getHelpText() const override;
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    bool handleKey(RE_Event *event) override;
    void draw(RE_Render &r) override;

    WS_Node *getTile() const { return myTile; }
    int getOutput() const { return myOutput; }
    int getCursor() const { return myCursor; }
    // The marker's rectangle and line from the tile's output point (canvas
    // pixels); true when the rectangle changed.
    bool updateGeometry();
    void getLine(WS_TileGeometry::Pixel &start, WS_TileGeometry::Pixel &end) const
    {
        start = myStart;
        end = myEnd;
    }
    // "exportoutput" with the export cleared, posted to the node's parent
    // network.
    void unexport();

private:
    static const MSG_Handlers<WS_ExportOutput> theHandlers;
    void onUnexport(const COPUI_Action &action);
    void setCursorFor(bool ctrl);

    WS_Node *myTile;
    int myOutput;
    WS_TileGeometry::Pixel myStart{0, 0}, myEnd{0, 0};
    int myCursor = -1;
    bool myGrabbed = false;
    mutable UT_CharString myHelp;
};

#endif
