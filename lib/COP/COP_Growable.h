#ifndef COP_Growable_h
#define COP_Growable_h

#include "COP_FilterOp.h"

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
};

#endif
