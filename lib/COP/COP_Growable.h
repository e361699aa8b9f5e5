#ifndef COP_Growable_h
#define COP_Growable_h

#include "COP_FilterOp.h"

class OP_ActionParmTwoIndices;
class OP_NotifyInputOutput;
template <class Owner>
class MSG_Handlers;

// The base of image nodes whose input list grows as inputs are connected.
// It turns the node's own input notifications into three operations a node
// type overrides to keep per-input parameters in step with its inputs.
class COP_Growable : public COP_FilterOp
{
public:
    COP_Growable(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Growable() override;

    // "inputadded", "inputchanged" and "inputremoved" addressed to this node
    // call the matching operation below; every message then goes on to the
    // node's own handling.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Each does nothing here.
    virtual void inputAdded(unsigned index);
    virtual void inputChanged(unsigned index);
    virtual void inputRemoved(unsigned index);

protected:
    // Moves an entry of the list the action names (by id, else by name)
    // and the input of the same position with it; an error when either
    // cannot move.
    void moveListItemAndInput(const OP_ActionParmTwoIndices &move);

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Growable> theHandlers;
    // The node's own input changes; those of other nodes are theirs.
    void onInputAdded(const OP_NotifyInputOutput &note);
    void onInputChanged(const OP_NotifyInputOutput &note);
    void onInputRemoved(const OP_NotifyInputOutput &note);
};

#endif
