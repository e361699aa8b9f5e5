#ifndef IM_CompositeTransparency_h
#define IM_CompositeTransparency_h

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_UtilPixel.h"

#include <new>

// Scales one line of alpha by the opacity of a compositing operation's
// foreground: for every pixel, the last value of the source pixel times the
// opacity, written into a dense line of alpha values of the source's type.
// Only read while a run uses it.
class IM_CompositeTransparency
{
public:
    virtual ~IM_CompositeTransparency() = default;

    virtual void process(void *alpha, const void *source, int stride, int width) const = 0;

    // The instance for a source depth and a transparency (the opacity is
    // 1 - transparency); null for an unknown depth or when no memory is left.
    static IM_CompositeTransparency *create(int depth, float transparency);
};

// The opacity is held as a value of the pixel type, quantised as every
// float is; integer products round to the nearest level (IMmultiply).
template <typename T>
class IM_CompositeTransparencyTemplate : public IM_CompositeTransparency
{
public:
    explicit IM_CompositeTransparencyTemplate(float transparency)
        : myOpacity(IMfromFloat<T>(1.0f - transparency))
    {
    }

    void process(void *alpha, const void *source, int stride, int width) const override
    {
        T *dst = static_cast<T *>(alpha);
        const T *src = static_cast<const T *>(source) + (stride - 1);
        for (int x = 0; x < width; ++x, src += stride)
            dst[x] = IMmultiply(*src, myOpacity);
    }

    T getOpacity() const { return myOpacity; }

private:
    T myOpacity;
};

inline IM_CompositeTransparency *
IM_CompositeTransparency::create(int depth, float transparency)
{
    return IMwithPixelType(
        depth,
        [transparency](auto pixel) -> IM_CompositeTransparency * {
            using T = decltype(pixel);
            return new (std::nothrow) IM_CompositeTransparencyTemplate<T>(transparency);
        },
        []() -> IM_CompositeTransparency * { return nullptr; });
}

#endif
