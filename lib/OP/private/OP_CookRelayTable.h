#ifndef OP_CookRelayTable_h
#define OP_CookRelayTable_h

#include "OP_CookRelay.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The relays by address value, in one array probed from the value on: the
// nodes of a chain have addresses given one after the other, so that a
// cook pass walks along the array instead of through scattered entries.
// A relay stays when its node is idle again, for the next pass.
class OP_CookRelayTable
{
public:
    OP_CookRelay *find(uint32_t key);
    // Found or added; an addition may move every relay.
    OP_CookRelay &insert(uint32_t key);
    void clear();

private:
    // Makes room for more than twice the relays still needed: idle ones
    // with nothing to tell are left behind (those of deleted nodes among
    // them), so that the array follows the nodes that cook.
    void grow();

    std::vector<OP_CookRelay> mySlots;
    size_t myMask = 0;
    size_t myCount = 0;
};

#endif
