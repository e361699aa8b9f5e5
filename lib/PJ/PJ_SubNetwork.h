#ifndef PJ_SubNetwork_h
#define PJ_SubNetwork_h

#include "COP_Network.h"

class EXEC_Notify;
template <class Owner>
class MSG_Handlers;

class OP_Creator;
class PJ_Network;

// The top network of a project that a file group loaded: the
// "filesubgroup" node type. It has no parent; its exported inputs are
// resolved through the file group that owns it, the outcomes of requests
// it does not answer go on to that file group, and the file group's
// cooking state counts the cooks inside it. Its creator
// is kept here and never put in the node-type table, so no project file
// can create one by name.
class PJ_SubNetwork : public COP_Network
{
public:
    PJ_SubNetwork(const char *name, OP_Node *parent, OP_Operator *op);
    ~PJ_SubNetwork() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Null at or beyond the input count; an exported input is the owner's
    // network input behind it, or null without an owner.
    OP_Connections *getInput(unsigned index) const override;
    // The file group that owns it: its tile shows the group's layers
    // cooking.
    OP_Exec *getCookStateOwner() const override;

    // The file group that loaded this network; null until its load
    // succeeded.
    void setOwner(PJ_Network *owner) { myOwner = owner; }
    PJ_Network *getOwner() const { return myOwner; }

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    // Make and destroy the creator; start does nothing when it exists.
    // Stop deletes the operator: every network of this type must be gone.
    static void start();
    static void stop();
    // A new network of this type with no parent; null before start.
    static PJ_SubNetwork *createNetwork(const char *name);

private:
    PJ_Network *myOwner = nullptr;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<PJ_SubNetwork> theHandlers;
    // The outcomes the network does not answer go to the file group.
    MSG_Message *onForwardedExecNotify(EXEC_Notify *note);
};

#endif
