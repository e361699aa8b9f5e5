#ifndef UT_RANDOM_H
#define UT_RANDOM_H

#include <cstdint>

// Deterministic random generator: two combined multiplicative congruential
// generators with a 32-entry shuffle table. The same seed always gives the
// same sequence, so saved projects render the same noise; the arithmetic is
// that of signed 32-bit integers with two's complement wrap-around, computed
// here in wider integers so that nothing overflows.
class UT_Random {
public:
    explicit UT_Random(int32_t seed = 0) { setSeed(seed); }
    virtual ~UT_Random() = default;

    void setSeed(int32_t seed);

    // One step: 1 ... 2147483562 except when the second generator's state
    // was negative (then -84 ... 0 or 2147483563 ... 2147483647).
    int32_t nextInt();
    // One step scaled by 1/2147483563, never above 0.99999988.
    float nextFloat();
    void skip(int n);

    int32_t getState() const { return myS1; }

private:
    void step();

    int32_t myS1;
    int32_t myS2;
    int32_t myY;
    int32_t myTable[32];
};

#endif
