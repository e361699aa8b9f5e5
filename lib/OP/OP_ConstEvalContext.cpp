/*
 * Answers the calls made on an evaluation context that must leave its node alone. The changing
 * calls ignore their arguments, print a line and return false, so the caller learns of the refusal
 * from the result and can go on. getNumInputs still reads from the node.
 */
#include "OP_ConstEvalContext.h"

#include "OP_Node.h"
#include "OS_Printf.h"

OP_ConstEvalContext::~OP_ConstEvalContext() = default;

bool
OP_ConstEvalContext::setParmValue(const UT_Value &, const char *, const UT_Frame &, bool)
{
    OSprintf("Cannot call setParmValue now\n");
    return false;
}

bool
OP_ConstEvalContext::setBinaryParm(const void *, int64_t, int, const char *)
{
    OSprintf("Cannot setBinary now\n");
    return false;
}

bool
OP_ConstEvalContext::setSequenceParmRange(int, int)
{
    OSprintf("Cannot call setSequenceParmRange now!\n");
    return false;
}

bool
OP_ConstEvalContext::enableParm(bool, const char *)
{
    OSprintf("Cannot call enableParm now!\n");
    return false;
}

// Nothing is printed here, because asking is not yet an attempt to change.
bool
OP_ConstEvalContext::canSetParameter(const char *, const UT_Frame &)
{
    return false;
}

bool
OP_ConstEvalContext::getNumInputs(int &count)
{
    // Counts the connected inputs, not the slots. Without a node the count is 0 and the answer
    // false.
    count = myNode ? int(myNode->getNumConnectedInputs()) : 0;
    return myNode != nullptr;
}

bool
OP_ConstEvalContext::addInput()
{
    OSprintf("Cannot call addInput now!\n");
    return false;
}

bool
OP_ConstEvalContext::removeInput(int)
{
    OSprintf("Cannot call removeInput now!\n");
    return false;
}

bool
OP_ConstEvalContext::addVarListGroup(const char *, const char *)
{
    OSprintf("Cannot add var list groups now!\n");
    return false;
}

bool
OP_ConstEvalContext::removeVarListGroup(const char *, int)
{
    OSprintf("Cannot remove var list groups now!\n");
    return false;
}

bool
OP_ConstEvalContext::moveVarListGroup(const char *, int, int)
{
    OSprintf("Cannot move var list groups now!\n");
    return false;
}

// The copy is a new object, but it shares the list and node pointers.
PI_EvalContext *
OP_ConstEvalContext::clone() const
{
    return new OP_ConstEvalContext(myList, myNode);
}
