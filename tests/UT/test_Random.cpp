/*
 * Pins the random generators to fixed sequences and checks how they are built on each other.
 * UT_RandomSeed is a 32-bit linear step that wraps; UT_Random2D uses it to choose the seed of each
 * UT_Random stream, and UT_GaussRandom turns draws from its generator into pairs of normal values.
 * UT_SimpleRandom is tested on its own. Values are compared exactly, so any change in the
 * arithmetic or in the number of draws shows up here.
 */
#include "UT_GaussRandom.h"
#include "UT_Random.h"
#include "UT_Random2D.h"
#include "UT_RandomSeed.h"
#include "UT_SimpleRandom.h"

#include <gtest/gtest.h>

// The expected sequences below come from a separate model of the
// generators; saved projects depend on these exact values.

TEST(UT_Random, FirstValuesForSeeds)
{
    struct Case { int32_t seed; int32_t values[6]; };
    // Seed 0 gives the sequence of seed 1, so those two rows are equal.
    const Case cases[] = {
        { 1, { 1461255465, 400321371, 1369384302, 1283423420, 355449475, 1353764197 } },
        { 12345, { 1481960991, 1698432592, 1465128526, 983152086, 1908390393, 531036466 } },
        { -7, { 223331521, 924511970, 214979997, 514242654, 979530534, 1993780177 } },
        { 0, { 1461255465, 400321371, 1369384302, 1283423420, 355449475, 1353764197 } },
    };
    for (const Case &c : cases) {
        UT_Random r(c.seed);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r.nextInt(), c.values[i]) << "seed " << c.seed << " value " << i;
    }

    struct FloatCase { int32_t seed; float values[4]; };
    // Each float is the integer of the same step divided by 2^31: for seed 1, 1461255465 /
    // 2147483648 = 0.68045.
    const FloatCase fcases[] = {
        { 1, { 0.6804502010345459f, 0.1864141821861267f, 0.6376693248748779f, 0.5976406931877136f } },
        { 12345, { 0.6900919675827026f, 0.7908943891525269f, 0.6822537183761597f, 0.45781591534614563f } },
    };
    for (const FloatCase &c : fcases) {
        UT_Random r(c.seed);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.nextFloat(), c.values[i]) << "seed " << c.seed << " value " << i;
    }
}

TEST(UT_Random, SkipAndReseed)
{
    UT_Random a(99), b(99);
    // Integer and float draws each count as one step, so skip(3) matches any mix of three.
    a.skip(3);
    b.nextInt(); b.nextInt(); b.nextFloat();
    EXPECT_EQ(a.nextInt(), b.nextInt());
    EXPECT_EQ(a.getState(), b.getState());
    // Setting the seed has to reset all of the state, not just part of it, or the next value would
    // still depend on the earlier draws.
    a.setSeed(99);
    UT_Random c(99);
    EXPECT_EQ(a.nextInt(), c.nextInt());
}

TEST(UT_Random, LongRunStaysInRange)
{
    // Long runs from extreme seeds, through the rare steps that follow a
    // negative second state.
    for (int32_t seed : { 1, -123456789, 2147483647, int32_t(-2147483647 - 1) }) {
        UT_Random r(seed);
        for (int i = 0; i < 200000; ++i) {
            int32_t v = r.nextInt();
            // Values can fall slightly below zero, so callers can't rely on a result of 0 or more.
            ASSERT_GE(v, -84);
            float f = r.nextFloat();
            // The limit is 1 - 2^-23. As a float 2147483647 rounds up to 2^31, so a plain division
            // could return exactly 1.
            ASSERT_LE(f, 0.99999988f);
        }
    }
}

TEST(UT_RandomSeed, CompositeStepEqualsFourSteps)
{
    for (int32_t v : { 0, 1, 987654321, -5 }) {
        UT_RandomSeed four(v), single(v);
        four.advance(4);
        for (int i = 0; i < 4; ++i)
            single.advance(1);
        EXPECT_EQ(four.get(), single.get());
        // This is the single step applied four times, modulo 2^32; subtracting 1426500812 is the
        // same as adding 2868466484. The arithmetic is unsigned because signed overflow is
        // undefined.
        uint32_t expect = uint32_t(v) * 158984081u - 1426500812u;
        EXPECT_EQ(uint32_t(four.get()), expect);
    }
    UT_RandomSeed s(5);
    s.advance(0);
    EXPECT_EQ(s.get(), 5);
    s.advance(1);
    // 5 * 1664525 + 1013904223 = 1022226848, which does not wrap yet.
    EXPECT_EQ(uint32_t(s.get()), 5u * 1664525u + 1013904223u);
}

// The jump-ahead agrees with stepping for counts across the range, wraps
// with the step's period, and composes.
TEST(UT_RandomSeed, JumpEqualsStepping)
{
    for (int32_t v : { 0, 1, 987654321, -5 }) {
        for (uint32_t n : { 0u, 1u, 2u, 3u, 4u, 5u, 17u, 1000u, 65537u }) {
            UT_RandomSeed jumped(v), stepped(v);
            jumped.jump(n);
            stepped.advance(int(n));
            EXPECT_EQ(jumped.get(), stepped.get()) << v << " " << n;
        }
        // 2^32 - 1 steps followed by one more come back to the start.
        UT_RandomSeed s(v);
        s.jump(0xffffffffu);
        s.advance(1);
        EXPECT_EQ(s.get(), v);
        // n + m steps as a jump of n then of m.
        UT_RandomSeed a(v), b(v);
        a.jump(3000000000u);
        a.jump(2000000000u);
        // Only the count modulo 2^32 matters: 5000000000 becomes 705032704.
        b.jump(uint32_t(5000000000ull & 0xffffffffu));
        EXPECT_EQ(a.get(), b.get());
    }
}

TEST(UT_Random2D, FirstValuesAndAdvance)
{
    struct Case { int32_t seed; int32_t values[4]; };
    const Case cases[] = {
        { 1, { 1390915707, 1543133557, 1344141355, 613590598 } },
        { 12345, { 647335630, 1036764013, 2037738055, 184942734 } },
    };
    for (const Case &c : cases) {
        UT_Random2D r(c.seed);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.nextInt(), c.values[i]) << "seed " << c.seed;
        r.advanceSeed(0);   // restarts the same stream
        EXPECT_EQ(r.nextInt(), c.values[0]);
        r.advanceSeed(3);
        UT_RandomSeed expect(c.seed);
        // Four steps and not three: one step already lies between the given seed and the first
        // stream. That is also why seed 1 starts at 1390915707 here and at 1461255465 in
        // UT_Random.
        expect.advance(4);
        EXPECT_EQ(r.getSeed().get(), expect.get());
        EXPECT_EQ(r.nextInt(), UT_Random(expect.get()).nextInt());
    }
}

TEST(UT_GaussRandom, FirstValuesInPairs)
{
    struct Case { int32_t seed; float values[4]; };
    const Case cases[] = {
        { 1, { 1.3251173496246338f, 0.8953985571861267f, -1.4416788816452026f, 0.847177267074585f } },
        { 12345, { -0.16571351885795593f, -1.9109174013137817f, 1.081085443496704f, 1.5648702383041382f } },
    };
    for (const Case &c : cases) {
        UT_GaussRandom g(c.seed);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(g.next(), c.values[i]) << "seed " << c.seed << " value " << i;
    }

    // The second of each pair draws nothing from the generator.
    UT_GaussRandom g(7);
    g.next();
    int32_t state = g.getGenerator().getState();
    g.next();
    EXPECT_EQ(g.getGenerator().getState(), state);
    // The third call starts a new pair, so the generator has to move again.
    g.next();
    EXPECT_NE(g.getGenerator().getState(), state);
}

TEST(UT_GaussRandom, Distribution)
{
    UT_GaussRandom g(2024);
    double sum = 0, sum2 = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double v = g.next();
        sum += v;
        sum2 += v * v;
    }
    // With 20000 samples the standard error of the mean is about 0.007 and that of the mean square
    // about 0.01, so the tolerances are four to five times the expected spread. The seed is fixed,
    // so the result is the same on each run.
    EXPECT_NEAR(sum / n, 0.0, 0.03);
    EXPECT_NEAR(sum2 / n, 1.0, 0.05);
}

TEST(UT_SimpleRandom, FirstValues)
{
    struct Case { int32_t seed; int32_t values[5]; };
    // Seed 0 is replaced by 1972, hence the two equal rows.
    const Case cases[] = {
        { 0, { 544261046, 1262547549, 350740036, 45174037, 1178312468 } },
        { 1972, { 544261046, 1262547549, 350740036, 45174037, 1178312468 } },
        { 42, { 520563176, 256921154, 1631704808, 696535866, 744940065 } },
    };
    for (const Case &c : cases) {
        UT_SimpleRandom r(c.seed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(r.nextInt(), c.values[i]) << "seed " << c.seed;
    }
    UT_SimpleRandom f(42);
    EXPECT_EQ(f.nextFloat(), float(520563176) / 2147483648.0f);
    EXPECT_EQ(f.getSeed(), 520563176 ^ 123459876);   // the state is kept masked

    // A seed equal to the mask gives a masked state of 0, and the generator stays at 0 from there.
    UT_SimpleRandom zero(123459876);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(zero.nextInt(), 0);
}
