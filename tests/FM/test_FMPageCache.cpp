#include "FM_Array.h"
#include "FM_PageCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace
{
const size_t theMiB = size_t(1) << 20;

bool
allZero(const void *p, size_t bytes)
{
    const unsigned char *c = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < bytes; ++i)
        if (c[i])
            return false;
    return true;
}

// Holds the cache open for one test, with nothing kept before or after.
class FMPageCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FM_PageCache::addUser();
        myBound = FM_PageCache::bound();
        FM_PageCache::setBound(64 * theMiB);
    }
    void TearDown() override
    {
        FM_PageCache::setBound(myBound);
        FM_PageCache::removeUser();
    }
    size_t myBound = 0;
};
} // namespace

// A mapping let go is handed out again, cleared, to the next request it
// holds: whole to one of its size, in part (the rest kept) to a smaller one.
TEST_F(FMPageCache, ReusesMappingsClearedAndKeepsWhatIsLeft)
{
    const size_t base = FM_PageCache::keptBytes();
    const struct
    {
        size_t given, taken;
        size_t keptAfter;
    } cases[] = {{4 * theMiB, 4 * theMiB, 0}, {8 * theMiB, 3 * theMiB, 5 * theMiB}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.taken);
        void *p = FM_PageCache::take(c.given);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(allZero(p, c.given));
        memset(p, 0xa5, c.given);
        FM_PageCache::give(p, c.given);
        EXPECT_EQ(FM_PageCache::keptBytes(), base + c.given);
        void *q = FM_PageCache::take(c.taken);
        EXPECT_EQ(q, p);
        EXPECT_TRUE(allZero(q, c.taken));
        EXPECT_EQ(FM_PageCache::keptBytes(), base + c.keptAfter);
        // What was left is still the old mapping's, and is handed out
        // cleared as well.
        if (c.keptAfter)
        {
            void *rest = FM_PageCache::take(c.keptAfter);
            EXPECT_EQ(rest, static_cast<char *>(p) + c.taken);
            EXPECT_TRUE(allZero(rest, c.keptAfter));
            FM_PageCache::give(rest, c.keptAfter);
        }
        FM_PageCache::give(q, c.taken);
        // Empties the cache for the next case.
        FM_PageCache::setBound(0);
        FM_PageCache::give(FM_PageCache::take(64 * theMiB), 64 * theMiB);
        FM_PageCache::setBound(64 * theMiB);
        EXPECT_EQ(FM_PageCache::keptBytes(), 0u);
    }
}

// Nothing is kept past the bound or without a user, a request none of the
// kept mappings holds gives back as much as it maps, and the last user's
// going gives back everything.
TEST_F(FMPageCache, HoldsNoMoreThanItsBoundAndLetsAllGoWithTheLastUser)
{
    FM_PageCache::setBound(6 * theMiB);
    void *a = FM_PageCache::take(4 * theMiB);
    void *b = FM_PageCache::take(4 * theMiB);
    ASSERT_TRUE(a && b);
    FM_PageCache::give(a, 4 * theMiB);
    EXPECT_EQ(FM_PageCache::keptBytes(), 4 * theMiB);
    FM_PageCache::give(b, 4 * theMiB);
    EXPECT_EQ(FM_PageCache::keptBytes(), 4 * theMiB) << "past the bound: unmapped";

    void *big = FM_PageCache::take(5 * theMiB);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(allZero(big, 5 * theMiB));
    EXPECT_EQ(FM_PageCache::keptBytes(), 0u) << "a fresh mapping gives back what is kept";
    FM_PageCache::give(big, 5 * theMiB);
    EXPECT_EQ(FM_PageCache::keptBytes(), 5 * theMiB);

    // An array of the analysis goes through the cache as well.
    {
        FM_Array<float> array;
        ASSERT_TRUE(array.allocate(theMiB / sizeof(float), 0));
        EXPECT_EQ(FM_PageCache::keptBytes(), 4 * theMiB);
        array[0] = 1.0f;
    }
    EXPECT_EQ(FM_PageCache::keptBytes(), 5 * theMiB);

    // Arrays are mapped from a smaller size only where mappings are kept.
    EXPECT_EQ(FM::mappedBytes(), FM::theCachedMappedBytes);
    FM_PageCache::setBound(0);
    EXPECT_EQ(FM::mappedBytes(), FM::theMappedBytes);
    FM_PageCache::setBound(6 * theMiB);

    FM_PageCache::removeUser();
    EXPECT_EQ(FM_PageCache::keptBytes(), 0u) << "the last user gives back everything";
    void *alone = FM_PageCache::take(theMiB);
    ASSERT_NE(alone, nullptr);
    FM_PageCache::give(alone, theMiB);
    EXPECT_EQ(FM_PageCache::keptBytes(), 0u) << "without users nothing is kept";
    FM_PageCache::addUser();
}
