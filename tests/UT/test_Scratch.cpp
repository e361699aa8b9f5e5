#include "UT_Scratch.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

struct Buffer
{
    std::vector<int> values;
    void clear() { values.clear(); }
};

} // namespace

// A use after another gets the same item, emptied but with its storage; a
// use inside another gets its own, which the outer one's contents never
// see; and the nested item is kept as well, for the next nested use.
TEST(Scratch, KeepsItemsAcrossUsesAndGivesNestedUsesTheirOwn)
{
    const Buffer *outer = nullptr, *inner = nullptr;
    const int *storage = nullptr;
    {
        UT_Scratch<Buffer> a;
        a->values.assign(100, 7);
        outer = &*a;
        storage = a->values.data();
        {
            UT_Scratch<Buffer> b;
            inner = &*b;
            EXPECT_NE(inner, outer);
            EXPECT_TRUE(b->values.empty());
            b->values.push_back(1);
        }
        EXPECT_EQ(a->values, std::vector<int>(100, 7));
    }
    EXPECT_GE(UT_Scratch<Buffer>::spareCount(), 2u);
    {
        UT_Scratch<Buffer> a;
        EXPECT_EQ(&*a, outer);
        EXPECT_TRUE(a->values.empty());
        EXPECT_GE(a->values.capacity(), 100u);
        EXPECT_EQ(a->values.data(), storage);
        UT_Scratch<Buffer> b;
        EXPECT_EQ(&*b, inner);
        EXPECT_TRUE(b->values.empty());
    }
}

// Each thread has its own spares: a use on another thread never takes the
// one this thread keeps, nor leaves its own here.
TEST(Scratch, ThreadsKeepSparesOfTheirOwn)
{
    const Buffer *kept = nullptr;
    {
        UT_Scratch<Buffer> use;
        kept = &*use;
    }
    const size_t spares = UT_Scratch<Buffer>::spareCount();
    const Buffer *theirs = nullptr;
    size_t theirSpares = 0;
    std::thread other([&] {
        {
            UT_Scratch<Buffer> use;
            theirs = &*use;
            use->values.push_back(4);
        }
        theirSpares = UT_Scratch<Buffer>::spareCount();
    });
    other.join();
    EXPECT_NE(theirs, kept);
    EXPECT_EQ(theirSpares, 1u);
    EXPECT_EQ(UT_Scratch<Buffer>::spareCount(), spares);
    UT_Scratch<Buffer> again;
    EXPECT_EQ(&*again, kept);
    EXPECT_TRUE(again->values.empty());
}
