#ifndef EXEC_FusionNote_h
#define EXEC_FusionNote_h

#include "IM_CacheNote.h"
#include "IM_Context.h"

#include <cstdint>
#include <memory>
#include <mutex>

class EXEC_ProcessNode;
class IM_Op;

// What a process list fused into the step of a node's output, kept with
// the node's cache list so that a later list of the same graph can take
// the operation over instead of fusing the whole run of steps again (see
// EXEC_ProcessList::prepare): the context and cache generation of the
// step, the note of the input step whose operation was fused into it (none
// for a step that absorbed nothing) and the operation fused from the two
// (none then). The note is valid for a later step of the same node,
// context and generation whose input step has that very note, valid in
// turn: the node and every one up the run are as they were, so fusing
// their operations would give the same operation again.
class EXEC_FusionNote : public IM_CacheNote
{
public:
    // References the operation, which may be null.
    EXEC_FusionNote(const IM_Context &context, int generation,
                    const std::shared_ptr<EXEC_FusionNote> &input, IM_Op *op);
    // Releases the operation.
    ~EXEC_FusionNote() override;

    const IM_Context &getContext() const { return myContext; }
    int getGeneration() const { return myGeneration; }
    // Whether the note was made with this input note (both may be null).
    bool hasInput(const std::shared_ptr<EXEC_FusionNote> &input) const;
    // The input note while it lives; null for a note made without one.
    std::shared_ptr<EXEC_FusionNote> getInput() const { return myInput.lock(); }
    IM_Op *getOp() const { return myOp; }

    // The run of kept steps the note was last found valid for (see
    // EXEC_ProcessNode::setOrigin): the serial of the kept step whose copy
    // carried it and the kept step the run reads (its head's first input).
    // A later copy of that very kept step may stand for the whole run
    // (EXEC_ProcessList::findStandIn). Set while lists prepare, read while
    // nodes build others: guarded.
    struct Run
    {
        uint64_t serial = 0;
        const EXEC_ProcessNode *input = nullptr;
    };
    void setRun(const Run &run);
    Run getRun() const;

private:
    IM_Context myContext;
    int myGeneration;
    // Not owned: the input's note is its own node's, and one that was
    // replaced is gone (which no later note can be mistaken for).
    std::weak_ptr<EXEC_FusionNote> myInput;
    bool myHasInput;
    IM_Op *myOp;
    mutable std::mutex myRunLock;
    Run myRun;
};

#endif
