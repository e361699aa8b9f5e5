/*
 * Holds three constant weight tables, one per sample type, and hands out a pointer to the row for
 * a luminance type after checking its range.
 */
#include "IM_UtilLuminance.h"

#include "OS_Printf.h"

namespace {

// Rows are indexed by type, so all three tables must keep the same order. Row 1 adds up as 76 +
// 150 + 29 = 255, which keeps white at the top level.
const uint8_t theUInt8Weights[IM_UtilLuminance::NUM_TYPES][3] = {
    {85, 85, 85}, {76, 150, 29}, {54, 183, 18}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
};

const uint16_t theUInt16Weights[IM_UtilLuminance::NUM_TYPES][3] = {
    {21845, 21845, 21845}, {19595, 38469, 7471}, {13926, 46884, 4725},
    {65535, 0, 0},         {0, 65535, 0},        {0, 0, 65535},
};

const float theFloatWeights[IM_UtilLuminance::NUM_TYPES][3] = {
    {0.3333f, 0.3333f, 0.3333f}, {0.299f, 0.587f, 0.114f}, {0.2125f, 0.7154f, 0.0721f},
    {1.0f, 0.0f, 0.0f},          {0.0f, 1.0f, 0.0f},       {0.0f, 0.0f, 1.0f},
};

} // namespace

const uint8_t *
IM_UtilLuminance::getUInt8Weights(unsigned type)
{
    // The type is unsigned, so a negative number passed in becomes a large one and is caught here
    // too.
    if (type >= NUM_TYPES)
        OSnotReached(__FILE__, __LINE__, "Unknown luminance type");
    return theUInt8Weights[type];
}

const uint16_t *
IM_UtilLuminance::getUInt16Weights(unsigned type)
{
    if (type >= NUM_TYPES)
        OSnotReached(__FILE__, __LINE__, "Unknown luminance type");
    return theUInt16Weights[type];
}

const float *
IM_UtilLuminance::getFloatWeights(unsigned type)
{
    if (type >= NUM_TYPES)
        OSnotReached(__FILE__, __LINE__, "Unknown luminance type");
    return theFloatWeights[type];
}
