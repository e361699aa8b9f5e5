#include "UT_RandomSeed.h"

int32_t UT_RandomSeed::get() const
{
    // Two's complement reading of the word, without relying on an
    // out-of-range conversion.
    if (myValue <= 0x7fffffffu)
        return int32_t(myValue);
    return int32_t(myValue - 0x80000000u) - 0x7fffffff - 1;
}

void UT_RandomSeed::advance(int n)
{
    uint32_t v = myValue;
    for (; n >= 4; n -= 4)
        v = v * 158984081u - 1426500812u;
    for (; n > 0; --n)
        v = v * 1664525u + 1013904223u;
    myValue = v;
}

void UT_RandomSeed::jump(uint32_t n)
{
    // (mul, add) is the map of the steps gathered so far; (a, c) the map
    // of 2^k steps at bit k of n.
    uint32_t mul = 1u, add = 0u;
    uint32_t a = 1664525u, c = 1013904223u;
    for (; n; n >>= 1) {
        if (n & 1u) {
            mul = mul * a;
            add = add * a + c;
        }
        c = c * a + c;
        a = a * a;
    }
    myValue = myValue * mul + add;
}
