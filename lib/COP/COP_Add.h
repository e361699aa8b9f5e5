/*
 * Declares the node type that adds two inputs; the blending class comes from newBlendOp, the
 * static functions describe, create and register the type.
 */
#ifndef COP_Add_h
#define COP_Add_h

#include "COP_BinaryOp.h"

class OP_Operator;

// A plus B, channel by channel.
class COP_Add : public COP_BinaryOp
{
public:
    COP_Add(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Add() override;

    IM_BinaryOp *newBlendOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
