#ifndef UT_GAUSSRANDOM_H
#define UT_GAUSSRANDOM_H

#include "UT_Random.h"
#include "UT_RandomSeed.h"

// Normally distributed values (mean 0, standard deviation 1) by the polar
// method, drawn from a UT_Random. Values come in pairs: every second value
// is the spare of the pair and draws nothing from the generator.
class UT_GaussRandom {
public:
    explicit UT_GaussRandom(int32_t seed = 0);

    float next();

    // For a separate stream per line or offset: advance a copy of the seed
    // word and call getGenerator().setSeed() with it.
    const UT_RandomSeed &getSeed() const { return mySeed; }
    UT_Random &getGenerator() { return myGenerator; }

private:
    int32_t myHasSpare;
    float mySpare;
    UT_RandomSeed mySeed;
    UT_Random myGenerator;
};

#endif
