#ifndef OP_ConstEvalContext_h
#define OP_ConstEvalContext_h

#include "OP_EvalContext.h"

// A context through which a plug-in reads the parameters and inputs of a
// node but changes nothing: every change is refused with a printed message
// and a false answer.
class OP_ConstEvalContext : public OP_EvalContext
{
public:
    // Neither the list nor the node is owned; either may be null.
    OP_ConstEvalContext(PRM_List *list, OP_Node *node) : OP_EvalContext(list, node) {}
    ~OP_ConstEvalContext() override;

    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                      bool notify) override;
    bool setBinaryParm(const void *data, int64_t size, int flag, const char *name) override;
    bool setSequenceParmRange(int start, int end) override;
    bool enableParm(bool enable, const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    bool getNumInputs(int &count) override;
    bool addInput() override;
    bool removeInput(int index) override;
    bool addVarListGroup(const char *listName, const char *second) override;
    bool removeVarListGroup(const char *listName, int index) override;
    bool moveVarListGroup(const char *listName, int from, int to) override;
    PI_EvalContext *clone() const override;
};

#endif
