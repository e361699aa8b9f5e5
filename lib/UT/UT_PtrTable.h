#ifndef UT_PtrTable_h
#define UT_PtrTable_h

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A hash table of pointers in one flat array, placed by a 64-bit hash that
// the caller computes (open addressing, linear probing). Lookups read one
// or two cache lines of the array and, where the hash alone does not tell
// entries apart, the caller's match; nothing is allocated per entry, so a
// table of many entries costs one block to make, fill and give back.
//
// For a key that is a pointer or an integer, hashKey() is one-to-one: equal
// hashes mean equal keys, and a match need not read the item at all (an item
// may then be looked for after it was destroyed). For other keys, entries of
// equal hash are all kept and the match tells them apart. The hash must mix
// all of the key's bits into the low ones: keys that agree in their low bits
// (such as numbers from a counter, a table size apart) would otherwise pile
// up in one run.
template <typename T>
class UT_PtrTable
{
public:
    UT_PtrTable() = default;

    size_t size() const { return myCount; }
    bool empty() const { return myCount == 0; }

    // Adds an item under a hash; an item already there is not looked for.
    // Null items are not stored.
    void insert(uint64_t hash, T *item)
    {
        if (!item)
            return;
        if ((myCount + 1) * 4 > mySlots.size() * 3)
            grow();
        size_t k = size_t(hash) & myMask;
        while (mySlots[k].item)
            k = (k + 1) & myMask;
        mySlots[k].hash = hash;
        mySlots[k].item = item;
        ++myCount;
    }

    // The first item of that hash for which match(item) is true, or null.
    template <typename Match>
    T *find(uint64_t hash, Match match) const
    {
        if (!myCount)
            return nullptr;
        for (size_t k = size_t(hash) & myMask; mySlots[k].item; k = (k + 1) & myMask)
            if (mySlots[k].hash == hash && match(mySlots[k].item))
                return mySlots[k].item;
        return nullptr;
    }
    // The first item of that hash (for one-to-one hashes, the only one).
    T *find(uint64_t hash) const
    {
        return find(hash, [](const T *) { return true; });
    }

    // Removes the first item of that hash for which match(item) is true;
    // false when there was none.
    template <typename Match>
    bool erase(uint64_t hash, Match match)
    {
        if (!myCount)
            return false;
        size_t k = size_t(hash) & myMask;
        for (; mySlots[k].item; k = (k + 1) & myMask)
            if (mySlots[k].hash == hash && match(mySlots[k].item))
                break;
        if (!mySlots[k].item)
            return false;
        // Later entries of the run that may sit at k move back into the
        // gap, so that no probe stops short of them.
        for (size_t next = (k + 1) & myMask; mySlots[next].item; next = (next + 1) & myMask)
        {
            const size_t home = size_t(mySlots[next].hash) & myMask;
            if (((next - home) & myMask) >= ((next - k) & myMask))
            {
                mySlots[k] = mySlots[next];
                k = next;
            }
        }
        mySlots[k].item = nullptr;
        --myCount;
        return true;
    }
    bool erase(uint64_t hash)
    {
        return erase(hash, [](const T *) { return true; });
    }

    // Asks for the memory where an item of that hash is looked for first.
    void prefetch(uint64_t hash) const
    {
        if (myCount)
            __builtin_prefetch(&mySlots[size_t(hash) & myMask]);
    }

    // Empties the table, keeping its array for what comes in next.
    void clear()
    {
        std::fill(mySlots.begin(), mySlots.end(), Slot());
        myCount = 0;
    }

    // A one-to-one hash of a pointer or integer key, its bits well mixed.
    static uint64_t hashKey(uint64_t key)
    {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        key *= 0xc4ceb9fe1a85ec53ull;
        key ^= key >> 33;
        return key;
    }
    static uint64_t hashKey(const void *key) { return hashKey(uint64_t(uintptr_t(key))); }
    // A hash of a nul-terminated text; null hashes as the empty text.
    static uint64_t hashText(const char *text)
    {
        uint64_t hash = 0xcbf29ce484222325ull;
        if (text)
            for (; *text; ++text)
                hash = (hash ^ uint8_t(*text)) * 0x100000001b3ull;
        return hashKey(hash);
    }

private:
    struct Slot
    {
        uint64_t hash = 0;
        T *item = nullptr;
    };

    void grow()
    {
        std::vector<Slot> old;
        old.swap(mySlots);
        mySlots.resize(old.empty() ? 16 : old.size() * 2);
        myMask = mySlots.size() - 1;
        myCount = 0;
        for (const Slot &slot : old)
            if (slot.item)
                insert(slot.hash, slot.item);
    }

    std::vector<Slot> mySlots;
    size_t myMask = 0;
    size_t myCount = 0;
};

#endif
