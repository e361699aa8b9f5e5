/*
 * Exercises the allocator offered to plug-ins: blocks are allocated, resized and freed, and the
 * outcome is checked through printed text and the tracker's record count. The fixture turns
 * tracking on before each test and requires an empty record table after it, since the tests share
 * one tracker. fpiFree answers 0 for good and bad blocks alike in these checks, so the printed
 * text is what tells them apart.
 */
#include "PI_HostFunctions.h"
#include "PI_MemoryTracker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char *const theFreeError =
    "Error: Trying to cpiFree memory that hasn't been cpiAllocated, or has already been freed!\n ";
const char *const theReAllocError = "Error: Trying to cpiReAlloc memory that hasn't been "
                                    "cpiAllocated, or has already been freed!\n ";

std::string
report()
{
    testing::internal::CaptureStdout();
    fpiMemoryReport();
    return testing::internal::GetCapturedStdout();
}

class PIMemoryTracker : public testing::Test
{
protected:
    void SetUp() override { fpiDoMemoryTracking(1); }
    void TearDown() override
    {
        EXPECT_EQ(PI_MemoryTracker::get().countRecords(), 0);
        fpiDoMemoryTracking(0);
    }
};
} // namespace

TEST_F(PIMemoryTracker, ReportsBlocksNeverFreed)
{
    EXPECT_EQ(report(), "");
    void *block = fpiInternalAlloc(100, "a.c", 10);
    ASSERT_NE(block, nullptr);
    char line[128];
    snprintf(line, sizeof(line), "0x%p - Size:      100\tLine:   10\tFile:a.c\n", block);
    EXPECT_EQ(report(), std::string("Memory that was NOT freed : \n") +
                            std::string(67, '=') + "\n" + line + std::string(68, '=') + "\n" +
                            "Total 100 bytes NOT freed\n");

    // A resize moves the record to the new block, file and line.
    void *bigger = fpiInternalReAlloc(block, 300, "b.c", 7);
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(PI_MemoryTracker::get().countRecords(), 1);
    // 300 and not 400: the first 100 bytes no longer count once the block has been resized.
    EXPECT_EQ(PI_MemoryTracker::get().getRecordedBytes(), 300u);
    snprintf(line, sizeof(line), "0x%p - Size:      300\tLine:    7\tFile:b.c\n", bigger);
    EXPECT_NE(report().find(line), std::string::npos);

    testing::internal::CaptureStdout();
    EXPECT_EQ(fpiFree(bigger), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(report(), "");
}

TEST_F(PIMemoryTracker, UnknownBlocksAreReportedAndLeftAlone)
{
    void *block = fpiInternalAlloc(16, "a.c", 1);
    fpiFree(block);
    // Four calls give two messages, as the null free and the null resize print nothing. Unlike C
    // realloc, a null block with a size of 32 gives null and not a new block.
    testing::internal::CaptureStdout();
    EXPECT_EQ(fpiFree(block), 0);
    EXPECT_EQ(fpiInternalReAlloc(block, 32, "a.c", 2), nullptr);
    EXPECT_EQ(fpiFree(nullptr), 0);
    EXPECT_EQ(fpiInternalReAlloc(nullptr, 32, "a.c", 3), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(theFreeError) + theReAllocError);
}

TEST_F(PIMemoryTracker, TheSwitchGovernsOnlyTheReport)
{
    // 256 is nonzero, but its low eight bits are 0, and it leaves tracking off.
    fpiDoMemoryTracking(256);
    EXPECT_FALSE(PI_MemoryTracker::get().isTracking());
    testing::internal::CaptureStdout();
    void *block = fpiInternalAlloc(10, "a.c", 1);
    block = fpiInternalReAlloc(block, 20, "a.c", 2);
    ASSERT_NE(block, nullptr);
    fpiFree(block);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(PI_MemoryTracker::get().countRecords(), 0);

    // Allocated while off, then resized and freed while on: no error, and
    // nothing is left behind to report.
    void *early = fpiInternalAlloc(10, "early.c", 3);
    ASSERT_NE(early, nullptr);
    // The report is empty although the block is live, because tracking is off.
    EXPECT_EQ(report(), "");
    fpiDoMemoryTracking(1);
    testing::internal::CaptureStdout();
    early = fpiInternalReAlloc(early, 40, "late.c", 4);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(PI_MemoryTracker::get().getRecordedBytes(), 40u);
    EXPECT_EQ(fpiFree(early), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(report(), "");

    // Recorded while on and freed while off: forgotten, and a second free
    // while off is still caught instead of freeing the block again.
    block = fpiInternalAlloc(10, "a.c", 5);
    fpiDoMemoryTracking(0);
    testing::internal::CaptureStdout();
    fpiFree(block);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // A second capture keeps the output of the two frees apart, since only the second one may
    // print.
    testing::internal::CaptureStdout();
    fpiFree(block);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), theFreeError);
    fpiDoMemoryTracking(1);
    EXPECT_EQ(report(), "");
}

TEST_F(PIMemoryTracker, ThreadsShareTheRecords)
{
    // Four threads run 500 rounds each, 2000 blocks in all, and grow each block by 8 bytes. A
    // record left behind by a race would show as a count other than 0.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i)
            {
                void *block = fpiInternalAlloc(size_t(8 + i), "t.c", i);
                block = fpiInternalReAlloc(block, size_t(16 + i), "t.c", i);
                fpiFree(block);
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    // Counting has to wait for the joins, as a running thread may still hold a block.
    EXPECT_EQ(PI_MemoryTracker::get().countRecords(), 0);
}
