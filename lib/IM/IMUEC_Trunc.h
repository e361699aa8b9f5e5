#ifndef IMUEC_Trunc_h
#define IMUEC_Trunc_h

#include <cstdint>

// How the edge workers turn a gradient magnitude into a sample: integer
// samples are clamped to their range and truncated toward zero, floats are
// rounded to single precision and left unclamped.
struct truncUint8
{
    static uint8_t apply(double m) { return m < 0.0 ? 0 : m > 255.0 ? 255 : uint8_t(m); }
};

struct truncUint16
{
    static uint16_t apply(double m) { return m < 0.0 ? 0 : m > 65535.0 ? 65535 : uint16_t(m); }
};

struct truncFloat32
{
    static float apply(double m) { return float(m); }
};

#endif
