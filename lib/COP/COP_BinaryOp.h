#ifndef COP_BinaryOp_h
#define COP_BinaryOp_h

#include "COP_Node.h"

class IM_BinaryOp;
class PRM_DeclList;

// The base of the arithmetic blend nodes (add, difference, multiply,
// subtract): both inputs required, with equal channel counts, each
// optionally premultiplied before the blend. Node types supply the blend.
class COP_BinaryOp : public COP_Node
{
public:
    COP_BinaryOp(const char *name, OP_Node *parent, OP_Operator *op, bool hasPremult);
    ~COP_BinaryOp() override;

    // "A Image" for 0, "B Image" otherwise.
    const char *getInputLabel(unsigned index) const override;
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // The node type's operation (the caller's reference), or null.
    virtual IM_BinaryOp *newBlendOp(const IM_Context &context) = 0;

    bool hasPremult() const { return myHasPremult; }

    // Appends "premultiply_a" and "premultiply_b" (both off) as asked.
    static void addPremultiplyParms(PRM_DeclList *list, bool addA, const char *labelA, bool addB,
                                    const char *labelB);

private:
    bool myHasPremult;
};

#endif
