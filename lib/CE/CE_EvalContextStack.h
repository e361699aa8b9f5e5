#ifndef CE_EvalContextStack_h
#define CE_EvalContextStack_h

#include <vector>

class OP_Node;
class XPR_EvalContext;

// The expression context of a curve feel's node around the drawing of its
// segments: made from the node on first use and kept, pushed and popped in
// pairs. A push without a node pushes nothing, and its pop pops nothing.
class CE_EvalContextStack
{
public:
    CE_EvalContextStack() = default;
    ~CE_EvalContextStack();
    CE_EvalContextStack(const CE_EvalContextStack &) = delete;
    CE_EvalContextStack &operator=(const CE_EvalContextStack &) = delete;

    void push(OP_Node *node);
    void pop();
    // The node changed: the context goes.
    void reset();

private:
    XPR_EvalContext *myContext = nullptr;
    std::vector<char> myPushes;
};

#endif
