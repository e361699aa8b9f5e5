#ifndef UT_RANDOMSEED_H
#define UT_RANDOMSEED_H

#include <cstdint>

// A 32-bit seed word from which independent random streams are derived by
// the linear congruential step v = v * 1664525 + 1013904223 (mod 2^32).
class UT_RandomSeed {
public:
    explicit UT_RandomSeed(int32_t value = 0) { set(value); }

    void set(int32_t value) { myValue = uint32_t(value); }
    int32_t get() const;

    // Applies n derivation steps (none when n is 0 or less), four at a time
    // with the composite step where possible.
    void advance(int n);
    // Applies n derivation steps in O(log n) multiplications: the step is
    // the affine map v -> a v + c (mod 2^32), and n steps are that map
    // composed with itself n times, formed by repeated squaring. Every
    // count of the full 32-bit range is a different stream position; the
    // step has period 2^32, so n = 0 and n = 2^32 alike leave the word as
    // it is.
    void jump(uint32_t n);

private:
    uint32_t myValue;
};

#endif
