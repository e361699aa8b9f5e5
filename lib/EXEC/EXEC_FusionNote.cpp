/*
 * Holds a counted reference to the operation, guards the run with a mutex and tells input notes
 * apart by identity.
 */
#include "EXEC_FusionNote.h"

#include "IM_Op.h"

EXEC_FusionNote::EXEC_FusionNote(const IM_Context &context, int generation,
                                 const std::shared_ptr<EXEC_FusionNote> &input, IM_Op *op)
    : myContext(context), myGeneration(generation), myInput(input), myHasInput(bool(input)),
      myOp(op)
{
    if (myOp)
        IM_Op::incRef(myOp);
}

EXEC_FusionNote::~EXEC_FusionNote()
{
    IM_Op::decRef(myOp);
}

void
EXEC_FusionNote::setRun(const Run &run)
{
    std::lock_guard<std::mutex> hold(myRunLock);
    myRun = run;
}

EXEC_FusionNote::Run
EXEC_FusionNote::getRun() const
{
    std::lock_guard<std::mutex> hold(myRunLock);
    return myRun;
}

bool
EXEC_FusionNote::hasInput(const std::shared_ptr<EXEC_FusionNote> &input) const
{
    // myHasInput outlives the weak pointer: once the input note is gone, lock gives null, yet a
    // null input must still not match.
    if (!input || !myHasInput)
        return !input && !myHasInput;
    return myInput.lock() == input;
}
