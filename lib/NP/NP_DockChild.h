#ifndef NP_DockChild_h
#define NP_DockChild_h

#include "DOCK_Child.h"

class NP_Dock;
class NP_State;
class SI_Notify;

// The base of the node panel's strips: a dockable view that reaches its
// panel and, through it, the panel state, whose changes it hears
// (stateChanged) until the state goes.
class NP_DockChild : public DOCK_Child
{
public:
    NP_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                 UI_Feel *contents);
    ~NP_DockChild() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    NP_Dock *getNPDock() const;
    // The state listened to; none once it is gone.
    NP_State *getState() const { return myState; }

    // The state changed; the strips show it anew.
    virtual void stateChanged();

protected:
    bool onStateChanged(const SI_Notify &note);
    bool onStateDeleted(const SI_Notify &note);

private:
    static const MSG_Handlers<NP_DockChild> theHandlers;
    NP_State *myState = nullptr;
};

#endif
