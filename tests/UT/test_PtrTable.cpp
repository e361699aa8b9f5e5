#include "UT_PtrTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace
{

struct Named
{
    const char *name;
};

// Every hash lands in slot 0 of any table: each entry then has to be found
// along one long run, and each removal has to move the rest of it back.
constexpr uint64_t theSameSlot = uint64_t(1) << 40;

} // namespace

// The table against a std::map under random inserts and removals, with
// hashes that share slots (small keys taken as their own hash, and one hash
// for a whole group of keys), so that runs wrap around the end of the array
// and removals from the middle of runs are checked.
TEST(PtrTable, AgreesWithAMapThroughInsertsAndRemovals)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        std::vector<int> items(400);
        UT_PtrTable<int> table;
        std::map<int, int *> model;
        std::mt19937 random(1234 + unsigned(kind));
        auto hashOf = [kind](int key) -> uint64_t {
            if (kind == 0)
                return UT_PtrTable<int>::hashKey(uint64_t(key));
            if (kind == 1)
                return uint64_t(key);
            return theSameSlot * uint64_t(key % 7) + 5;
        };
        for (int step = 0; step < 20000; ++step)
        {
            const int key = int(random() % items.size());
            int *item = &items[size_t(key)];
            auto match = [item](const int *entry) { return entry == item; };
            if (random() % 3 != 0 && !model.count(key))
            {
                table.insert(hashOf(key), item);
                model[key] = item;
            }
            else
            {
                EXPECT_EQ(table.erase(hashOf(key), match), model.erase(key) != 0);
            }
            ASSERT_EQ(table.size(), model.size());
            if (step % 97 == 0)
                for (int k = 0; k < int(items.size()); ++k)
                {
                    int *expect = model.count(k) ? model[k] : nullptr;
                    int *want = &items[size_t(k)];
                    ASSERT_EQ(table.find(hashOf(k), [want](const int *e) { return e == want; }),
                              expect)
                        << "key " << k << " at step " << step;
                }
        }
        table.clear();
        EXPECT_TRUE(table.empty());
        EXPECT_EQ(table.find(hashOf(1)), nullptr);
        EXPECT_FALSE(table.erase(hashOf(1)));
    }
}

// Entries of one hash are all kept and told apart by the match, the first
// one inserted found first; a null item is not stored.
TEST(PtrTable, EqualHashesAreToldApartByTheMatch)
{
    Named a{"alpha"}, b{"beta"}, c{"alpha"};
    UT_PtrTable<Named> table;
    const uint64_t hash = 42;
    table.insert(hash, &a);
    table.insert(hash, &b);
    table.insert(hash, &c);
    table.insert(hash, nullptr);
    EXPECT_EQ(table.size(), 3u);
    auto named = [](const char *name) {
        return [name](const Named *entry) { return std::strcmp(entry->name, name) == 0; };
    };
    EXPECT_EQ(table.find(hash, named("alpha")), &a);
    EXPECT_EQ(table.find(hash, named("beta")), &b);
    EXPECT_EQ(table.find(hash, named("gamma")), nullptr);
    EXPECT_EQ(table.find(hash + 1, named("alpha")), nullptr);
    EXPECT_TRUE(table.erase(hash, named("alpha")));
    EXPECT_EQ(table.find(hash, named("alpha")), &c);
    EXPECT_EQ(table.find(hash, named("beta")), &b);
}

// The hash of pointer and integer keys is one-to-one (equal hashes mean
// equal keys), so a table of them never needs to read an item; and keys
// that agree in their low bits, such as two runs of a counter a power of
// two apart, are spread over the low bits that pick the slot.
TEST(PtrTable, KeyHashesAreOneToOneAndMixed)
{
    std::set<uint64_t> keys, seen;
    std::mt19937_64 random(99);
    for (int k = 0; k < 20000; ++k)
    {
        const uint64_t key = k < 10000 ? uint64_t(k) << (k % 64) : random();
        keys.insert(key);
        seen.insert(UT_PtrTable<int>::hashKey(key));
    }
    EXPECT_EQ(seen.size(), keys.size());
    // 6,000 keys from each of two runs 16,384 apart: the low 14 bits of
    // their hashes should fill about as many slots of a 16,384 slot table
    // as random numbers would (1 - e^-0.73, about 52%), not 6,000.
    std::set<uint64_t> slots;
    for (uint64_t run : {uint64_t(2), uint64_t(2 + 16384)})
        for (uint64_t key = run; key < run + 6000; ++key)
            slots.insert(UT_PtrTable<int>::hashKey(key) & 16383);
    EXPECT_GT(slots.size(), 8000u);
    EXPECT_EQ(UT_PtrTable<int>::hashText(nullptr), UT_PtrTable<int>::hashText(""));
    EXPECT_NE(UT_PtrTable<int>::hashText("n1"), UT_PtrTable<int>::hashText("n2"));
}
