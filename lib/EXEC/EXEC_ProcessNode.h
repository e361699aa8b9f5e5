#ifndef EXEC_ProcessNode_h
#define EXEC_ProcessNode_h

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "MSG_Address.h"

#include <cstdint>
#include <vector>

class IM_CacheList;
class IM_Op;

// One step of an image-processing list: an operation with its input steps,
// the context it was made for, the descriptor of its result, the cache
// list of the node whose result it is and the addresses of the nodes that
// want progress messages about it. A step without operation only gathers
// inputs (a join step).
//
// The step holds one reference on its operation and one on its cache list.
// Whenever an input slot is set, replaced or cleared through the step, the
// consumer count of the step it names goes up or down with it.
class EXEC_ProcessNode
{
public:
    EXEC_ProcessNode();
    // Releases the operation and the cache list; the consumer counts of
    // the inputs stay as they are.
    ~EXEC_ProcessNode();

    EXEC_ProcessNode(const EXEC_ProcessNode &) = delete;
    EXEC_ProcessNode &operator=(const EXEC_ProcessNode &) = delete;

    // References the new operation and releases the old one.
    void setOp(IM_Op *op);
    IM_Op *getOp() const { return myOp; }

    void setInputs(const std::vector<EXEC_ProcessNode *> &inputs);
    const std::vector<EXEC_ProcessNode *> &getInputs() const { return myInputs; }
    int getNumInputs() const { return int(myInputs.size()); }
    EXEC_ProcessNode *getInput(int i) const { return myInputs[size_t(i)]; }
    bool hasInput(const EXEC_ProcessNode *step) const;
    // The first slot naming oldStep is set to newStep; nothing happens when
    // oldStep is not an input.
    void replaceInput(EXEC_ProcessNode *oldStep, EXEC_ProcessNode *newStep);
    // How many input slots of other steps name this one.
    int getConsumers() const { return myConsumers; }

    // Attaches the cache list of the node whose result this is, with the
    // context as the key of its entries, and records the list's current
    // generation (0 without a list).
    void setCache(IM_CacheList *list, const IM_Context &context);
    IM_CacheList *getCacheList() const { return myCacheList; }
    int getCacheGeneration() const { return myCacheGeneration; }
    const IM_Context &getContext() const { return myContext; }

    // Whether a consumer may absorb this step's operation.
    void setCombinable(bool combinable) { myCombinable = combinable; }
    bool isCombinable() const { return myCombinable; }

    void addNotifyAddress(const MSG_Address &address) { myNotifyAddresses.push_back(address); }
    const std::vector<MSG_Address> &getNotifyAddresses() const { return myNotifyAddresses; }
    void setNotifyAddresses(const std::vector<MSG_Address> &addresses)
    {
        myNotifyAddresses = addresses;
    }

    const IM_ImgDesc &getResultDesc() const { return myResultDesc; }
    IM_ImgDesc &getResultDesc() { return myResultDesc; }

    // Fuses the first input's operation into this step's when both can be
    // combined into one operation; true when that happened.
    bool combineWithInput();
    // Result descriptors of this step and of everything it depends on;
    // false at the first operation that refuses its inputs.
    bool computeDescs();
    // The order in which the inputs are evaluated (the ones needing most
    // memory first) and the peak memory of this step and its inputs.
    void planInputOrder();
    const std::vector<int> &getInputOrder() const { return myInputOrder; }
    int getInputOrder(int i) const { return myInputOrder[size_t(i)]; }
    uint64_t getPeakMemory() const { return myPeakMemory; }
    // Bytes of the result; 0 while its bit depth is not determined.
    uint64_t getResultSize() const;

    // Posts an EXEC_Notify of the type to the notify addresses through the
    // locked queue; nothing without addresses.
    void notify(int type) const;

private:
    IM_Op *myOp;
    bool myCombinable;
    IM_CacheList *myCacheList;
    IM_Context myContext;
    int myCacheGeneration;
    IM_ImgDesc myResultDesc;
    std::vector<MSG_Address> myNotifyAddresses;
    std::vector<EXEC_ProcessNode *> myInputs;
    std::vector<int> myInputOrder;
    uint64_t myPeakMemory;
    int myConsumers;
};

#endif
