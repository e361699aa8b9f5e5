#ifndef IMTestUtil_h
#define IMTestUtil_h

// What every test of the image engine shares: owned images and
// operations, writing a sample on the float scale, reading and writing
// stored samples, the bytes of a window and a fixture that starts the
// module and collects the errors of the test.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_UtilPixel.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IMTest {

struct ImgDeleter
{
    void operator()(IM_Img *image) const { delete image; }
};
using ImgPtr = std::unique_ptr<IM_Img, ImgDeleter>;

// Writes a value on the float scale into sample c of pixel (x, y).
inline void
setValue(IM_Img &image, int x, int y, int c, float v)
{
    void *p = image.getPixelAddr(x, y);
    switch (image.getBitDepth())
    {
    case IM_BitDepth::UINT8:
        static_cast<uint8_t *>(p)[c] = IMquantize8(v);
        break;
    case IM_BitDepth::UINT16:
        static_cast<uint16_t *>(p)[c] = IMquantize16(v);
        break;
    default:
        static_cast<float *>(p)[c] = v;
        break;
    }
}

// A stored sample as a double: the level of integer depths, the value of
// floats.
inline double
stored(const IM_Img &image, int x, int y, int c)
{
    const void *p = image.getPixelAddr(x, y);
    switch (image.getBitDepth())
    {
    case IM_BitDepth::UINT8:
        return static_cast<const uint8_t *>(p)[c];
    case IM_BitDepth::UINT16:
        return static_cast<const uint16_t *>(p)[c];
    default:
        return static_cast<const float *>(p)[c];
    }
}

// Writes a level (integer depths) or a value (floats) as it is.
inline void
setStored(IM_Img &image, int x, int y, int c, double v)
{
    void *p = image.getPixelAddr(x, y);
    switch (image.getBitDepth())
    {
    case IM_BitDepth::UINT8:
        static_cast<uint8_t *>(p)[c] = uint8_t(v);
        break;
    case IM_BitDepth::UINT16:
        static_cast<uint16_t *>(p)[c] = uint16_t(v);
        break;
    default:
        static_cast<float *>(p)[c] = float(v);
        break;
    }
}

// Drops an owned operation's reference.
struct OpDeleter
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

// The window's bytes, row by row, padding excluded.
inline std::vector<uint8_t>
bytesOf(const IM_Img &image)
{
    std::vector<uint8_t> bytes;
    size_t row = size_t(image.getBytesPerRow());
    for (int y = image.getTopY(); y >= image.getY(); --y)
    {
        const uint8_t *p = static_cast<const uint8_t *>(image.getLineAddr(y));
        bytes.insert(bytes.end(), p, p + row);
    }
    return bytes;
}

// Holds the error list a fixture pushes for the test; messages takes the
// text of the errors collected so far.
class ErrorsTest : public ::testing::Test
{
protected:
    std::string messages()
    {
        UT_CharString text;
        myErrors.getMessages(text);
        std::string s = text.buffer() ? text.buffer() : "";
        myErrors.clear();
        return s;
    }

    UT_ErrorList myErrors;
};

// Starts the module with four workers and collects the errors of the
// test; restart changes the number of workers (0: the caller runs every
// band).
class ModuleTest : public ErrorsTest
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        IM_Op::stop();
        IM_Op::clearAbort();
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
        ASSERT_TRUE(IM_Op::start(4));
    }
    void TearDown() override
    {
        IM_Op::stop();
        IM_Op::clearAbort();
        UT_ErrorMgr::get()->popErrorList();
    }
    void restart(int workers)
    {
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(workers));
    }
};

} // namespace IMTest

#endif
