#ifndef EXEC_ProcessList_h
#define EXEC_ProcessList_h

#include "IM_Context.h"
#include "IM_Region.h"
#include "MSG_Address.h"

#include <cstddef>
#include <map>
#include <vector>

class EXEC_ProcessNode;
class IM_Op;

// The plan of work of one render request: steps in the order they were
// added (an input always before the steps that read it), the last one being
// the final step whose result the request wants. Nodes build it on the main
// thread; the executioner takes it over, prepares, plans and runs it.
//
// The step map remembers which step produces a node's output in a context,
// so that plans that nodes built separately share the steps they have in
// common when they are merged.
class EXEC_ProcessList
{
public:
    typedef std::map<IM_Context, EXEC_ProcessNode *> ContextMap;
    typedef std::map<MSG_Address, ContextMap> StepMap;

    EXEC_ProcessList();
    // Deletes the steps.
    ~EXEC_ProcessList();

    EXEC_ProcessList(const EXEC_ProcessList &) = delete;
    EXEC_ProcessList &operator=(const EXEC_ProcessList &) = delete;

    // A new step running op (which it references; the caller keeps its own
    // reference) over the input steps, appended to the list. Inputs and op
    // may be null.
    EXEC_ProcessNode *addOp(IM_Op *op);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *in0);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1,
                            EXEC_ProcessNode *in2);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1,
                            EXEC_ProcessNode *in2, EXEC_ProcessNode *in3);
    EXEC_ProcessNode *addOp(IM_Op *op, const std::vector<EXEC_ProcessNode *> &inputs);

    int getNumSteps() const { return int(mySteps.size()); }
    EXEC_ProcessNode *getStep(int i) const { return mySteps[size_t(i)]; }
    // The last step; null for an empty list.
    EXEC_ProcessNode *getFinalStep() const { return mySteps.empty() ? nullptr : mySteps.back(); }

    // The part of the final step's result the request wants.
    void setResultRegion(const IM_Region &region) { myResultRegion = region; }
    const IM_Region &getResultRegion() const { return myResultRegion; }
    // How many cache-carrying steps, counted down from the final step along
    // each path, may store their results in the image cache; -1 for all.
    void setCacheDepth(int depth) { myCacheDepth = depth; }
    int getCacheDepth() const { return myCacheDepth; }

    // The step registered for a node's output in a context, or null.
    EXEC_ProcessNode *findStep(const MSG_Address &node, const IM_Context &context) const;
    // Registers (or replaces) the step of a node's output in a context.
    void setStep(const MSG_Address &node, const IM_Context &context, EXEC_ProcessNode *step);
    const StepMap &getStepMap() const { return myStepMap; }

    // Copies into this list what the given step of the other list needs,
    // reusing the steps both lists have registered for the same node and
    // context, and answers the copy of the step.
    EXEC_ProcessNode *merge(const EXEC_ProcessList &other, EXEC_ProcessNode *step);

    // Fuses steps whose operations combine and deletes the steps nothing
    // consumes, the final step excepted.
    void prepare();

private:
    std::vector<EXEC_ProcessNode *> mySteps;
    IM_Region myResultRegion;
    int myCacheDepth;
    StepMap myStepMap;
};

#endif
