#ifndef IM_UtilLuminance_h
#define IM_UtilLuminance_h

#include <cstdint>

// The red, green and blue weights that reduce a colour to one grey value,
// by luminance type: 0 equal, 1 and 2 the two broadcast standards, 3 red
// only, 4 green only, 5 blue only. The integer weights sum to the top level
// of their depth; the equal float weights are 0.3333 each. A type above 5 is
// an internal error that ends the program. The triples live for the whole
// run.
class IM_UtilLuminance
{
public:
    enum
    {
        NUM_TYPES = 6
    };

    static const uint8_t *getUInt8Weights(unsigned type);
    static const uint16_t *getUInt16Weights(unsigned type);
    static const float *getFloatWeights(unsigned type);
};

#endif
