#ifndef UT_RANDOM2D_H
#define UT_RANDOM2D_H

#include "UT_Random.h"
#include "UT_RandomSeed.h"

// A random generator with a seed word that can be advanced to derive
// independent streams.
class UT_Random2D : public UT_Random {
public:
    explicit UT_Random2D(int32_t seed = 0);
    ~UT_Random2D() override = default;

    // Advances the seed word by n derivation steps (none when n is 0) and
    // restarts the generator from it.
    void advanceSeed(int n);

    const UT_RandomSeed &getSeed() const { return mySeed; }

private:
    UT_RandomSeed mySeed;
};

#endif
