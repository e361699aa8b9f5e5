#ifndef COPUI_IOBrowser_h
#define COPUI_IOBrowser_h

#include "SI_ScrollFinite.h"

class COPUI_IOState;
class COPUI_Notify;
class COPUI_NotifyIOBrowser;
class OP_Node;
class SI_Expandable;
class SI_Notify;

// A scrolling tree of the state's nodes, each with an "Inputs" and an
// "Outputs" group holding a toggle per input or output slot. Built anew on
// every "state_changed"; a tick changed elsewhere only sets its toggle.
class COPUI_IOBrowser : public SI_ScrollFinite
{
public:
    explicit COPUI_IOBrowser(COPUI_IOState *state);
    ~COPUI_IOBrowser() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    virtual void rebuild();
    virtual void addNode(OP_Node *node);
    virtual void addInputs(OP_Node *node, SI_Expandable *parent);
    virtual void addOutputs(OP_Node *node, SI_Expandable *parent);
    virtual void updateInput(OP_Node *node, int index);
    virtual void updateOutput(OP_Node *node, int index);

    COPUI_IOState *getState() const { return myState; }

private:
    void onStateChanged(const SI_Notify &note);
    void onStateDeleted(const SI_Notify &note);
    void onIONotify(const COPUI_NotifyIOBrowser &note);
    static const MSG_Handlers<COPUI_IOBrowser> theHandlers;

    void addSlots(OP_Node *node, SI_Expandable *parent, bool input);
    void update(OP_Node *node, bool input, int index);

    COPUI_IOState *myState;
};

#endif
