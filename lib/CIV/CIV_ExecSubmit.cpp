/*
 * Passes a process list to the installed target, or else to the executioner.
 */
#include "CIV_ExecSubmit.h"

#include "EXEC_Executioner.h"
#include "EXEC_ProcessList.h"

namespace {
// Not owned: setTarget replaces the pointer and deletes nothing.
CIV_ExecSubmit::Target *theTarget = nullptr;
} // namespace

CIV_ExecSubmit::Target::~Target() = default;

int
CIV_ExecSubmit::submit(EXEC_ProcessList *list, const MSG_Address &requester, int priority,
                       int sliceLimit)
{
    if (theTarget)
        return theTarget->submit(list, requester, priority, sliceLimit);
    if (EXEC_Executioner *exec = EXEC_Executioner::get())
        return exec->submit(list, requester, priority, sliceLimit);
    // The caller has already given the list up, so it must be freed here.
    delete list;
    return -1;
}

void
CIV_ExecSubmit::setTarget(Target *target)
{
    theTarget = target;
}

CIV_ExecSubmit::Target *
CIV_ExecSubmit::getTarget()
{
    return theTarget;
}
