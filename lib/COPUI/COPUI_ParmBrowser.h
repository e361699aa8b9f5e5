#ifndef COPUI_ParmBrowser_h
#define COPUI_ParmBrowser_h

#include "SI_ScrollFinite.h"

class COPUI_NotifyParmBrowser;
class COPUI_Notify;
class COPUI_ParmState;
class OP_Node;
class PRM_Base;
class PRM_List;
class SI_Expandable;
class SI_Notify;

// A scrolling tree of the state's nodes, each with its parameters (groups
// as sub-trees, hidden parameters left out) and a toggle per parameter. The
// tree is built anew on every "state_changed" of the state; a tick changed
// elsewhere only sets the matching toggle.
class COPUI_ParmBrowser : public SI_ScrollFinite
{
public:
    explicit COPUI_ParmBrowser(COPUI_ParmState *state);
    ~COPUI_ParmBrowser() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    virtual void rebuild();
    virtual void addNode(OP_Node *node);
    // True when anything was added.
    virtual bool addParms(OP_Node *node, PRM_List *list, SI_Expandable *parent);
    virtual bool addParm(OP_Node *node, PRM_Base *parm, SI_Expandable *parent);
    virtual void updateParm(OP_Node *node, PRM_Base *parm);

    COPUI_ParmState *getState() const { return myState; }

private:
    void onStateChanged(const SI_Notify &note);
    void onStateDeleted(const SI_Notify &note);
    void onParmNotify(const COPUI_NotifyParmBrowser &note);
    static const MSG_Handlers<COPUI_ParmBrowser> theHandlers;

    COPUI_ParmState *myState;
};

#endif
