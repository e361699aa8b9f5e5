#ifndef IM_AreaSample_h
#define IM_AreaSample_h

#include "IM_Img.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <cstdint>

// Bilinear reads: positions are in pixel units with pixel (i, j) at
// integer coordinates, clamped to the image's data window (last column and
// row included) and floored to the cell (ix, iy); the sample blends
// (ix, iy), (ix + 1, iy), (ix, iy + 1) and (ix + 1, iy + 1) by the
// fractions, the second column or row clamped to the window. A position on
// integer coordinates returns that pixel exactly, and no sample reaches
// outside the window (a window one pixel wide or high samples that line).
// A position that is not a number reads the window's first column or row.
// Held by value in the vector line templates; the image must have pixels
// and a non-empty window.
template <typename T>
class IM_AreaSample
{
public:
    explicit IM_AreaSample(const IM_Img *image)
        : myImage(image), myMinX(float(image->getX())),
          myMaxX(float(image->getX()) + float(image->getWidth() - 1)),
          myMinY(float(image->getY())),
          myMaxY(float(image->getY()) + float(image->getHeight() - 1)),
          myChannels(image->getChannels())
    {
        const char *base = static_cast<const char *>(image->getData());
        myOrigin = reinterpret_cast<const T *>(base + image->getPixelOffset(image->getX(),
                                                                           image->getY()));
        myRowStep = (image->getPixelOffset(image->getX(), image->getY() + 1) -
                     image->getPixelOffset(image->getX(), image->getY())) /
                    int64_t(sizeof(T));
        myX0 = image->getX();
        myY0 = image->getY();
        myLastX = image->getLastX();
        myTopY = image->getTopY();
    }

    // Every channel of the bilinear sample at (x, y), as floats.
    void sample(double x, double y, float *out) const { sampleN<0>(x, y, out); }

    // The same with the channel count fixed at compile time (0: the
    // image's own).
    template <int N>
    void sampleN(double x, double y, float *out) const
    {
        const int channels = N ? N : myChannels;
        double cx = clamp(x, myMinX, myMaxX);
        double cy = clamp(y, myMinY, myMaxY);
        int ix = floorInt(cx);
        int iy = floorInt(cy);
        double fx = cx - ix;
        double fy = cy - iy;
        int ix1 = ix < myLastX ? ix + 1 : myLastX;
        int iy1 = iy < myTopY ? iy + 1 : myTopY;
        const T *p00 = pixel(ix - myX0, iy - myY0);
        const T *p10 = pixel(ix1 - myX0, iy - myY0);
        const T *p01 = pixel(ix - myX0, iy1 - myY0);
        const T *p11 = pixel(ix1 - myX0, iy1 - myY0);
        double gx = 1.0 - fx;
        double gy = 1.0 - fy;
        for (int c = 0; c < channels; ++c)
        {
            double low = gx * IMtoFloat(p00[c]) + fx * IMtoFloat(p10[c]);
            double high = gx * IMtoFloat(p01[c]) + fx * IMtoFloat(p11[c]);
            out[c] = float(gy * low + fy * high);
        }
    }

    // Whether a position lies inside the window's bounds, where the
    // clamp changes nothing.
    bool contains(double x, double y) const
    {
        return x >= double(myMinX) && x <= double(myMaxX) && y >= double(myMinY) &&
               y <= double(myMaxY);
    }
    // The clamp does nothing inside the window: the same sample.
    template <int N>
    void sampleInsideN(double x, double y, float *out) const
    {
        sampleN<N>(x, y, out);
    }

    const IM_Img *getImage() const { return myImage; }

private:
    // Floor of a finite value within the window's range.
    static int floorInt(double v)
    {
        int i = int(v);
        return double(i) > v ? i - 1 : i;
    }
    static double clamp(double v, float lo, float hi)
    {
        if (!(v >= double(lo)))
            return lo;
        if (v > double(hi))
            return hi;
        return v;
    }
    const T *pixel(int dx, int dy) const
    {
        return myOrigin + int64_t(dy) * myRowStep + int64_t(dx) * myChannels;
    }

    const IM_Img *myImage;
    float myMinX, myMaxX, myMinY, myMaxY;
    int myChannels;
    const T *myOrigin = nullptr;
    int64_t myRowStep = 0;
    int myX0 = 0;
    int myY0 = 0;
    int myLastX = 0;
    int myTopY = 0;
};

#endif
