#include "UT_GaussRandom.h"

#include <cmath>

UT_GaussRandom::UT_GaussRandom(int32_t seed)
    : myHasSpare(0), mySpare(0.0f), mySeed(seed), myGenerator(1)
{
    mySeed.advance(1);
    myGenerator.setSeed(mySeed.get());
}

float UT_GaussRandom::next()
{
    if (myHasSpare) {
        myHasSpare = 0;
        return mySpare;
    }

    float a, b;
    double r;
    do {
        a = 2.0f * myGenerator.nextFloat() - 1.0f;
        b = 2.0f * myGenerator.nextFloat() - 1.0f;
        r = double(a) * a + double(b) * b;
        // r == 0 (both draws exactly one half) would give 0 * infinity, a
        // NaN pair; it is drawn again like a point outside the circle.
    } while (r >= 1.0 || r == 0.0);

    float fac = float(std::sqrt(-2.0 * std::log(r) / r));
    mySpare = float(double(a) * fac);
    myHasSpare = 1;
    return float(double(b) * fac);
}
