#include "IM_UtilBSpline.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"

#include <cmath>

namespace {

// The four weights of the taps at -1, 0, +1 and +2 for the fraction t.
void
weights(float t, float w[4])
{
    float t2 = t * t;
    float t3 = t2 * t;
    w[0] = (3.0f * t2 - t3 - 3.0f * t + 1.0f) / 6.0f;
    w[1] = (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f;
    w[2] = (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f;
    w[3] = t3 / 6.0f;
}

// Holds a coordinate within two pixels of [first, last]: beyond that every
// tap repeats the edge already, so the result does not change, and floor
// stays within the int range.
float
hold(float v, int first, int last)
{
    float lo = float(first) - 2.0f;
    float hi = float(last) + 2.0f;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Samples channels 0 to N - 1 of a float image at (x, y) into out.
template <int N>
void
sample(const IM_Img &image, float x, float y, float *out)
{
    for (int c = 0; c < N; ++c)
        out[c] = 0.0f;
    if (!IMisPixelType<float>(image.getBitDepth()) || image.getChannels() < N ||
        !image.getData() || std::isnan(x) || std::isnan(y))
        return;

    const IM_Region &w = image.getWindow();
    x = hold(x, w.getX(), w.getLastX());
    y = hold(y, w.getY(), w.getTopY());
    int ix = int(std::floor(x));
    int iy = int(std::floor(y));
    float cw[4];
    float rw[4];
    weights(x - float(ix), cw);
    weights(y - float(iy), rw);

    const int stride = image.getChannels();
    if (w.contains(IM_Region(4, 4, ix - 1, iy - 1)))
    {
        for (int i = 0; i < 4; ++i)
        {
            const float *p = static_cast<const float *>(image.getPixelAddr(ix - 1, iy - 1 + i));
            for (int c = 0; c < N; ++c)
                out[c] += rw[i] * (cw[0] * p[c] + cw[1] * p[stride + c] + cw[2] * p[2 * stride + c] +
                                   cw[3] * p[3 * stride + c]);
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
    {
        int row = iy - 1 + i;
        const float *p0 = static_cast<const float *>(image.getPixelAddrClamped(ix - 1, row));
        const float *p1 = static_cast<const float *>(image.getPixelAddrClamped(ix, row));
        const float *p2 = static_cast<const float *>(image.getPixelAddrClamped(ix + 1, row));
        const float *p3 = static_cast<const float *>(image.getPixelAddrClamped(ix + 2, row));
        for (int c = 0; c < N; ++c)
            out[c] += rw[i] * (cw[0] * p0[c] + cw[1] * p1[c] + cw[2] * p2[c] + cw[3] * p3[c]);
    }
}

} // namespace

float *
IM_UtilBSpline::sampleScalar(const IM_Img &image, float x, float y, float *value)
{
    float v[1];
    sample<1>(image, x, y, v);
    if (value)
        *value = v[0];
    return value;
}

float *
IM_UtilBSpline::sampleVector(const IM_Img &image, float x, float y, float *first, float *second)
{
    float v[2];
    sample<2>(image, x, y, v);
    if (first)
        *first = v[0];
    if (second)
        *second = v[1];
    return first;
}
