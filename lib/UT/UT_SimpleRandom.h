#ifndef UT_SIMPLERANDOM_H
#define UT_SIMPLERANDOM_H

#include <cstdint>

// The Park-Miller minimal standard generator (16807 * s mod 2147483647)
// with its state kept XOR-masked by 123459876.
class UT_SimpleRandom {
public:
    explicit UT_SimpleRandom(int32_t seed = 0) { setSeed(seed); }
    virtual ~UT_SimpleRandom() = default;

    // A seed of 0 becomes 1972.
    void setSeed(int32_t seed) { myState = (seed == 0) ? 1972 : seed; }
    int32_t getSeed() const { return myState; }

    // 1 ... 2147483646; 0 for ever when the masked state is 0.
    int32_t nextInt();
    // nextInt() * 2^-31.
    float nextFloat();

private:
    int32_t myState;
};

#endif
