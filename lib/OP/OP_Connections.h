#ifndef OP_Connections_h
#define OP_Connections_h

#include "OP_Base.h"
#include "OP_Input.h"
#include "OP_Output.h"

#include <vector>

class OP_KeptText;
class OP_ActionMoveItem;
class OP_Exec;
class OP_Node;
class OP_Parameters;
class OP_NotifyInputOutput;
template <class Owner>
class MSG_Handlers;

// The connection layer of every node: its input slots (each fed by one
// output of another node), its output slots (each with the nodes it feeds),
// the export flags that lead inputs and outputs out of the node's group,
// and the parent network.
//
// A node N is in the consumer list of output k of node S exactly when some
// input of N has source S and output index k; every operation below keeps
// that true, also when outputs are inserted, moved or removed. Changes
// record their inverse for undo with the parent network (a node without a
// parent records none) and deliver their notifications at once, to the node
// itself and then to its listeners. Refusals report an "OP" error and
// change nothing.
class OP_Connections : public OP_Base
{
public:
    // However many inputs or outputs an operator allows, a node has at
    // most this many slots of each kind.
    static constexpr unsigned theSlotLimit = 65536;

    // Makes the operator's minimum numbers of empty inputs and outputs.
    OP_Connections(const char *name, OP_Node *parent, OP_Operator *op);
    // Disconnects the consumers and the inputs, without undo.
    ~OP_Connections() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Also marks the parent changed.
    void setChanged() override;
    // Delivers "outofdate" at once to every consumer of every output, then
    // posts it with the same stamp to the listeners.
    void setOutOfDate(const UT_FrameRange &range, uint64_t stamp) override;

    // The node feeding the network input to which the child's exported
    // input leads; networks implement it. Here a diagnostic and null.
    virtual OP_Connections *getExportedInput(const OP_Connections *child, unsigned index) const;
    virtual const char *getInputLabel(unsigned index) const;
    virtual const char *getOutputLabel(unsigned index) const;
    // "/nodes" followed by the full path; true.
    virtual bool getMessagePath(UT_CharString &out) const;
    virtual void setParent(OP_Node *parent);
    // The source of an input; an exported input is resolved by the parent.
    virtual OP_Connections *getInput(unsigned index) const;
    // The consumers outside the network of the network output to which the
    // child's exported output leads; networks implement it. Here a
    // diagnostic and null.
    virtual const OP_NodeList *getExportedOutputList(const OP_Connections *child,
                                                     unsigned index) const;
    // Move a slot in front of the one at "to" (to = count: last). No undo
    // is recorded here; the "moveinput" and "moveoutput" actions record it.
    virtual bool moveInput(unsigned from, unsigned to);
    virtual bool moveOutput(unsigned from, unsigned to);
    // Append empty slots up to and including the index.
    virtual bool ensureInput(unsigned index);
    virtual bool ensureOutput(unsigned index);

    unsigned getNumInputs() const { return unsigned(myInputs.size()); }
    // The node as its parameter, cooking and node layers, or null where it
    // has no such layer: what a dynamic_cast would answer, kept by those
    // layers while they are alive, so that the walks along inputs of a long
    // chain cast nothing per step.
    OP_Parameters *asParameters() const { return myAsParameters; }
    OP_Exec *asExec() const { return myAsExec; }
    OP_Node *asNode() const { return myAsNode; }
    unsigned getNumConnectedInputs() const;
    // The operator's bounds; -1 is unlimited.
    int getMaxInputs() const;
    unsigned getNumOutputs() const { return unsigned(myOutputs.size()); }
    int getMaxOutputs() const;
    // No range check.
    unsigned getInputOutputIndex(unsigned index) const { return myInputs[index].output; }
    // The slot itself; null out of range.
    const OP_Input *getInputSlot(unsigned index) const;
    // Null out of range.
    const OP_NodeList *getOutputList(unsigned index) const;
    // For an exported output with a parent, the parent's resolution; else
    // null.
    const OP_NodeList *getExportedOutputNodes(unsigned index) const;
    OP_Node *getParent() const { return myParent; }
    bool isInputExported(unsigned index) const;
    bool isOutputExported(unsigned index) const;

    // True when the node is this node or lies downstream of it.
    bool reaches(const OP_Connections *node) const;

    bool setInput(unsigned index, OP_Connections *source, unsigned output = 0);
    bool insertInput(unsigned index, OP_Connections *source, unsigned output = 0);
    bool appendInput() { return insertInput(getNumInputs(), nullptr, 0); }
    bool removeInput(unsigned index);
    bool insertOutput(unsigned index);
    bool appendOutput() { return insertOutput(getNumOutputs()); }
    bool removeOutput(unsigned index);
    bool exportInput(unsigned index, bool exported);
    bool exportOutput(unsigned index, bool exported);
    // Disconnect the inputs fed by the node (through one output of it), in
    // index order; stop at the first failure.
    bool disconnectFrom(const OP_Connections *node);
    bool disconnectOutputFrom(const OP_Connections *node, unsigned output);
    // The two halves that keep the consumer lists: this node (the source)
    // adds a consumer to output k, and drops the consumer from the output
    // unless another of its inputs than "input" still reads it.
    bool connectOutput(unsigned output, OP_Connections *consumer);
    bool disconnectOutput(unsigned output, OP_Connections *consumer, unsigned input);

    void getFullPath(UT_CharString &out) const;
    UT_CharString getFullPath() const;
    // The path below the ancestor; out is left alone when the ancestor's
    // path does not lead here.
    void getRelativePath(const OP_Connections *ancestor, UT_CharString &out) const;
    // The name of the top-most ancestor, or this node's own.
    const UT_CharString &getProjectName() const;

    // Connection text; each is true when the stream reports no error.
    // An unconnected slot whose source the load could not make is written
    // with the source the text gave it (kept may be null).
    bool saveInputList(int indent, OS_Stream &os, const OP_KeptText *kept = nullptr) const;
    bool saveInputConnections(int indent, OS_Stream &os) const;
    bool saveOutputConnections(int indent, OS_Stream &os) const;
    // Asks for the memory of the input list, which the node's text is
    // about to read.
    void prefetchInputs() const
    {
        if (!myInputs.empty())
            __builtin_prefetch(myInputs.data());
    }
    void prefetchOutputs() const
    {
        if (!myOutputs.empty())
            __builtin_prefetch(myOutputs.data());
    }

    // Marks for a walk over many nodes without a set of those seen: a pass
    // number no node carries yet, and a node's mark. The loop check uses
    // the same marks, so a walk must not run one meanwhile.
    static uint64_t newVisitPass();
    uint64_t getVisitPass() const { return myVisitPass; }
    void setVisitPass(uint64_t pass) const { myVisitPass = pass; }

protected:
    // The next setOutOfDate leaves the consumers alone: they already know,
    // and nothing has read the node since.
    void holdNextNotice(bool hold) { myHoldNotice = hold; }
    // Set by each layer's constructor and cleared by its destructor.
    void setAsParameters(OP_Parameters *layer) { myAsParameters = layer; }
    void setAsExec(OP_Exec *layer) { myAsExec = layer; }
    void setAsNode(OP_Node *layer) { myAsNode = layer; }

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<OP_Connections> theHandlers;
    void onMoveInput(const OP_ActionMoveItem &move);
    void onMoveOutput(const OP_ActionMoveItem &move);
    void moveItemAndRecord(const OP_ActionMoveItem &move, bool inputs);
    void onOutputRemoved(const OP_NotifyInputOutput &note);
    // A request no layer of the node handles goes to its network.
    MSG_Message *askParent(MSG_Message *msg);

    // Delivers an out-of-date notice to every consumer of every output.
    void notifyConsumersOutOfDate(const UT_FrameRange &range, uint64_t stamp);

    bool hasOtherInputFrom(const OP_Connections *source, unsigned output,
                           unsigned input) const;
    unsigned inputLimit() const;
    unsigned outputLimit() const;
    // Adds empty slots to items up to index, each recorded for undo as the
    // removeAction that takes it away again and announced as addedNotice;
    // an index at or past limit is refused with the error tooMany.
    template <class T>
    bool growTo(std::vector<T> &items, unsigned index, unsigned limit, int tooMany,
                const char *undoName, int removeAction, int addedNotice);
    // True when a slot can be inserted at index among count: otherwise
    // false with the error tooMany (count, limit) when count reaches limit,
    // or beyondEnd (index + 1, count) when index lies past the end.
    bool canInsert(unsigned index, unsigned count, unsigned limit, int tooMany, int beyondEnd);
    // True when index names one of count slots; otherwise false with the
    // error beyondEnd (index + 1, count).
    bool hasSlot(unsigned index, unsigned count, int beyondEnd);
    // Records for undo, within the network's block, the removeAction that
    // takes the slot added at index away again.
    void undoAdded(int removeAction, unsigned index);
    // After slots moved: the node changed and out of date, and each place
    // first to last (all below count) announced as changedNotice.
    void notifyMoved(unsigned first, unsigned last, unsigned count, int changedNotice);
    // Calls f(consumer) once for each consumer of the outputs from "first"
    // on, in output then list order.
    template <class F>
    void forEachConsumer(unsigned first, F f) const;
    // Gives every consumer input fed by this node the output index that
    // newIndex maps its old one to.
    void renumberConsumers(const std::vector<unsigned> &newIndex);
    void notifyIndex(int code, unsigned index);
    void virtualMember(const char *operation, int line) const;

    std::vector<OP_Input> myInputs;
    std::vector<OP_Output> myOutputs;
    OP_Node *myParent;
    // Marks of the loop check and of other walks, compared with their
    // pass number.
    mutable uint64_t myVisitPass = 0;
    OP_Parameters *myAsParameters = nullptr;
    OP_Exec *myAsExec = nullptr;
    OP_Node *myAsNode = nullptr;
    bool myHoldNotice = false;
};

#endif
