#ifndef OP_CookRelays_h
#define OP_CookRelays_h

#include "OP_CookRelayTable.h"

#include <cstdint>
#include <vector>

class MSG_Queue;

// By node address value, which the queue never gives again, and the
// nodes whose state changed in this turn, in the order of their first
// change; both of the queue of the serial number.
struct OP_CookRelays
{
    OP_CookRelayTable relays;
    std::vector<uint32_t> changed;
    uint64_t serial = 0;

    // The relays of the queue, emptied when the queue is another one than
    // the last asked about.
    static OP_CookRelays &of(const MSG_Queue &queue);
};

#endif
