#ifndef COP_UnPremultiply_h
#define COP_UnPremultiply_h

#include "COP_Premultiply.h"

// Divides the colour of a premultiplied image by its alpha. The input check
// (input 0 connected, at least 4 channels) and the cook are premultiply's;
// only the operation differs.
class COP_UnPremultiply : public COP_Premultiply
{
public:
    COP_UnPremultiply(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_UnPremultiply() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

protected:
    // An IM_UnPremultiply.
    IM_Op *createOp() const override;
};

#endif
