#ifndef IMOpsTestUtil_h
#define IMOpsTestUtil_h

// Images, samples and a fixture for the tests of the engine's operations.

#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace imtest {

using IMTest::ImgDeleter;
using IMTest::ImgPtr;

inline ImgPtr
makeImage(int w, int h, int x, int y, int depth, int channels)
{
    return ImgPtr(IM_Img::create(IM_ImgDesc(IM_Region(w, h, x, y), depth, channels), "test"));
}

// A sample as a double: the level of integer depths, the value of floats.
inline double
sample(const IM_Img *image, int x, int y, int c)
{
    return IMTest::stored(*image, x, y, c);
}

// Writes a level (integer depths) or a value (float).
inline void
setSample(IM_Img *image, int x, int y, int c, double v)
{
    IMTest::setStored(*image, x, y, c, v);
}

// Fills every byte of the window's rows from a seed: a different,
// repeatable pattern per image. Float images get values in -0.5 to 1.5.
inline void
fillPattern(IM_Img *image, uint32_t seed)
{
    uint32_t s = seed * 2654435761u + 1;
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            for (int c = 0; c < image->getChannels(); ++c)
            {
                s = s * 1664525u + 1013904223u;
                uint32_t r = s >> 8;
                if (image->getBitDepth() == IM_BitDepth::FLOAT32)
                    setSample(image, x, y, c, double(r % 20001) / 10000.0 - 0.5);
                else if (image->getBitDepth() == IM_BitDepth::UINT16)
                    setSample(image, x, y, c, r % 65536);
                else
                    setSample(image, x, y, c, r % 256);
            }
}

// The bytes of the window, row by row, padding excluded.
inline std::vector<unsigned char>
bytesOf(const IM_Img *image)
{
    return IMTest::bytesOf(*image);
}

// Starts the worker pool and collects the errors of the calling thread.
class OpsTest : public IMTest::ModuleTest
{
protected:
    void restartPool(int workers) { restart(workers); }
};

// Short names many operation tests use, kept apart so that a test brings
// them in only when it wants them: using namespace imtest::shared.
namespace shared {

using Inputs = std::vector<IM_Img *>;

constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

using IMTest::OpDeleter;

} // namespace shared

} // namespace imtest

#endif
