#ifndef COPUI_Node_h
#define COPUI_Node_h

#include "UI_Container.h"

class COPUI_Environment;
class COPUI_Notify;
class OP_Node;
class OP_Notify;
class PJ_Project;
template <class Owner>
class MSG_Handlers;

// The container bound to one node: the base of the widgets that show a
// single node (a node's parameter panel, a drawn network). It listens to
// its environment and its node, and lets go of the node when the node is
// deleted or the environment closes.
class COPUI_Node : public UI_Container
{
public:
    COPUI_Node(COPUI_Environment *environment, UI_Layout *layout, LO_Look *look, int width,
               int height);
    ~COPUI_Node() override;

    // Binds the node (none unbinds); false when it is the node already.
    virtual bool setNode(OP_Node *node);
    OP_Node *getNode() const { return myNode; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    // The environment's current project; none without an environment.
    PJ_Project *getProject() const;

    // "environment_close" and a deleted node end here (the node is let
    // go); the rest goes to the container.
    MSG_Message *handleMessage(MSG_Message *msg) override;

private:
    bool bind(OP_Node *node);

    static const MSG_Handlers<COPUI_Node> theHandlers;
    void onEnvironmentClose(const COPUI_Notify &note);
    void onNodeDeleted(const OP_Notify &note);

    COPUI_Environment *myEnvironment;
    OP_Node *myNode = nullptr;
};

#endif
