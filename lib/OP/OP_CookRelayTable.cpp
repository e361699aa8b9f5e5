/*
 * Finds relays by key in an open-addressed table with linear probing. Key 0 marks a free slot, so
 * callers must use other keys. insert may call grow, which moves the relays and ends earlier
 * pointers and references.
 */
#include "OP_CookRelayTable.h"

OP_CookRelay *
OP_CookRelayTable::find(uint32_t key)
{
    if (myCount == 0)
        return nullptr;
    for (size_t k = key & myMask;; k = (k + 1) & myMask)
    {
        if (mySlots[k].key == key)
            return &mySlots[k];
        if (mySlots[k].key == 0)
            return nullptr;
    }
}

OP_CookRelay &
OP_CookRelayTable::insert(uint32_t key)
{
    if (OP_CookRelay *found = find(key))
        return *found;
    // Staying at most half full guarantees the free slot that ends each probe.
    if (2 * (myCount + 1) > mySlots.size())
        grow();
    size_t k = key & myMask;
    while (mySlots[k].key != 0)
        k = (k + 1) & myMask;
    mySlots[k] = OP_CookRelay();
    mySlots[k].key = key;
    ++myCount;
    return mySlots[k];
}

void
OP_CookRelayTable::clear()
{
    mySlots.assign(mySlots.size(), OP_CookRelay());
    myCount = 0;
}

void
OP_CookRelayTable::grow()
{
    size_t needed = 0;
    for (const OP_CookRelay &relay : mySlots)
        needed += relay.key != 0 && !relay.isSpent();
    size_t size = 64;
    // For 20 live relays, 84 rounds up to 128.
    while (size < 4 * (needed + 1))
        size *= 2;
    std::vector<OP_CookRelay> old(size);
    old.swap(mySlots);
    myMask = mySlots.size() - 1;
    myCount = 0;
    for (const OP_CookRelay &relay : old)
        if (relay.key != 0 && !relay.isSpent())
            insert(relay.key) = relay;
}
