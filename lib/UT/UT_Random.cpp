#include "UT_Random.h"

namespace {

// The low 32 bits of v read as a two's complement signed integer.
int32_t wrap32(int64_t v)
{
    uint32_t u = uint32_t(uint64_t(v));
    if (u <= 0x7fffffffu)
        return int32_t(u);
    return int32_t(u - 0x80000000u) - 0x7fffffff - 1;
}

// First generator: s1 = 40014 * s1 mod 2147483563 by Schrage's method.
int32_t advanceFirst(int32_t s1)
{
    int64_t k = s1 / 53668;
    int64_t s = 40014 * (int64_t(s1) - k * 53668) - k * 12211;
    if (s < 0)
        s += 2147483563;
    return wrap32(s);
}

const float theScale = 4.656613428e-10f;   // nearest float to 1/2147483563
const float theMaxFloat = 0.99999988f;

} // namespace

void UT_Random::setSeed(int32_t seed)
{
    myS1 = (seed == 0) ? 1 : seed;
    myS2 = myS1;
    myY = 0;
    for (int j = 39; j >= 0; --j) {
        myS1 = advanceFirst(myS1);
        if (j < 32)
            myTable[j] = myS1;
    }
    myY = myTable[0];
}

void UT_Random::step()
{
    myS1 = advanceFirst(myS1);

    // The second generator reduces the first generator's new state and is
    // corrected by the first generator's modulus; the sequence depends on
    // both, so they stay as they are.
    int64_t k = myS2 / 52774;
    int64_t s2 = wrap32(40692 * (int64_t(myS1) - k * 52774) - k * 3791);
    if (s2 < 0)
        s2 += 2147483563;
    myS2 = wrap32(s2);

    // A previous y of 32 * 67108862 or more (only after the correction of a
    // negative second state) would index one past the table: use the last
    // entry instead.
    int j = (myY > 0) ? int(myY / 67108862) : 0;
    if (j > 31)
        j = 31;
    int64_t y = int64_t(myTable[j]) - myS2;
    myTable[j] = myS1;
    if (y <= 0)
        y += 2147483562;
    myY = wrap32(y);
}

int32_t UT_Random::nextInt()
{
    step();
    return myY;
}

float UT_Random::nextFloat()
{
    step();
    // The product of a 31-bit integer and a 24-bit float is exact in long
    // double, so the result is rounded to float only once.
    long double v = (long double)myY * (long double)theScale;
    if (v > (long double)theMaxFloat)
        return theMaxFloat;
    return float(v);
}

void UT_Random::skip(int n)
{
    for (int i = 0; i < n; ++i)
        step();
}
