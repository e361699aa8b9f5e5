#ifndef IM_PointSample_h
#define IM_PointSample_h

#include "IM_Img.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <cstdint>
#include <emmintrin.h>

// Reads the input pixel a position falls in: positions are in pixel units,
// pixel (i, j) covering [i, i + 1) x [j, j + 1), clamped to the image's
// data window and floored. A position that is not a number reads the
// window's first column or row. Held by value in the vector line templates;
// the image must have pixels and a non-empty window.
template <typename T>
class IM_PointSample
{
public:
    explicit IM_PointSample(const IM_Img *image)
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
    }

    // Every channel of the pixel at (x, y), as floats.
    void sample(double x, double y, float *out) const { sampleN<0>(x, y, out); }

    // The same with the channel count fixed at compile time (0: the
    // image's own).
    template <int N>
    void sampleN(double x, double y, float *out) const
    {
        const int channels = N ? N : myChannels;
        const T *p = pixel(clampFloor(x, myMinX, myMaxX) - myX0,
                           clampFloor(y, myMinY, myMaxY) - myY0);
        for (int c = 0; c < channels; ++c)
            out[c] = IMtoFloat(p[c]);
    }

    // Whether a position lies inside the window's bounds, where the
    // clamp changes nothing.
    bool contains(double x, double y) const
    {
        return x >= double(myMinX) && x <= double(myMaxX) && y >= double(myMinY) &&
               y <= double(myMaxY);
    }
    // sampleN for a position that contains() accepts.
    template <int N>
    void sampleInsideN(double x, double y, float *out) const
    {
        const int channels = N ? N : myChannels;
        const T *p = pixel(floorInt(x) - myX0, floorInt(y) - myY0);
        for (int c = 0; c < channels; ++c)
            out[c] = IMtoFloat(p[c]);
    }

    // The address of the pixel at the position (x, y) held as a pair, for
    // a position that contains() accepts: both floors at once, the same
    // values as sampleInsideN's. N fixes the channel count (0: the
    // image's own).
    template <int N>
    const T *insideAddrN(__m128d xy) const
    {
        const __m128i truncated = _mm_cvttpd_epi32(xy);
        // All ones in each lane whose truncation lies above the value.
        const __m128i above =
            _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(truncated), xy));
        const __m128i floors =
            _mm_add_epi32(truncated, _mm_shuffle_epi32(above, _MM_SHUFFLE(3, 3, 2, 0)));
        const int fx = _mm_cvtsi128_si32(floors);
        const int fy = _mm_cvtsi128_si32(_mm_shuffle_epi32(floors, _MM_SHUFFLE(1, 1, 1, 1)));
        return myOrigin + int64_t(fy - myY0) * myRowStep + int64_t(fx - myX0) * (N ? N : myChannels);
    }

    const IM_Img *getImage() const { return myImage; }
    // The window's first pixel, the distance between rows in values, and
    // the window's first column and row: what insideAddrN computes with.
    const T *getOrigin() const { return myOrigin; }
    int64_t getRowStep() const { return myRowStep; }
    int getX0() const { return myX0; }
    int getY0() const { return myY0; }

private:
    // Floor of a finite value within the window's range.
    static int floorInt(double v)
    {
        int i = int(v);
        return double(i) > v ? i - 1 : i;
    }
    static int clampFloor(double v, float lo, float hi)
    {
        if (!(v >= double(lo)))
            return int(lo);
        if (v > double(hi))
            return int(hi);
        return floorInt(v);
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
};

#endif
