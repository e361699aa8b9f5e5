#ifndef WS_Node_h
#define WS_Node_h

#include "SI_Thumbnail.h"
#include "UT_Color.h"
#include "WS_TileGeometry.h"

class OP_Node;
class OP_Notify;
class OP_NotifyBloc;
template <class Owner>
class MSG_Handlers;
class WS_Network;

// The drawn box of one node on the worksheet canvas: its name, one box
// per output, the state marks, the bands for errors and viewers, the
// cross of a passed-through node, and a body colour that follows the
// selection and cooking. Its rectangle follows the node's place and size
// in node units.
class WS_Node : public SI_Thumbnail
{
public:
    explicit WS_Node(WS_Network *network);
    // Stops listening to the node.
    ~WS_Node() override;

    // The node's notices: cooking changes the body colour, a change of its
    // place or size moves the tile, its deletion leaves the tile empty.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Listens to the node while it holds it.
    void setNode(OP_Node *node);
    OP_Node *getNode() const { return myNode; }
    WS_Network *getNetwork() const { return myNetwork; }

    // Stores the selection, updates the geometry and colours; true when it
    // changed.
    bool setSelected(bool on);
    bool isSelected() const { return mySelected; }

    // The cook state from the node's execution notices.
    void execBegin();
    void execExecuting();
    void execCaching();
    void execEnd();
    int getCookCount() const { return myCookCount; }

    // The rectangle from the node's place and size; true when it changed.
    bool updateGeometry();
    // Whether one of the node's inputs is fed by that node.
    bool isFedBy(const OP_Node *node) const;
    // The number of input slots the tile shows.
    int getInputSlots() const;
    // The connection point of an output (unzoomed geometry) and the point
    // where the wire of an input ends, in canvas pixels.
    WS_TileGeometry::Pixel getOutputPoint(int output) const;
    WS_TileGeometry::Pixel getInputPoint(int input) const;
    // The output under a point relative to the tile's corner, -1 for none.
    int hitOutput(int x, int y) const;
    // The tile rectangle from the node, without setting it.
    WS_TileGeometry::Rect computeRect() const;

    const UT_Color &getBodyColor() const { return myBodyColor; }
    const UT_Color &getTextColor() const { return myTextColor; }
    // Recomputes the colours; true when one changed (and the tile redraws).
    bool computeColors();

    void draw(RE_Render &r) override;

    // The borders of the tile's bevel.
    static const int BORDER = 2;

private:
    static const MSG_Handlers<WS_Node> theHandlers;
    void onExec(const OP_Notify &note);
    void onBloc(const OP_NotifyBloc &note);
    void onDeleted(const OP_Notify &note);
    void onShown(const OP_Notify &note);
    void onChanged(const OP_Notify &note);
    void drawBody(RE_Render &r, const WS_TileGeometry::Rect &tile);

    OP_Node *myNode = nullptr;
    WS_Network *myNetwork;
    UT_Color myBodyColor;
    UT_Color myTextColor;
    int myCookCount = 0;
    bool mySelected = false;
    bool myExecuting = false;
    bool myCaching = false;
    bool myParmBloc = false;
};

#endif
