/*
 * Restarts the base generator from the seed word after each advance.
 */
#include "UT_Random2D.h"

UT_Random2D::UT_Random2D(int32_t seed)
    : UT_Random(seed), mySeed(seed)
{
    mySeed.advance(1);
    setSeed(mySeed.get());
}

void UT_Random2D::advanceSeed(int n)
{
    mySeed.advance(n);
    setSeed(mySeed.get());
}
