#ifndef IM_PixmathImages_h
#define IM_PixmathImages_h

#include <cstddef>
#include <cstdint>
#include <type_traits>

class IM_Img;

// What the pixel instructions of a per-pixel expression need of one image,
// taken from the image once per run: its pixels (channels consecutive
// samples each), the distance between rows (rows are stored from the top
// down, padding included), the window, the channel count and the channel's
// value type (IM_PixmathValue::UINT8, UINT16 or FLOAT; -1 when the image
// has no pixels). channelsOf holds the channel count again for reads at
// the image's own type (indexed UINT8, UINT16, FLOAT) and 0 for the
// others, so that machine code checks type and channel with one compare.
// Machine code reads the members at their offsets: the record stays a
// plain struct.
struct IM_PixmathImage
{
    unsigned char *top = nullptr;
    int64_t rowBytes = 0;
    int32_t x = 0;
    int32_t topY = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t channels = 0;
    int32_t type = -1;
    uint32_t channelsOf[3] = {0, 0, 0};
    const IM_Img *image = nullptr; // for the backing colour; null for none

    void set(const IM_Img *img);
};

// The images of one run: the inputs (image number n is inputs[n - 1]) and
// the result. The first NEAR inputs are copied into the record itself
// (near of them), where machine code finds them without following a
// pointer. A program names this record by its address.
struct IM_PixmathImages
{
    static const unsigned NEAR = 4;

    const IM_PixmathImage *inputs = nullptr;
    uint32_t count = 0;
    uint32_t near = 0;
    IM_PixmathImage first[NEAR];
    IM_PixmathImage result;

    // Points at the records (count of them) and copies the first ones.
    void setInputs(const IM_PixmathImage *records, uint32_t n);
};

static_assert(std::is_standard_layout<IM_PixmathImage>::value, "read by machine code");
static_assert(std::is_standard_layout<IM_PixmathImages>::value, "read by machine code");

// The sample type of the pixel instructions over channel type T (uint8_t,
// uint16_t, float): int for the integer types.
template <typename T>
using IM_PixmathSample = typename std::conditional<std::is_same<T, float>::value, float, int>::type;

// The meaning of the pixel instructions, used by the interpreter and by
// machine code for every case it does not expand itself.
//
// getPix: channel of image number image (from 1) at (x, y); the backing
// colour outside the window; 0 for a missing image or channel, or an image
// without pixels of type T.
template <typename T>
IM_PixmathSample<T> IMpixmathGetPix(const IM_PixmathImages *images, int image, int x, int y,
                                    int channel);
// bilinear: the four pixels around (x, y) mixed by the fractions;
// coordinates beyond the int range (and NaN) read the backing colour.
template <typename T>
float IMpixmathBilinear(const IM_PixmathImages *images, int image, float x, float y, int channel);
// setPix: writes the result's channel at (x, y) when it lies inside, an
// integer clamped to the type's range.
template <typename T>
void IMpixmathSetPix(const IM_PixmathImages *images, int x, int y, int channel,
                     IM_PixmathSample<T> value);

// The routine above of a pixel instruction's opcode and channel type; null
// for any other pair.
const void *IMpixmathPixelRoutine(int opcode, int type);

#endif
