#ifndef IM_KeyLine_h
#define IM_KeyLine_h

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_MaskOpLine.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <new>
#include <vector>

// The line worker of the keyers: one template per pixel type T, mask type
// M and mask mode (0 on/off, 2 none) over a per-pixel functor Px<T>, whose
// member float key(const T *s) const gives the key of a source pixel,
// inverted already when the keyer inverts, and float masked() const the
// key of a pixel that the mask forces off. Under an on/off mask a mask
// value other than 0 forces the key to 0 (1 inverted) without computing
// it.
//
// A one-channel result receives the key alone; a wider result receives
// the source's channels 0 to 2, the key in channel 3 and the source's
// channels from 4 on. The source has at least three channels and, for a
// result of more than four, as many as the result.
template <typename T, typename M, int MODE, template <typename> class Px>
class IM_KeyLine : public IM_MaskOpLine
{
public:
    template <typename A>
    explicit IM_KeyLine(const A &args) : myPx(args), myMasked(IMfromFloat<T>(myPx.masked()))
    {
    }

    void process(void *result, const void *source, const void *mask, int, int width,
                 int resultChannels, int sourceChannels, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &) override
    {
        T *dst = static_cast<T *>(result);
        const T *src = static_cast<const T *>(source);
        const M *m = MODE == 0 ? static_cast<const M *>(mask) + maskChannel : nullptr;
        if (resultChannels == 1)
            loop<1>(dst, src, m, maskChannels, width, 1, sourceChannels);
        else if (resultChannels == 4)
            loop<4>(dst, src, m, maskChannels, width, 4, sourceChannels);
        else
            loop<0>(dst, src, m, maskChannels, width, resultChannels, sourceChannels);
    }

private:
    template <int CH>
    void loop(T *dst, const T *src, const M *m, int mstep, int width, int channels,
              int sourceChannels) const
    {
        const int n = CH ? CH : channels;
        for (int x = 0; x < width; ++x, dst += n, src += sourceChannels)
        {
            T k;
            if (MODE == 0 && !IMmaskIsZero(*m))
                k = myMasked;
            else
                k = IMfromFloat<T>(myPx.key(src));
            if (MODE == 0)
                m += mstep;
            if (n == 1)
            {
                dst[0] = k;
                continue;
            }
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = k;
            for (int c = 4; c < n; ++c)
                dst[c] = src[c];
        }
    }

    Px<T> myPx;
    T myMasked;
};

// The line classes of one keyer, by mask mode (0 on/off, 2 none) and pixel
// types T and M.
template <template <typename> class Px, typename Args>
class IM_KeyLineTable
{
public:
    // Null for a depth outside the codes or a mask mode other than on/off
    // and none.
    static IM_MaskOpLine *create(int depth, int maskDepth, int maskMode, const Args &args)
    {
        if (maskMode == 2 || maskDepth == IM_BitDepth::UNKNOWN)
            maskMode = 2, maskDepth = 0;
        if (maskMode != 0 && maskMode != 2)
            return nullptr;
        return IMwithPixelTypes(depth, maskDepth, LineMaker{maskMode, args},
                                []() -> IM_MaskOpLine * { return nullptr; });
    }

private:
    // The line class of the pixel types, for the mask mode; a named
    // functor rather than a generic lambda, whose instances' virtual
    // members some compilers leave undefined.
    struct LineMaker
    {
        int maskMode;
        const Args &args;
        template <typename T, typename M>
        IM_MaskOpLine *operator()(T, M) const
        {
            return maskMode == 0 ? make<T, M, 0>(args) : make<T, M, 2>(args);
        }
    };

    template <typename T, typename M, int MODE>
    static IM_MaskOpLine *make(const Args &args)
    {
        return new (std::nothrow) IM_KeyLine<T, M, MODE, Px>(args);
    }
};

#endif
