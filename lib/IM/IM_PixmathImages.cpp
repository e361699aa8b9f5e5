/*
 * Reads and writes single channel samples of images through plain records. A record is filled from
 * an image once; setInputs then copies the first few beside a pointer to all of them, so the
 * records have to be complete before that call. A read finds its record by number and channel type
 * and gives the backing colour outside the window, and bilinear mixing is built on that same read.
 * The last function hands these routines out by opcode and type.
 */
#include "IM_PixmathImages.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_PixmathInstruction.h"
#include "IM_PixmathValue.h"
#include "IM_UtilPixel.h"

#include <cmath>

typedef IM_PixmathValue Val;

namespace {

// Ties a channel type to its IM_PixmathValue code and brings a backing colour to the scale of that
// type's stored samples.
template <typename T> struct Pixel;
template <> struct Pixel<uint8_t>
{
    static const int type = Val::UINT8;
    static int backing(float v) { return IMquantize8(v); }
};
template <> struct Pixel<uint16_t>
{
    static const int type = Val::UINT16;
    static int backing(float v) { return IMquantize16(v); }
};
template <> struct Pixel<float>
{
    static const int type = Val::FLOAT;
    static float backing(float v) { return v; }
};

// The record of image number (from 1) when it has pixels of type T.
template <typename T>
const IM_PixmathImage *record(const IM_PixmathImages *images, int number)
{
    // Number 0 wraps to 4294967295 and -1 to 4294967294, so the one compare with count refuses
    // them too.
    const unsigned index = unsigned(number) - 1u;
    if (index >= images->count)
        return nullptr;
    const IM_PixmathImage *r = &images->inputs[index];
    return r->type == Pixel<T>::type ? r : nullptr;
}

} // namespace

// Starts from an empty record, so each early return leaves type -1 and 0 channels, which the pixel
// routines treat as no pixels.
void
IM_PixmathImage::set(const IM_Img *img)
{
    *this = IM_PixmathImage();
    image = img;
    if (!img || !img->getData())
        return;
    type = IMwithPixelType(
        img->getBitDepth(), [](auto pixel) { return Pixel<decltype(pixel)>::type; }, [] { return -1; });
    if (type < 0)
        return;
    const IM_Region &window = img->getWindow();
    top = static_cast<unsigned char *>(const_cast<void *>(static_cast<const void *>(img->getData())));
    // Padding counts pixels, not bytes: at 3 bytes a pixel, width 100 and padding 4 give 312. The
    // factors are widened first, so the product is formed in 64 bits.
    rowBytes = int64_t(img->getBytesPerPixel()) * (int64_t(window.getWidth()) + img->getPadding());
    x = window.getX();
    topY = window.getTopY();
    width = uint32_t(window.getWidth());
    height = uint32_t(window.getHeight());
    channels = uint32_t(img->getChannels());
    // A 3-channel UINT16 image gives {0, 3, 0}.
    channelsOf[type == Val::UINT8 ? 0 : type == Val::UINT16 ? 1 : 2] = channels;
}

void
IM_PixmathImages::setInputs(const IM_PixmathImage *records, uint32_t n)
{
    inputs = records;
    count = n;
    near = n < NEAR ? n : NEAR;
    // Entries past near are emptied, or they would keep records of an earlier, longer list. The
    // array itself is not copied, so it has to outlive the run.
    for (unsigned i = 0; i < NEAR; ++i)
        first[i] = i < near ? records[i] : IM_PixmathImage();
}

template <typename T>
IM_PixmathSample<T>
IMpixmathGetPix(const IM_PixmathImages *images, int number, int x, int y, int channel)
{
    const IM_PixmathImage *r = record<T>(images, number);
    if (!r || unsigned(channel) >= r->channels)
        return 0; // no such image or channel
    // Inside the window: x - X below the width and Y_top - y below the
    // height, both as unsigned differences.
    const unsigned dx = unsigned(x) - unsigned(r->x);
    // Rows count downwards: with topY 99, y 99 is row 0 and y 100 wraps to 4294967295, which fails
    // the height test.
    const unsigned dy = unsigned(r->topY) - unsigned(y);
    if (dx >= r->width || dy >= r->height)
        return Pixel<T>::backing(r->image->getBackingColor(channel));
    return reinterpret_cast<const T *>(r->top + int64_t(dy) * r->rowBytes)[int64_t(dx) * r->channels +
                                                                           channel];
}

template <typename T>
float
IMpixmathBilinear(const IM_PixmathImages *images, int number, float fx, float fy, int channel)
{
    const IM_PixmathImage *r = record<T>(images, number);
    if (!r || unsigned(channel) >= r->channels)
        return 0.0f;
    // Floor, unlike truncation, keeps the fractions from 0 to 1 below zero as well: -0.25 gives
    // column -1 and u 0.75.
    float fx0 = std::floor(fx), fy0 = std::floor(fy);
    // Coordinates beyond the int range (and NaN) read the backing colour.
    if (!(fx0 > -2147483000.0f && fx0 < 2147483000.0f && fy0 > -2147483000.0f &&
          fy0 < 2147483000.0f))
        return float(Pixel<T>::backing(r->image->getBackingColor(channel)));
    // The bounds stop several hundred short of the int limits, so x0 + 1 and y0 + 1 cannot
    // overflow.
    int x0 = int(fx0), y0 = int(fy0);
    // Each corner has its own window test, so pixels at the border blend with the backing colour.
    auto sample = [images, number, channel](int x, int y) {
        return float(IMpixmathGetPix<T>(images, number, x, y, channel));
    };
    float p00 = sample(x0, y0);
    float p01 = sample(x0, y0 + 1);
    float p10 = sample(x0 + 1, y0);
    float p11 = sample(x0 + 1, y0 + 1);
    float u = fx - fx0, v = fy - fy0;
    // With p00 10, p01 20, p10 30, p11 40 and both fractions 0.5 this is 10 + 5 + 10 + 0 = 25.
    return p00 + (p01 - p00) * v + (p10 - p00) * u + u * v * (p00 - p01 - p10 + p11);
}

template <typename T>
void
IMpixmathSetPix(const IM_PixmathImages *images, int x, int y, int channel, IM_PixmathSample<T> value)
{
    const IM_PixmathImage &r = images->result;
    const unsigned dx = unsigned(x) - unsigned(r.x);
    const unsigned dy = unsigned(r.topY) - unsigned(y);
    if (r.type != Pixel<T>::type || dx >= r.width || dy >= r.height ||
        unsigned(channel) >= r.channels)
        return;
    T *p = reinterpret_cast<T *>(r.top + int64_t(dy) * r.rowBytes) + int64_t(dx) * r.channels + channel;
    if constexpr (std::is_same<T, float>::value)
        *p = value;
    else
    {
        // Integer samples arrive as int, so 300 is stored as 255 and -5 as 0, where a plain cast
        // would wrap.
        const int top = std::is_same<T, uint8_t>::value ? 255 : 65535;
        *p = T(value < 0 ? 0 : value > top ? top : value);
    }
}

template int IMpixmathGetPix<uint8_t>(const IM_PixmathImages *, int, int, int, int);
template int IMpixmathGetPix<uint16_t>(const IM_PixmathImages *, int, int, int, int);
template float IMpixmathGetPix<float>(const IM_PixmathImages *, int, int, int, int);
template float IMpixmathBilinear<uint8_t>(const IM_PixmathImages *, int, float, float, int);
template float IMpixmathBilinear<uint16_t>(const IM_PixmathImages *, int, float, float, int);
template float IMpixmathBilinear<float>(const IM_PixmathImages *, int, float, float, int);
template void IMpixmathSetPix<uint8_t>(const IM_PixmathImages *, int, int, int, int);
template void IMpixmathSetPix<uint16_t>(const IM_PixmathImages *, int, int, int, int);
template void IMpixmathSetPix<float>(const IM_PixmathImages *, int, int, int, float);

// The result is untyped and the signature behind it depends on opcode and type, so a caller has to
// cast it back to the exact function type.
const void *
IMpixmathPixelRoutine(int opcode, int type)
{
    typedef IM_PixmathInstruction Ins;
    auto pick = [type](const void *u8, const void *u16, const void *f) -> const void * {
        return type == Val::UINT8 ? u8 : type == Val::UINT16 ? u16 : type == Val::FLOAT ? f : nullptr;
    };
#define IMPX_ADDR(fn) reinterpret_cast<const void *>(&fn)
    switch (opcode)
    {
    case Ins::GET_PIXEL:
        return pick(IMPX_ADDR(IMpixmathGetPix<uint8_t>), IMPX_ADDR(IMpixmathGetPix<uint16_t>),
                    IMPX_ADDR(IMpixmathGetPix<float>));
    case Ins::BILINEAR:
        return pick(IMPX_ADDR(IMpixmathBilinear<uint8_t>), IMPX_ADDR(IMpixmathBilinear<uint16_t>),
                    IMPX_ADDR(IMpixmathBilinear<float>));
    case Ins::SET_PIXEL:
        return pick(IMPX_ADDR(IMpixmathSetPix<uint8_t>), IMPX_ADDR(IMpixmathSetPix<uint16_t>),
                    IMPX_ADDR(IMpixmathSetPix<float>));
    default:
        return nullptr;
    }
#undef IMPX_ADDR
}
