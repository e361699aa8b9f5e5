#include "IM_BitDepth.h"
#include "IM_BlockReuse.h"
#include "IM_Img.h"
#include "IM_ImgMem.h"
#include "IM_Op.h"
#include "OS_BigAlloc.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t MB = 1048576;

// Every test starts and ends with nothing kept and no job running.
class IMBlockReuse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
        IM_BlockReuse::endJob();
    }
    void TearDown() override
    {
        IM_BlockReuse::endJob();
        UT_ErrorMgr::get()->popErrorList();
    }

    // A block as the image memory makes it, every byte set.
    static void *block(uint64_t size, unsigned char fill = 0xab)
    {
        void *data = OS_BigAlloc(size);
        if (data)
            memset(data, fill, size_t(size));
        return data;
    }
    static bool allZero(const void *data, uint64_t size)
    {
        auto *bytes = static_cast<const unsigned char *>(data);
        return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
    }
    // Gives the block back, freeing it when the list does not keep it.
    static bool giveOrFree(void *data, uint64_t size)
    {
        if (IM_BlockReuse::give(data, size))
            return true;
        OS_BigFree(data);
        return false;
    }

    UT_ErrorList myErrors;
};

// Without frames the list keeps two of the largest blocks requested; the
// newest block of a size is taken first, the oldest pushed out first.
TEST_F(IMBlockReuse, BoundWithoutFramesAndOrder)
{
    EXPECT_EQ(IM_BlockReuse::getBound(), 0u);
    EXPECT_FALSE(giveOrFree(block(2 * MB), 2 * MB));  // nothing requested yet
    EXPECT_EQ(IM_BlockReuse::take(2 * MB), nullptr);  // a miss still counts
    EXPECT_EQ(IM_BlockReuse::getBound(), 4 * MB);

    void *a = block(MB), *b = block(MB), *c = block(3 * MB);
    EXPECT_TRUE(giveOrFree(a, MB));
    EXPECT_TRUE(giveOrFree(b, MB));
    EXPECT_TRUE(giveOrFree(c, 3 * MB));  // pushes a out
    EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 2);
    EXPECT_EQ(IM_BlockReuse::getBytes(), 4 * MB);
    EXPECT_FALSE(giveOrFree(block(5 * MB), 5 * MB));  // larger than the bound
    const uint64_t small = IM_BlockReuse::SMALLEST / 2;
    EXPECT_FALSE(giveOrFree(block(small), small));  // too small to keep
    EXPECT_EQ(IM_BlockReuse::getBytes(), 4 * MB);

    EXPECT_EQ(IM_BlockReuse::take(2 * MB), nullptr);  // no block of that size
    EXPECT_EQ(IM_BlockReuse::take(MB), b);
    EXPECT_TRUE(allZero(b, MB));
    EXPECT_EQ(IM_BlockReuse::take(MB), nullptr);
    OS_BigFree(b);
    EXPECT_EQ(IM_BlockReuse::take(3 * MB), c);
    OS_BigFree(c);
    // The bound now follows the 3 MB request.
    EXPECT_EQ(IM_BlockReuse::getBound(), 6 * MB);
    EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 0);
}

// A job's bound is two frames' worth of what it requests: the largest
// number of bytes requested in one frame, twice. The end of the job frees
// everything kept.
TEST_F(IMBlockReuse, FramedBoundAndEndOfJob)
{
    IM_BlockReuse::beginFrame();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(IM_BlockReuse::take(2 * MB), nullptr);
    EXPECT_EQ(IM_BlockReuse::getBound(), 12 * MB);
    std::vector<void *> frame;
    for (int i = 0; i < 6; ++i)
        frame.push_back(block(2 * MB));
    for (void *data : frame)
        EXPECT_TRUE(giveOrFree(data, 2 * MB));
    EXPECT_EQ(IM_BlockReuse::getBytes(), 12 * MB);

    // A smaller next frame keeps the largest frame's bound.
    IM_BlockReuse::beginFrame();
    void *taken = IM_BlockReuse::take(2 * MB, false);
    EXPECT_EQ(taken, frame.back());
    EXPECT_EQ(IM_BlockReuse::getBound(), 12 * MB);
    IM_BlockReuse::beginFrame();
    EXPECT_EQ(IM_BlockReuse::getBound(), 12 * MB);
    EXPECT_TRUE(giveOrFree(taken, 2 * MB));
    EXPECT_TRUE(giveOrFree(block(4 * MB), 4 * MB));  // pushes the two oldest out
    EXPECT_EQ(IM_BlockReuse::getBytes(), 12 * MB);
    EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 5);

    IM_BlockReuse::endJob();
    EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 0);
    EXPECT_EQ(IM_BlockReuse::getBytes(), 0u);
    EXPECT_EQ(IM_BlockReuse::getBound(), 0u);
}

// Release frees the oldest blocks until the amount is reached; the image
// memory's stop frees the rest.
TEST_F(IMBlockReuse, ReleaseAndStop)
{
    IM_BlockReuse::beginFrame();
    std::vector<void *> kept;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(IM_BlockReuse::take(MB), nullptr);
        kept.push_back(block(MB));
    }
    for (void *data : kept)
        ASSERT_TRUE(giveOrFree(data, MB));
    EXPECT_EQ(IM_BlockReuse::release(MB + 1), 2 * MB);
    EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 2);
    EXPECT_EQ(IM_BlockReuse::take(MB, false), kept[3]);
    EXPECT_TRUE(giveOrFree(kept[3], MB));
    EXPECT_EQ(IM_BlockReuse::release(0), 0u);
    IM_ImgMem::stop();
    EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 0);
    EXPECT_EQ(IM_BlockReuse::release(MB), 0u);
}

// Images: a freed image's block serves the next image of the same size,
// cleared again by the worker pool in bands (an odd size, so that the last
// band is short); an image whose maker writes every pixel gets it as is.
TEST_F(IMBlockReuse, ImagesReuseBlocksClearedInBands)
{
    ASSERT_TRUE(IM_Op::start(3));
    const IM_ImgDesc desc(IM_Region(1023, 611), IM_BitDepth::FLOAT32, 4);
    const uint64_t size = desc.getDataSize();
    ASSERT_GT(size, IM_BlockReuse::SMALLEST);
    for (bool zeroed : {true, false})
    {
        SCOPED_TRACE(zeroed ? "zeroed" : "written whole");
        IM_Img *first = IM_Img::create(desc, "first");
        ASSERT_NE(first, nullptr);
        const void *data = first->getData();
        memset(first->getData(), 0x5a, size_t(size));
        delete first;
        EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 1);
        IM_Img *second = IM_Img::create(desc, "second", zeroed);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->getData(), data);
        EXPECT_EQ(IM_BlockReuse::getNumBlocks(), 0);
        if (zeroed)
        {
            EXPECT_TRUE(allZero(second->getData(), size));
        }
        delete second;
        IM_BlockReuse::releaseAll();
    }
    IM_Op::stop();
}

class IMBlockReuseThreads : public IMBlockReuse
{
};

// Threads that allocate and free images of a few sizes at once: every
// image they get is zero, and the list stays within its bound.
TEST_F(IMBlockReuseThreads, ConcurrentImages)
{
    std::vector<std::thread> threads;
    std::atomic<int> dirty{0};
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([t, &dirty] {
            for (int i = 0; i < 40; ++i)
            {
                const int width = 512 + 64 * ((t + i) % 3);
                const IM_ImgDesc desc(IM_Region(width, 512), IM_BitDepth::UINT8, 4);
                IM_Img *image = IM_Img::create(desc, "thread");
                if (!image)
                    continue;
                if (!allZero(image->getData(), image->getDataSize()))
                    ++dirty;
                memset(image->getData(), 0xff, size_t(image->getDataSize()));
                delete image;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(dirty.load(), 0);
    EXPECT_LE(IM_BlockReuse::getBytes(), IM_BlockReuse::getBound());
}

} // namespace
