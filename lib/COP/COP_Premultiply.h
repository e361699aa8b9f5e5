#ifndef COP_Premultiply_h
#define COP_Premultiply_h

#include "COP_Node.h"

class IM_Op;
class OP_Operator;

// Multiplies the colour of a straight image by its alpha.
class COP_Premultiply : public COP_Node
{
public:
    COP_Premultiply(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Premultiply() override;

    // Input 0 connected, with at least 4 channels (COP error 16).
    bool checkInputs(const IM_Context &context) override;
    // One step of createOp's operation on input 0.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

protected:
    // The one-input operation the cook adds: an IM_Premultiply here.
    virtual IM_Op *createOp() const;
};

#endif
