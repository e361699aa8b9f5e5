#ifndef cap_WSState_h
#define cap_WSState_h

#include "MSG_Address.h"
#include "WS_State.h"

class DOCK_Dock;

// The worksheet state of a main window's worksheet view. The views that can
// follow a node (the tile menu's "Pin to" items) are the main window's open
// views that take the node, without the render-control views: a render
// list is not something a node is pinned to.
class cap_WSState : public WS_State
{
public:
    // The window is kept by its address, so a state that outlives it finds
    // no views.
    explicit cap_WSState(DOCK_Dock *mainWindow);
    ~cap_WSState() override;

    void getFollowingViews(const MSG_Address &node, std::vector<MSG_Address> &views) override;

    const MSG_Address &getMainWindow() const { return myMainWindow; }

private:
    MSG_Address myMainWindow;
};

#endif
