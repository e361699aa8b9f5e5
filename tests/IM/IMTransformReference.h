#ifndef IMTransformReference_h
#define IMTransformReference_h

// The transforms' samples computed plainly, for tests: where a result
// pixel's centre maps in the source, the backing level, the point sample
// and bilinear blend of one result pixel, and the motion-blurred sum of
// its passes.

#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <vector>

namespace IMTest {

// The centre of result pixel (x, y) through the inverse matrix, in double
// precision.
inline void
transformReferencePosition(const UT_Matrix3 &inverse, int x, int y, double &px, double &py)
{
    const double cx = double(x) + 0.5, cy = double(y) + 0.5;
    px = cx * inverse(0, 0) + cy * inverse(1, 0) + inverse(2, 0);
    py = cx * inverse(0, 1) + cy * inverse(1, 1) + inverse(2, 1);
}

// A backing value as the kernels convert it into the source's type.
inline double
transformBackingLevel(int depth, float v)
{
    if (depth == IM_BitDepth::FLOAT32)
        return v;
    const double top = depth == IM_BitDepth::UINT8 ? 255.0 : 65535.0;
    const float threshold = depth == IM_BitDepth::UINT8 ? 0.99803925f : 0.99999237f;
    if (!(v > 0.0f))
        return 0.0;
    if (v >= threshold)
        return top;
    return std::trunc(double(v) * top + 0.5);
}

// What a pass of kind 0 (point) or 1 (bilinear) samples for a result
// pixel whose centre maps to (px, py): the source pixel under it, or the
// blend of the four neighbours around (px - 0.5, py - 0.5) with the
// backing level for those outside, in code values; false where the
// position misses the source.
inline bool
transformReferenceSample(int kind, const IM_Img *source, double px, double py, int c,
                         double &value)
{
    const IM_Region &w = source->getWindow();
    auto at = [&](int x, int y) {
        if (x < w.getX() || x > w.getLastX() || y < w.getY() || y > w.getTopY())
            return transformBackingLevel(source->getBitDepth(),
                                         source->getBackingColor()[size_t(c)]);
        return stored(*source, x, y, c);
    };
    if (kind == 0)
    {
        const double fx = std::floor(px), fy = std::floor(py);
        if (fx < w.getX() || fx > w.getLastX() || fy < w.getY() || fy > w.getTopY())
            return false;
        value = stored(*source, int(fx), int(fy), c);
        return true;
    }
    const double qx = px - 0.5, qy = py - 0.5;
    const double fx0 = std::floor(qx), fy0 = std::floor(qy);
    if (fx0 + 1 < w.getX() || fx0 > w.getLastX() || fy0 + 1 < w.getY() || fy0 > w.getTopY())
        return false;
    const int ix = int(fx0), iy = int(fy0);
    const double fx = qx - ix, fy = qy - iy;
    value = (1 - fx) * (1 - fy) * at(ix, iy) + fx * (1 - fy) * at(ix + 1, iy) +
            (1 - fx) * fy * at(ix, iy + 1) + fx * fy * at(ix + 1, iy + 1);
    return true;
}

// The motion-blurred sum, in code values, of result pixel x of line y:
// pass i of the N matrices samples point-wise for 3 <= i < N - 4 (N > 4),
// else bilinearly, each with weight 1/N; missed passes add nothing.
inline double
motionBlurReference(const IM_Img *source, const std::vector<UT_Matrix3> &matrices, int x,
                    int y, int c)
{
    const int n = int(matrices.size());
    const double weight = double(1.0f / float(n));
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        UT_Matrix3 inverse = matrices[size_t(i)];
        if (!inverse.invert())
            return std::nan("");
        double px = 0.0, py = 0.0;
        transformReferencePosition(inverse, x, y, px, py);
        const int kind = n > 4 && i >= 3 && i < n - 4 ? 0 : 1;
        double value = 0.0;
        if (transformReferenceSample(kind, source, px, py, c, value))
            sum += weight * value;
    }
    return sum;
}

} // namespace IMTest

#endif
