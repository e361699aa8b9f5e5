#include <gtest/gtest.h>

// The display-image pool: its life cycle, the row division of a run, and
// the errors its workers add reaching the caller.

#include "RE_ImageOp.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Marks the rows of each share, and fails with an error on one band.
class TEST_RowJob : public RE_ImageOp
{
public:
    TEST_RowJob(int rows, int failBand) : myMarks(size_t(rows)), myFailBand(failBand)
    {
        for (auto &m : myMarks)
            m = 0;
    }
    bool doWork(int threadIndex) override
    {
        int first = 0, last = int(myMarks.size()) - 1;
        if (!divideRows(threadIndex, last, first))
        {
            ++myEmpty;
            return true;
        }
        for (int r = first; r <= last; ++r)
            myMarks[size_t(r)] += 1;
        {
            std::lock_guard<std::mutex> hold(myLock);
            myBands.insert(threadIndex);
        }
        if (threadIndex == myFailBand)
        {
            addError(7, threadIndex);
            return false;
        }
        return true;
    }
    std::vector<std::atomic<int>> myMarks;
    std::atomic<int> myEmpty{0};
    std::set<int> myBands;
    std::mutex myLock;
    int myFailBand;
};

class REImageOp : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UT_ErrorMgr::start());
        static const char *const formats[8] = {nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, "Band %d failed"};
        UT_ErrorMgr::registerErrorTable("IM", formats, 8);
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        RE_ImageOp::stop();
        UT_ErrorMgr::get()->popErrorList();
        UT_ErrorMgr::stop();
    }
    UT_ErrorList myErrors;
};

} // namespace

TEST_F(REImageOp, RunNeedsAStartedPool)
{
    TEST_RowJob job(10, -1);
    EXPECT_FALSE(RE_ImageOp::run(&job));
    EXPECT_EQ(job.myMarks[0], 0);
    ASSERT_TRUE(RE_ImageOp::start(3));
    EXPECT_FALSE(RE_ImageOp::start(3)); // already started
    EXPECT_FALSE(RE_ImageOp::run(nullptr));
    EXPECT_TRUE(RE_ImageOp::run(&job));
    RE_ImageOp::stop();
    RE_ImageOp::stop(); // harmless
    EXPECT_EQ(RE_ImageOp::getNumThreads(), 0);
    TEST_RowJob after(10, -1);
    EXPECT_FALSE(RE_ImageOp::run(&after));
    EXPECT_EQ(after.myMarks[0], 0);
    // The pool can be started again.
    ASSERT_TRUE(RE_ImageOp::start(2));
    EXPECT_TRUE(RE_ImageOp::run(&after));
    EXPECT_EQ(after.myMarks[9], 1);
}

// Every row is done exactly once, whatever the worker count; surplus
// workers get an empty share and say so.
TEST_F(REImageOp, DivideRowsCoversEveryRowOnce)
{
    struct Case
    {
        int threads, rows, empty;
    };
    for (Case c : {Case{1, 7, 0}, Case{4, 3, 1}, Case{6, 3, 3}, Case{5, 17, 0}, Case{16, 40, 0}})
    {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.rows) + " rows");
        ASSERT_TRUE(RE_ImageOp::start(c.threads));
        TEST_RowJob job(c.rows, -1);
        EXPECT_TRUE(RE_ImageOp::run(&job));
        for (int r = 0; r < c.rows; ++r)
            EXPECT_EQ(job.myMarks[size_t(r)], 1) << "row " << r;
        EXPECT_EQ(job.myEmpty, c.empty);
        EXPECT_EQ(int(job.myBands.size()), std::min(c.threads, c.rows));
        RE_ImageOp::stop();
    }
    // A share without rows is first 0, last -1.
    ASSERT_TRUE(RE_ImageOp::start(4));
    TEST_RowJob job(3, -1);
    int first = 0, last = 2;
    EXPECT_FALSE(job.divideRows(3, last, first));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
    first = 0;
    last = 2;
    EXPECT_TRUE(job.divideRows(0, last, first));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

// An error added on a worker reaches the caller's list, and its band fails
// the whole run while the other bands still finish.
TEST_F(REImageOp, WorkerErrorsReachTheCallerAndFailTheRun)
{
    ASSERT_TRUE(RE_ImageOp::start(4));
    TEST_RowJob job(8, 2);
    EXPECT_FALSE(RE_ImageOp::run(&job));
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(job.myMarks[size_t(r)], 1);
    ASSERT_EQ(myErrors.getNumErrors(), 1);
    const UT_Error *e = myErrors.getError(0);
    EXPECT_EQ(std::string(e->getType().buffer()), "IM");
    EXPECT_EQ(e->getCode(), 7);
    EXPECT_EQ(e->getSeverity(), UT_Error::ABORT);
    UT_CharString text;
    e->getMessage(text);
    EXPECT_STREQ(text.buffer(), "Band 2 failed");

    myErrors.clear();
    TEST_RowJob fine(8, -1);
    EXPECT_TRUE(RE_ImageOp::run(&fine));
    EXPECT_EQ(myErrors.getNumErrors(), 0);
}
