#ifndef OP_ExprContext_h
#define OP_ExprContext_h

#include "XPR_EvalContext.h"

class OP_Node;

// What a node's parameter expressions see: the variables W, H and Z (width,
// height and white level of an input image: W alone is input 0, W1 and W01
// input 1), the globals of the node's project and, where the project has
// globals, any environment variable; references to parameters of this node
// or of another node of the project; and where their errors go. What it
// cannot answer goes on to the context below it.
class OP_ExprContext : public XPR_EvalContext
{
public:
    // The node is not owned; the node owns its context.
    explicit OP_ExprContext(OP_Node *node) : myNode(node) {}
    ~OP_ExprContext() override;

    // None: the function registry serves.
    XPR_Function *findFunction(const char *name) override;
    bool getVariable(const char *name, UT_Value &result) override;
    // The value of that name in the group "<project>/Globals" of the
    // preferences, or null.
    PREF_Value *findGlobal(const char *name) override;
    bool getParmValue(const std::vector<UT_Value> &path, const std::vector<UT_Value> &names,
                      const UT_Value &time, UT_Value &result) override;
    // An abort error whose text is the message.
    void addError(const char *message, int start, int end) override;
    // The node's project name; null without a node.
    const char *getProjectName() const;

    OP_Node *getNode() const { return myNode; }

private:
    // The frame of the evaluation: the variable F of the innermost context.
    float currentFrame();
    bool getImageVariable(const char *name, UT_Value &result);

    OP_Node *myNode;
};

#endif
