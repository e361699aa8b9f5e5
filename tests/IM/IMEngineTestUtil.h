#ifndef IMEngineTestUtil_h
#define IMEngineTestUtil_h

// Images and a started module for the tests of the line engines.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_UtilPixel.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace IMEngineTest {

struct ImgDeleter
{
    void operator()(IM_Img *image) const { delete image; }
};
using ImgPtr = std::unique_ptr<IM_Img, ImgDeleter>;

inline ImgPtr
makeImage(const IM_Region &window, int depth, int channels, const std::vector<float> &backing = {})
{
    IM_ImgDesc desc(window, depth, channels);
    for (int c = 0; c < channels && size_t(c) < backing.size(); ++c)
        desc.setBackingColor(c, backing[size_t(c)]);
    return ImgPtr(IM_Img::create(desc, "test"));
}

inline float
getValue(const IM_Img &image, int x, int y, int c)
{
    const void *p = image.getPixelAddr(x, y);
    switch (image.getBitDepth())
    {
    case IM_BitDepth::UINT8:
        return IMtoFloat(static_cast<const uint8_t *>(p)[c]);
    case IM_BitDepth::UINT16:
        return IMtoFloat(static_cast<const uint16_t *>(p)[c]);
    default:
        return static_cast<const float *>(p)[c];
    }
}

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

// Every value of the window from a function of (x, y, channel).
template <typename F>
void
fillImage(IM_Img &image, F f)
{
    const IM_Region &w = image.getWindow();
    for (int y = w.getY(); y <= w.getTopY(); ++y)
        for (int x = w.getX(); x <= w.getLastX(); ++x)
            for (int c = 0; c < image.getChannels(); ++c)
                setValue(image, x, y, c, f(x, y, c));
}

// The window's bytes, row by row.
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

// One level of a depth, the tolerance of a comparison with a float
// reference.
inline float
levelOf(int depth)
{
    return depth == IM_BitDepth::UINT8 ? 1.0f / 255.0f
           : depth == IM_BitDepth::UINT16 ? 1.0f / 65535.0f
                                          : 1e-6f;
}

// Starts the module with a number of workers (0: the caller runs every
// band) and collects the errors of the test.
class Module : public ::testing::Test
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

} // namespace IMEngineTest

#endif
