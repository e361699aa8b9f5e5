#ifndef DOCK_DockingBase_h
#define DOCK_DockingBase_h

#include "UI_Proxy.h"

// A docking container on one side of a dock (an area of tool views or a
// strip of bars): the views that dock on a side sit in one of these. Its
// layer orders the containers of a side from the dock's edge inwards.
class DOCK_DockingBase : public UI_Proxy
{
public:
    DOCK_DockingBase(int side, int layer, UI_Feel *contents, UI_Layout *layout, LO_Look *look);
    ~DOCK_DockingBase() override;

    int getSide() const { return mySide; }
    int getLayer() const { return myLayer; }
    void setLayer(int layer) { myLayer = layer; }
    bool isLeftOrRight() const { return mySide == 4 || mySide == 8; }

private:
    int mySide;
    int myLayer;
};

#endif
