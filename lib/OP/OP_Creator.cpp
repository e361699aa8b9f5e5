/*
 * Pairs a node type's operator with plain function pointers: construction makes or adopts the
 * operator, create() hands it to the create function, and cleanup() has to run before destruction
 * for it to be freed.
 */
#include "OP_Creator.h"

#include "OP_Operator.h"

OP_Creator::OP_Creator(CreateFunc create, DefineFunc define, CleanupFunc cleanup)
    : myCreate(create), myDefine(define), myCleanup(cleanup),
      myOperator(define ? define() : nullptr)
{
}

OP_Creator::OP_Creator(CreateFunc create, OP_Operator *op, CleanupFunc cleanup)
    : myCreate(create), myDefine(nullptr), myCleanup(cleanup), myOperator(op)
{
}

OP_Creator::~OP_Creator()
{
    myCreate = nullptr;
    myDefine = nullptr;
    myCleanup = nullptr;
    myOperator = nullptr;
}

OP_Node *
OP_Creator::create(const char *name, OP_Node *parent) const
{
    return myCreate ? myCreate(name, parent, myOperator) : nullptr;
}

void
OP_Creator::cleanup()
{
    if (myCleanup)
        myCleanup();
    // Deleted only after the clean-up function has returned, so that function still runs with the
    // operator alive.
    delete myOperator;
    myOperator = nullptr;
}
