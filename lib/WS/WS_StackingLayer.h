#ifndef WS_StackingLayer_h
#define WS_StackingLayer_h

#include "SI_Container.h"

// One layer of the worksheet canvas: the items of one kind (underlays,
// wires, clone links, expression links, tiles, input stubs), drawn in
// their order, a later child above an earlier one. The layer covers the
// whole canvas; its children keep the places they were given.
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
    // While a bulk change runs, the children's flags are looked at once,
    // when it ends, instead of at every child added or removed.
    void setBulk(bool on);
    void updateChildFlags() override;
    // Looks for the child from the top of the stack down: a network is
    // emptied newest item first, so every removal finds its item at once
    // and moves nothing.
    bool removeChild(UI_Feel *feel) override;

private:
    bool myBulk = false;
    bool myFlagsStale = false;
};

#endif
