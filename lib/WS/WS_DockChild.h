#ifndef WS_DockChild_h
#define WS_DockChild_h

#include "DOCK_Child.h"
#include "MSG_Handlers.h"

class SI_Notify;
class WS_Dock;
class WS_State;

// The base of the worksheet's strips: a dockable view that reaches its
// worksheet dock and, through it, the dock's view state, which it listens
// to until the state goes.
class WS_DockChild : public DOCK_Child
{
public:
    WS_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                 UI_Feel *contents);
    ~WS_DockChild() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Null when the dock is not a worksheet dock.
    WS_Dock *getWSDock() const;
    // None once it is gone.
    WS_State *getState() const { return myState; }

protected:
    // The state's notice that it changed; true when it is taken. The base
    // takes none. A deleted state is forgotten by the base alone.
    virtual bool stateChanged(const SI_Notify &note);

private:
    static const MSG_Handlers<WS_DockChild> theHandlers;
    bool onStateChanged(const SI_Notify &note);
    bool onStateDeleted(const SI_Notify &note);

    WS_State *myState = nullptr;
};

#endif
