#ifndef DOCK_CornerChild_h
#define DOCK_CornerChild_h

#include "DOCK_Child.h"

// A view that sits in one of the four corners of its dock's inner
// rectangle, above the docked areas. Its side is its corner.
class DOCK_CornerChild : public DOCK_Child
{
public:
    // The corner starts as the creator's default side (top-left when that
    // is no corner); the size as 100 by 100.
    DOCK_CornerChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                     UI_Feel *contents);
    ~DOCK_CornerChild() override;

    int getSide() const override { return myCorner; }
    // Ignored for a side that is no corner.
    void setCorner(int side);

private:
    int myCorner;
};

#endif
