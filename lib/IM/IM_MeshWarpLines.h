#ifndef IM_MeshWarpLines_h
#define IM_MeshWarpLines_h

// The mesh warp's band work: two samplers over the pixel type and the
// routine that walks the result rows, evaluates the mesh's cubic B-spline
// surface at each pixel and samples the source there.

#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The position clamped to the sampler's range; a position that is not a
// number takes the window's first column or bottom row.
inline float
IMmeshClamp(float v, float lo, float hi)
{
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}

// The floor of a clamped (finite, int-range) position.
inline int
IMmeshFloor(float v)
{
    const int i = int(v);
    return float(i) > v ? i - 1 : i;
}

// Direct addressing of a source's pixels: rows lie top first, so the row
// above lies one stride lower in memory.
template <typename T> struct IM_MeshSource
{
    explicit IM_MeshSource(const IM_Img *source)
        : x0(source->getX()), y0(source->getY()), channels(source->getChannels()),
          bottom(static_cast<const T *>(source->getPixelAddr(x0, y0))),
          stride(source->getHeight() > 1
                     ? static_cast<const T *>(source->getPixelAddr(x0, y0)) -
                           static_cast<const T *>(source->getPixelAddr(x0, y0 + 1))
                     : 0)
    {
    }
    const T *at(int x, int y) const
    {
        return bottom + ptrdiff_t(x - x0) * channels - ptrdiff_t(y - y0) * stride;
    }
    int x0, y0, channels;
    const T *bottom;
    ptrdiff_t stride;
};

// Bilinear interpolation of the four source pixels around a position.
// Positions are clamped to the window, last column and top row included;
// the pixel right of or above the last column or top row is that pixel
// again, so a position on whole coordinates returns its pixel exactly.
template <typename T> class IM_MeshAreaSample
{
public:
    explicit IM_MeshAreaSample(const IM_Img *source)
        : mySource(source), myLowX(float(source->getX())), myHighX(float(source->getLastX())),
          myLowY(float(source->getY())), myHighY(float(source->getTopY())),
          myPixel(size_t(source->getChannels()))
    {
    }

    // Samples every channel at (x, y) into the pixel buffer.
    const float *sample(float x, float y)
    {
        x = IMmeshClamp(x, myLowX, myHighX);
        y = IMmeshClamp(y, myLowY, myHighY);
        const int ix = IMmeshFloor(x), iy = IMmeshFloor(y);
        const float fx = x - float(ix), fy = y - float(iy);
        const int nc = mySource->getChannels();
        const int dx = ix < mySource->getLastX() ? nc : 0;
        const T *s00 = myPixels.at(ix, iy);
        const T *s10 = s00 + dx;
        const T *s01 = iy < mySource->getTopY() ? s00 - myPixels.stride : s00;
        const T *s11 = s01 + dx;
        for (int c = 0; c < nc; ++c)
            myPixel[size_t(c)] =
                (1.0f - fy) * ((1.0f - fx) * IMtoFloat(s00[c]) + fx * IMtoFloat(s10[c])) +
                fy * ((1.0f - fx) * IMtoFloat(s01[c]) + fx * IMtoFloat(s11[c]));
        return myPixel.data();
    }

private:
    const IM_Img *mySource;
    IM_MeshSource<T> myPixels{mySource};
    float myLowX, myHighX, myLowY, myHighY;
    std::vector<float> myPixel;
};

// The one source pixel under a position, clamped to the window.
template <typename T> class IM_MeshPointSample
{
public:
    explicit IM_MeshPointSample(const IM_Img *source)
        : mySource(source), myLowX(float(source->getX())), myHighX(float(source->getLastX())),
          myLowY(float(source->getY())), myHighY(float(source->getTopY())),
          myPixel(size_t(source->getChannels()))
    {
    }

    const float *sample(float x, float y)
    {
        const int ix = IMmeshFloor(IMmeshClamp(x, myLowX, myHighX));
        const int iy = IMmeshFloor(IMmeshClamp(y, myLowY, myHighY));
        const T *s = myPixels.at(ix, iy);
        for (size_t c = 0; c < myPixel.size(); ++c)
            myPixel[c] = IMtoFloat(s[c]);
        return myPixel.data();
    }

private:
    const IM_Img *mySource;
    IM_MeshSource<T> myPixels{mySource};
    float myLowX, myHighX, myLowY, myHighY;
    std::vector<float> myPixel;
};

// Writes the band's result rows: each pixel samples the source at the
// value of the mesh's B-spline surface there (weights 1/6, 2/3, 1/6 in
// each direction, the rows' weighted sums then weighted by row). Mesh
// pixels beyond the mesh's window are taken from its nearest pixel. The
// band gives the rows and stops on the abort flag.
template <typename T, typename Sampler>
bool
meshWarpLines(Sampler &sampler, IM_UnaryLines::Band &band, const IM_Img *mesh)
{
    const float w1 = 0.16666667f, w0 = 0.6666667f;
    IM_Img *result = band.getResult();
    const int x0 = result->getX(), width = result->getWidth();
    const int nc = result->getChannels();
    const int mx0 = mesh->getX(), mx1 = mesh->getLastX();
    const int my0 = mesh->getY(), my1 = mesh->getTopY();
    for (int y; band.next(y);)
    {
        const float *rows[3];
        for (int j = 0; j < 3; ++j)
        {
            const int my = std::min(std::max(y - 1 + j, my0), my1);
            rows[j] = static_cast<const float *>(mesh->getLineAddr(my));
        }
        T *out = static_cast<T *>(result->getLineAddr(y));
        for (int i = 0; i < width; ++i, out += nc)
        {
            const int x = x0 + i;
            const int cl = 2 * (std::min(std::max(x - 1, mx0), mx1) - mx0);
            const int cc = 2 * (std::min(std::max(x, mx0), mx1) - mx0);
            const int cr = 2 * (std::min(std::max(x + 1, mx0), mx1) - mx0);
            float sx = 0.0f, sy = 0.0f;
            for (int j = 0; j < 3; ++j)
            {
                const float *r = rows[j];
                const float rx = w1 * r[cl] + w0 * r[cc] + w1 * r[cr];
                const float ry = w1 * r[cl + 1] + w0 * r[cc + 1] + w1 * r[cr + 1];
                const float wj = j == 1 ? w0 : w1;
                sx += wj * rx;
                sy += wj * ry;
            }
            const float *pixel = sampler.sample(sx, sy);
            for (int c = 0; c < nc; ++c)
                out[c] = IMfromFloat<T>(pixel[c]);
        }
    }
    return true;
}

#endif
