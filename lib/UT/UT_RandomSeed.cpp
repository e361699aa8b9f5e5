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
