#ifndef OP_SetEvalContext_h
#define OP_SetEvalContext_h

#include "OP_EvalContext.h"

// A context through which a plug-in reads and changes the parameters,
// inputs and variable-list groups of a node. With the key flag set, values
// set on user-set parameters at frames without a key become keys.
class OP_SetEvalContext : public OP_EvalContext
{
public:
    // Neither the list nor the node is owned; either may be null.
    OP_SetEvalContext(PRM_List *list, OP_Node *node, bool keyFlag)
        : OP_EvalContext(list, node), myKeyFlag(keyFlag)
    {
    }
    ~OP_SetEvalContext() override;

    bool getKeyFlag() const { return myKeyFlag; }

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
    // The clone has the key flag cleared.
    PI_EvalContext *clone() const override;

private:
    bool myKeyFlag;
};

#endif
