#ifndef IMEngineTestUtil_h
#define IMEngineTestUtil_h

// Images and a started module for the tests of the line engines.

#include "IMTestUtil.h"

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

using IMTest::ImgDeleter;
using IMTest::ImgPtr;
using IMTest::bytesOf;
using IMTest::setValue;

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
using Module = IMTest::ModuleTest;

} // namespace IMEngineTest

#endif
