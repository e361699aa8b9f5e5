#ifndef WS_StackingLayer_h
#define WS_StackingLayer_h

#include "SI_Container.h"
#include "UI_RectGrid.h"

#include <unordered_set>
#include <vector>

class UT_Matrix3;

// One layer of the worksheet canvas: the items of one kind (underlays,
// wires, clone links, expression links, tiles, input stubs), drawn in
// their order, a later child above an earlier one. The layer covers the
// whole canvas; its children keep the places they were given.
//
// A layer holds thousands of items of which a view shows a few: it keeps
// a grid of their rectangles in canvas coordinates (made again after any
// item is added, removed, moved or resized), through which a drawing, a
// pick pass and a hit test visit only the items around the area they
// cover. Placing the layer does not place its items: each is placed when
// it is drawn or asked for its placement, and a scroll or zoom undoes only
// the placements made since the last one, so that a pan costs what the
// view shows, not what the canvas holds.
class WS_StackingLayer : public SI_Container
{
public:
    WS_StackingLayer();
    ~WS_StackingLayer() override;

    // Lays out each child that needs it, without moving it.
    void layout() override;
    // Draws into a pick pass only the children whose rectangles lie near
    // the picked square: a pointer over a network of thousands of wires
    // renders the few around it, not all of them.
    void pickDraw(RE_Render &r) override;
    // The rectangle hit test among the children near the point.
    UI_Feel *findChildAt(RE_Event &event, int &detail) override;
    // While a bulk change runs, the children's flags are looked at once,
    // when it ends, instead of at every child added or removed.
    void setBulk(bool on);
    void updateChildFlags() override;
    // Looks for the child from the top of the stack down: a network is
    // emptied newest item first, so every removal finds its item at once
    // and moves nothing.
    bool removeChild(UI_Feel *feel) override;
    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    void removeAllChildren() override;
    void interestDeleted(UI_Object *deleted) override;

    // The layer's own placement only; the children's are made when asked.
    void place(bool useParentTransform) override;
    void placeTransformed(const UT_Matrix3 &m) override;
    // The layer's and those of the children placed since the last time.
    void invalidatePlacement() override;
    bool offsetPlacement(int dx, int dy) override;
    void childPlaced(UI_Feel *child) override;
    void childRectChanged(UI_Feel *child) override;

    // The children whose rectangles may touch the rectangle from (x0, y0)
    // to (x1, y1) in placed coordinates, in their order (all that do are
    // among them); false when the layer's transform is not a scale and a
    // shift, and every child has to be looked at.
    bool childrenNear(int x0, int y0, int x1, int y1, std::vector<UI_Feel *> &out);

protected:
    const std::vector<UI_Feel *> &childrenToDraw(const RE_Rect &clip) override;

private:
    void indexChanged() { myIndexStale = true; }
    void refreshIndex();

    bool myBulk = false;
    bool myFlagsStale = false;
    UI_RectGrid myGrid;
    // The indices of the children found by every query: the wire being
    // dragged out, and those whose pick children or unclipped children may
    // lie beyond their rectangles.
    std::vector<int> myAlways;
    bool myIndexStale = true;
    std::vector<int> myIds;
    std::vector<UI_Feel *> myDrawn, myPicked, myHit;
    std::unordered_set<UI_Feel *> myPlaced;
};

#endif
