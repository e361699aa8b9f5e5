/*
 * Exercises image creation, pixel addressing, sub-images, plug-in records and description changes
 * on real memory blocks. The fixture collects the errors reported on the calling thread, so a test
 * can check both the returned pointer and the message behind a refusal. Rows are stored top first:
 * the highest y sits at the start of the data and y of the lowest row at its end, which the
 * expected addresses rely on. Sub-images and clones share one block with their source, and it
 * lives until its last user lets go.
 */
#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "OS_BigAlloc.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The allocation hook is a plain function without a context argument, so what it sees has to be
// kept at namespace scope.
std::atomic<uint64_t> theBigBytes{0};
std::atomic<int> theBigCalls{0};

void
countBigAlloc(uint64_t bytes)
{
    theBigBytes = bytes;
    ++theBigCalls;
}

// Collects the errors the calling thread reports during a test.
class IMImg : public IMTest::ErrorsTest
{
protected:
    // The manager must be started before get() is used to push the list.
    void SetUp() override
    {
        UT_ErrorMgr::start();
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    // Runs after a failed ASSERT too, so neither the error list nor the counting hook leaks into
    // the next test.
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        OSsetBigAllocHook(nullptr);
    }
};

IM_ImgDesc
desc(int w, int h, int depth, int channels, int x = 0, int y = 0)
{
    return IM_ImgDesc(IM_Region(w, h, x, y), depth, channels);
}

TEST_F(IMImg, CreateChecksSizes)
{
    // A zero width is a valid size: creation succeeds without an error, and every address query on
    // the image answers null.
    IM_Img *empty = IM_Img::create(desc(0, 100, IM_BitDepth::UINT8, 1), "empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->hasMemory());
    EXPECT_EQ(empty->getData(), nullptr);
    EXPECT_EQ(empty->getLineAddr(5), nullptr);
    EXPECT_EQ(empty->getPixelAddr(0, 0), nullptr);
    EXPECT_EQ(empty->getMemorySize(), 0u);
    delete empty;
    EXPECT_EQ(messages(), "");

    const IM_ImgDesc bad[] = {desc(-1, 10, 0, 1), desc(10, -1, 0, 1), desc(10, 10, 0, -1)};
    for (const IM_ImgDesc &d : bad)
    {
        EXPECT_EQ(IM_Img::create(d, "bad"), nullptr);
        // Each round expects exactly one message, so the text of an earlier refusal must not pile
        // up in the next.
        EXPECT_EQ(messages(), "Invalid size to create image");
    }

    // Nothing to allocate for an undetermined depth: no memory ran out.
    EXPECT_EQ(IM_Img::create(desc(10, 10, IM_BitDepth::UNKNOWN, 1), "unknown"), nullptr);
    EXPECT_EQ(messages(), "Invalid pixel type to create image");
    // A size beyond 64 bits and one beyond the address space cannot be
    // mapped.
    const IM_ImgDesc unmappable[] = {desc(0x7fffffff, 0x7fffffff, IM_BitDepth::FLOAT32, 4),
                                     desc(1 << 30, 1 << 22, IM_BitDepth::FLOAT32, 4)};
    // At 16 bytes per pixel the first needs about 2^66 bytes, which would wrap in 64 bits; the
    // second needs 2^30 * 2^22 * 16 = 2^56, which fits the integer but not the address space.
    for (const IM_ImgDesc &d : unmappable)
    {
        EXPECT_EQ(IM_Img::create(d, "huge"), nullptr);
        EXPECT_EQ(messages(), "Could not allocate memory for image");
    }
}

TEST_F(IMImg, LargeBlocksFromThreshold)
{
    OSsetBigAllocHook(countBigAlloc);
    struct Case { int w, h; bool large; };
    // Sizes differ, so that no block kept from an earlier case serves a later one.
    const Case cases[] = {{128, 128, false}, {65535, 1, false}, {65536, 1, true}, {256, 257, true}};
    // The byte count decides, not the shape: 65535 stays small, 65536 is already large, and 256 *
    // 257 = 65792 is large with a narrow row.
    for (const Case &c : cases)
    {
        theBigCalls = 0;
        IM_Img *img = IM_Img::create(desc(c.w, c.h, IM_BitDepth::UINT8, 1), "img");
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->getMemorySize(), uint64_t(c.w) * uint64_t(c.h));
        EXPECT_EQ(theBigCalls.load(), c.large ? 1 : 0) << c.w << "x" << c.h;
        if (c.large)
        {
            // The hook is told the whole request, header included, while getMemorySize() counts
            // pixels only.
            EXPECT_EQ(theBigBytes.load(), uint64_t(c.w) * c.h + OS_BIG_ALLOC_HEADER);
        }
        // The 64-byte alignment has to hold for the pixels themselves, in small blocks as well as
        // behind the header of large ones.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(img->getData()) % 64, 0u);
        // Fresh memory reads as zero.
        EXPECT_EQ(static_cast<const uint8_t *>(img->getData())[img->getMemorySize() - 1], 0);
        delete img;
    }
}

// A block of 4 GiB and more is served with 64-bit offsets (the pages are
// only touched at the first and the last pixel).
TEST_F(IMImg, BlocksOfFourGigabytes)
{
    // 65536 * 16384 * 4 is exactly 4 GiB, so the extra row puts the last 262144 bytes beyond what
    // a 32-bit offset can reach.
    IM_Img *img = IM_Img::create(desc(65536, 16385, IM_BitDepth::UINT8, 4), "big");
    ASSERT_NE(img, nullptr) << messages();
    const uint64_t bytes = uint64_t(65536) * 16385 * 4;
    EXPECT_EQ(img->getMemorySize(), bytes);
    EXPECT_EQ(img->getDataSize(), bytes);
    uint8_t *first = static_cast<uint8_t *>(img->getPixelAddr(0, img->getTopY()));
    uint8_t *last = static_cast<uint8_t *>(img->getPixelAddr(img->getLastX(), 0));
    EXPECT_EQ(first, img->getData());
    EXPECT_EQ(uint64_t(last - first), bytes - 4);
    // Writes the very last byte of the block, which would fault if the mapping were shorter than
    // the reported size.
    last[3] = 7;
    EXPECT_EQ(img->getPixelOffset(img->getLastX(), 0), int64_t(bytes - 4));
    delete img;
}

TEST_F(IMImg, AddressesAndSubImages)
{
    IM_Img *img = IM_Img::create(desc(10, 10, IM_BitDepth::FLOAT32, 4), "parent");
    ASSERT_NE(img, nullptr);
    char *data = static_cast<char *>(img->getData());
    EXPECT_EQ(img->getPixelAddr(0, 9), data);
    EXPECT_EQ(img->getLineAddr(9), data);
    // Row 0 is the tenth row in memory: 9 rows of 10 pixels of 16 bytes, or 1440 bytes in.
    EXPECT_EQ(img->getPixelAddr(0, 0), data + 9 * 10 * 16);
    EXPECT_EQ(img->getPixelAddr(3, 8), data + 16 * (3 + 10));
    EXPECT_EQ(img->getBytesPerPixel(), 16);
    EXPECT_EQ(img->getBytesPerRow(), 160);
    EXPECT_EQ(img->getDataSize(), 1600u);

    // Each pixel stores its own coordinates, so a value read later tells which pixel it came from:
    // 506 is x 5, y 6.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            static_cast<float *>(img->getPixelAddr(x, y))[0] = float(x * 100 + y);

    IM_Img *sub = img->getSubImage(IM_Region(4, 4, 2, 3));
    ASSERT_NE(sub, nullptr);
    // The region's top row is y 6, three rows below the parent's top: (3 * 10 + 2) * 16 = 512
    // bytes. Padding counts pixels, 10 - 4 = 6 per row.
    EXPECT_EQ(sub->getOffset(), 512);
    EXPECT_EQ(sub->getPadding(), 6);
    EXPECT_TRUE(sub->sameMemory(*img));
    EXPECT_EQ(sub->getPixelAddr(2, 6), img->getPixelAddr(2, 6));
    EXPECT_EQ(sub->getLineAddr(3), img->getPixelAddr(2, 3));

    // A sub-image of a sub-image.
    IM_Img *subsub = sub->getSubImage(IM_Region(1, 2, 4, 4));
    // The region uses the same coordinates as the first parent, not ones relative to sub. Padding
    // is still measured against the 10-pixel row of the block: 10 - 1 = 9.
    ASSERT_NE(subsub, nullptr);
    EXPECT_EQ(subsub->getPixelAddr(4, 5), img->getPixelAddr(4, 5));
    EXPECT_EQ(subsub->getPadding(), 9);

    // The parent goes first; the pixels stay for the sub-images.
    EXPECT_FALSE(img->releaseMemory());
    delete img;
    EXPECT_EQ(static_cast<const float *>(sub->getPixelAddr(5, 6))[0], 506.0f);
    delete sub;
    EXPECT_EQ(static_cast<const float *>(subsub->getPixelAddr(4, 4))[0], 404.0f);
    EXPECT_TRUE(subsub->releaseMemory());
    EXPECT_TRUE(subsub->releaseMemory());
    delete subsub;
}

TEST_F(IMImg, SubImageEdges)
{
    IM_Img *img = IM_Img::create(desc(8, 8, IM_BitDepth::UINT8, 1, 2, 2), "img");
    ASSERT_NE(img, nullptr);
    // The image spans x 2 to 9 and the region starts at x 0. A region that sticks out gives an
    // image without memory, not null and not a clipped one.
    IM_Img *none = img->getSubImage(IM_Region(0, 3, 4, 4));
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->hasMemory());
    EXPECT_FALSE(none->sameMemory(*img));
    delete none;

    IM_Img *empty = IM_Img::create(desc(0, 0, IM_BitDepth::UINT8, 1), "empty");
    // With no memory in the source, a non-empty region gives null, whereas an empty region still
    // gives an image.
    EXPECT_EQ(empty->getSubImage(IM_Region(1, 1)), nullptr);
    IM_Img *copy = empty->getSubImage(IM_Region());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->sameMemory(*empty));  // two images without memory
    delete copy;
    delete empty;

    IM_Img *clone = img->clone("clone");
    EXPECT_TRUE(clone->sameMemory(*img));
    EXPECT_EQ(clone->getPixelAddr(5, 5), img->getPixelAddr(5, 5));
    // Moving the window leaves the pixels in place: x 3 of the clone is now the fourth column, as
    // x 5 is in the image starting at 2.
    clone->setX(0);
    EXPECT_EQ(clone->getPixelAddr(3, 5), img->getPixelAddr(5, 5));
    delete clone;
    delete img;
}

TEST_F(IMImg, PluginRecords)
{
    IM_Img *img = IM_Img::create(desc(6, 4, IM_BitDepth::UINT16, 3, 1, -1), "img");
    ASSERT_NE(img, nullptr);
    IM_Img *sub = img->getSubImage(IM_Region(3, 2, 2, 0));
    CPI_Image record;
    memset(&record, 0, sizeof record);
    EXPECT_TRUE(sub->toPluginImage(&record));
    // A null record is accepted and reports success.
    EXPECT_TRUE(sub->toPluginImage(nullptr));
    EXPECT_EQ(record.rowPadding, 3);
    EXPECT_EQ(record.data, sub->getData());
    EXPECT_EQ(record.bitsPerChannel, 16);

    // Wrapping the record shows the same pixels without owning them.
    IM_Img *wrapped = IM_Img::create(&record, "wrapped");
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getPixelAddr(4, 1), img->getPixelAddr(4, 1));
    EXPECT_EQ(wrapped->getLineAddr(0), img->getPixelAddr(2, 0));
    EXPECT_EQ(wrapped->getMemorySize(), 0u);
    EXPECT_FALSE(wrapped->sameMemory(*img));
    delete wrapped;
    delete sub;
    delete img;

    // The pixels behind record.data are gone by now, so the copies made from here on replace the
    // pointer before use.
    CPI_Image bad = record;
    bad.data = nullptr;
    bad.width = bad.height = 0;
    // Null pixels are refused even at zero size, unlike a zero-sized description, which creates an
    // image without memory.
    EXPECT_EQ(IM_Img::create(&bad, "null pixels"), nullptr);
    EXPECT_EQ(messages(), "Could not allocate memory for image");

    int pixel = 0;
    for (int which = 0; which < 4; ++which)
    {
        // A fresh copy per round keeps one field negative at a time, and the valid data pointer
        // leaves that field as the only ground for refusal.
        CPI_Image neg = record;
        neg.data = &pixel;
        (which == 0 ? neg.width : which == 1 ? neg.height : which == 2 ? neg.channels : neg.rowPadding) = -1;
        EXPECT_EQ(IM_Img::create(&neg, "negative"), nullptr);
        EXPECT_EQ(messages(), "Invalid size to create image") << which;
    }
}

TEST_F(IMImg, ReplacingTheDescriptorKeepsTheMemory)
{
    IM_Img *img = IM_Img::create(desc(4, 4, IM_BitDepth::UINT8, 2), "img");
    ASSERT_NE(img, nullptr);
    const void *data = img->getData();
    // Takes just the description part of the image, so the block is not involved until
    // setImgDesc() puts the changed copy back.
    IM_ImgDesc d = *img;
    d.setPixelAspect(2.0f);
    img->setImgDesc(d);
    EXPECT_EQ(img->getPixelAspect(), 2.0f);
    EXPECT_EQ(img->getData(), data);
    EXPECT_EQ(img->getMemorySize(), 32u);
    delete img;
}

} // namespace
