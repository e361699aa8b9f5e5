#ifndef WS_NodeDragWindow_h
#define WS_NodeDragWindow_h

#include "UI_PopupWindow.h"
#include "UT_CharString.h"
#include "UT_Color.h"

class WS_Node;

// The pop-up that shows a node while it is dragged out of the worksheet:
// the tile's body colour over the whole window, the node's name inside,
// one unzoomed node in size.
class WS_NodeDragWindow : public UI_PopupWindow
{
public:
    WS_NodeDragWindow(WS_Node *tile, int screen);
    ~WS_NodeDragWindow() override;

    // "Node Horizontal Size" x "Node Vertical Size".
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render &r) override;

    const char *getNodeName() const { return myName.buffer() ? myName.buffer() : ""; }

private:
    UT_CharString myName;
    UT_Color myColor;
    UT_Color myTextColor;
};

#endif
