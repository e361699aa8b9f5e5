#ifndef OP_ExecPrivate_h
#define OP_ExecPrivate_h

// The kept lists of a node's cooks, shared by the source files of OP_Exec.

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "OP_CookWarnings.h"
#include "OP_Exec.h"
#include "UT_ErrorMgr.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// A kept list is made of the steps its node's cook added and of steps of
// the kept lists its inputs answered while it cooked, which it holds so
// that they live as long as it does. Kept lists are never run: a request
// gets copies of the steps, so the steps a kept list shares are never
// changed after their cook.
struct OP_Exec::Registration : EXEC_ProcessList::Registered
{
    Registration(const EXEC_ProcessList::Registered &entry) : EXEC_ProcessList::Registered(entry) {}
};

struct OP_Exec::KeptList
{
    // Declared before the list, so that the steps referring to borrowed
    // steps go first. The list is held in place: one allocation makes the
    // kept list and its list.
    std::vector<KeptPtr> borrowed;
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = nullptr;
    // What a merge into a request needs, gathered on first use: every
    // registration of this list and of the lists it borrowed from, in the
    // order successive merges would have made them; the registrations of
    // each step when a node and context stand for two distinct steps.
    bool mergeReady = false;
    bool sameKeyTwice = false;
    std::vector<Registration> registrations;
    std::unordered_map<const EXEC_ProcessNode *, std::vector<size_t>> keysOf;
    // The result descriptor of the step, once computed: whether it could
    // be, and the errors reported on the way (those of the lists it
    // borrowed from included), reported again with every answer.
    bool descDone = false;
    bool descOk = false;
    UT_ErrorList descErrors;
    // Cooked while a continuous bloc was open on the node: its steps carry
    // no cache list.
    bool uncached = false;
    // The warnings the node's own cook added, handed again to a collector
    // with every answer (those of the lists it borrowed from with them).
    std::vector<OP_CookWarnings::Warning> warnings;
    // When the node last used the list (see OP_Exec::keepList).
    uint32_t useStamp = 0;
    // Marks of the walks through borrowing (see nextWalkMark), so that a
    // walk keeps no set of the lists it has entered.
    mutable uint64_t walkMark = 0;
    static uint64_t nextWalkMark()
    {
        static uint64_t last = 0;
        return ++last;
    }
    // Names the list to a warning collector: unique for the process.
    uint64_t serial = nextSerial();

    static uint64_t nextSerial()
    {
        static uint64_t last = 0;
        return ++last;
    }
};

namespace {

inline void
addToCaller(const UT_ErrorList &errors)
{
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addErrors(errors);
}

} // namespace

#endif
