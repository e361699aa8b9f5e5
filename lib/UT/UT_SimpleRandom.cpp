/*
 * Unmasks the state, multiplies it modulo 2147483647 by Schrage's method and masks the result
 * again, so the stored word differs from the returned number.
 */
#include "UT_SimpleRandom.h"

namespace {
const int32_t theMask = 123459876;
}

int32_t UT_SimpleRandom::nextInt()
{
    int64_t s = myState ^ theMask;
    int64_t k = s / 127773;
    s = 16807 * (s - k * 127773) - 2836 * k;
    if (s < 0)
        s += 2147483647;
    // |s| stays below 2^31 for every 32-bit state.
    int32_t r = int32_t(s);
    myState = r ^ theMask;
    return r;
}

float UT_SimpleRandom::nextFloat()
{
    return float(nextInt()) * (1.0f / 2147483648.0f);
}
