/*
 * Checks OS_Time arithmetic, its "never" value and its comparisons with the clock. The cases share
 * one rule: microseconds stay within 0 to 999999, and the seconds take up any carry or borrow,
 * even below zero.
 */
#include "OS_Time.h"

#include <gtest/gtest.h>

namespace {

TEST(Time, AddNormalisesMicroseconds)
{
    struct Case { int64_t s, us, addS, addUs, wantS, wantUs; };
    // In the third case 1 s less 2.5 s is -1.5 s, held as -2 s plus 500000 us.
    const Case cases[] = {
        {5, 0, 0, -1, 4, 999999},
        {1, 600000, 0, 1500000, 3, 100000},
        {1, 0, 0, -2500000, -2, 500000},
        {0, 999999, 0, 1, 1, 0},
        {10, 0, -3, 0, 7, 0},
    };
    for (const Case &c : cases)
    {
        OS_Time t(c.s, c.us);
        t.add(c.addS, c.addUs);
        EXPECT_EQ(t.getSeconds(), c.wantS) << c.s << " " << c.us << " + " << c.addUs;
        EXPECT_EQ(t.getMicroseconds(), c.wantUs) << c.s << " " << c.us << " + " << c.addUs;
    }
}

TEST(Time, AddSecondsSplitsFraction)
{
    OS_Time t(10, 0);
    // 1.25 and 0.25 are exact in a float, so the microseconds can be compared exactly.
    t.addSeconds(1.25f);
    EXPECT_EQ(t.getSeconds(), 11);
    EXPECT_EQ(t.getMicroseconds(), 250000);
    t.addSeconds(-0.25f);
    EXPECT_EQ(t.getSeconds(), 11);
    EXPECT_EQ(t.getMicroseconds(), 0);
}

TEST(Time, NeverLiesBeyondEveryTimeAndStaysNever)
{
    OS_Time never;
    EXPECT_TRUE(never.isNever());
    EXPECT_EQ(never.getSeconds(), OS_Time::NEVER_SECONDS);
    EXPECT_FALSE(never.hasPassed());
    EXPECT_TRUE(never.isInFuture());
    // Adding must leave "never" alone, or it would turn into an ordinary time.
    never.add(1, 500000);
    never.addSeconds(3.5f);
    EXPECT_TRUE(never.isNever());
    // Later than a time past the 32-bit second range.
    EXPECT_TRUE(OS_Time(int64_t(1) << 40, 0).isBefore(never));
}

TEST(Time, PassedAndFuture)
{
    OS_Time now;
    now.setToNow();
    EXPECT_TRUE(now.hasPassed());
    EXPECT_FALSE(now.isInFuture());
    OS_Time later = now;
    later.add(60, 0);
    EXPECT_FALSE(later.hasPassed());
    EXPECT_TRUE(later.isInFuture());

    OS_Time start = now;
    start.add(-2, 0);
    start.setToElapsed();
    // The start lies 2 seconds back, so at least 2 have elapsed; the bound of 10 leaves room for a
    // slow machine.
    EXPECT_GE(start.getSeconds(), 2);
    EXPECT_LT(start.getSeconds(), 10);
    EXPECT_GE(start.getMicroseconds(), 0);
    EXPECT_LE(start.getMicroseconds(), 999999);
}

} // namespace
