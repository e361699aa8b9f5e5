#ifndef IM_TransformKernels_h
#define IM_TransformKernels_h

// The row walk shared by the sampling transforms' kernels: the centres of
// a row's first and last result pixel mapped back through the inverse,
// one constant step between them, each position formed from the row's
// start in double precision so that no drift accumulates along the row.

#include "IM_Img.h"
#include "UT_Matrix3.h"

#include <cmath>

struct IM_TransformRow
{
    double x0, y0, dx, dy;

    IM_TransformRow(const UT_Matrix3 &inverse, int firstColumn, int width, int line)
    {
        float ax = float(firstColumn) + 0.5f, ay = float(line) + 0.5f;
        float bx = float(firstColumn + width - 1) + 0.5f, by = ay;
        inverse.transform(ax, ay);
        inverse.transform(bx, by);
        x0 = ax;
        y0 = ay;
        dx = width > 1 ? (double(bx) - ax) / (width - 1) : 0.0;
        dy = width > 1 ? (double(by) - ay) / (width - 1) : 0.0;
    }
    double x(int i) const { return x0 + dx * i; }
    double y(int i) const { return y0 + dy * i; }
};

// floor within the range of int (positions far outside stay outside).
inline int
IMtransformFloor(double v)
{
    if (!(v > -2.0e9))
        return -2000000000;
    if (v > 2.0e9)
        return 2000000000;
    return int(std::floor(v));
}

#endif
