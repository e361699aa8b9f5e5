#ifndef OP_CookRelay_h
#define OP_CookRelay_h

#include "MSG_Address.h"
#include "OP_CookState.h"

#include <cstdint>
#include <vector>

// A node whose listeners were told, or are to be told, a state other than
// idle. A cook pass changes the state of every node of a chain four times
// and many of them within one turn of the queue, where nobody can see the
// states in between: the listeners are told once per turn, only the step
// from what they were told last to the state now, and nothing when a node
// ended where it started.
struct OP_CookRelay
{
    // The node's address value; 0 for a free slot.
    uint32_t key = 0;
    bool queued = false;
    OP_CookState now;
    OP_CookState told;
    // The node's listeners; null once the node is gone (see
    // OP_Exec::forgetCookState), its relay left idle then.
    const std::vector<MSG_Address> *listeners = nullptr;

    // Idle, told so, and not waiting for the turn's end.
    bool isSpent() const { return !queued && now.isIdle() && told.isIdle(); }
};

#endif
