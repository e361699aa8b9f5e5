/*
 * Creates the node's expression context on demand and remembers for each push whether it reached
 * the expression stack.
 */
#include "CE_EvalContextStack.h"

#include "OP_Node.h"
#include "XPR_EvalContext.h"

CE_EvalContextStack::~CE_EvalContextStack()
{
    reset();
}

void
CE_EvalContextStack::reset()
{
    delete myContext;
    myContext = nullptr;
}

void
CE_EvalContextStack::push(OP_Node *node)
{
    if (node && !myContext)
        myContext = node->createExprContext();
    const bool pushed = node && myContext;
    if (pushed)
        XPR_EvalContext::push(myContext);
    // Recorded even when nothing was pushed, so that the matching pop() leaves outer contexts
    // alone.
    myPushes.push_back(pushed);
}

void
CE_EvalContextStack::pop()
{
    if (myPushes.empty())
        return;
    if (myPushes.back())
        XPR_EvalContext::pop();
    myPushes.pop_back();
}
