#include "IMOpsTestUtil.h"

#include "IM_ShareOp.h"

#include <atomic>
#include <memory>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

// Counts the shares it is given by index; the share failing is refused.
class CountedShares : public IM_ShareOp
{
public:
    explicit CountedShares(int failing = -1) : myFailing(failing) {}
    bool execute(IM_Img *result, const std::vector<IM_Img *> &) override
    {
        return prepareResult("counted", result) && runShares(myThreads);
    }
    void setThreads(int threads) { myThreads = threads; }
    std::vector<int> counts() const
    {
        std::vector<int> c;
        for (const auto &n : myCounts)
            c.push_back(n.load());
        return c;
    }

protected:
    bool processShare(int index) override
    {
        if (index < 0 || index >= int(sizeof myCounts / sizeof myCounts[0]))
            return false;
        myCounts[index].fetch_add(1);
        if (index == myFailing)
        {
            error(ERR_TEXT, "share failed");
            return false;
        }
        return true;
    }

private:
    std::atomic<int> myCounts[8] = {};
    int myThreads = 0;
    int myFailing;
};

class IMShareOp : public OpsTest
{
};

// The shares run once for each index of the count asked for (the pool's
// four by default, at least one, at most the pool's), on the pool or in a
// serial scope; a failing share fails the run with its error; a missing
// result is refused before any share runs.
TEST_F(IMShareOp, RunsEachShareOnceAndRefusesAMissingResult)
{
    ImgPtr result = makeImage(4, 4, 0, 0, F32, 1);
    struct Case
    {
        int threads, failing;
        bool serial;
        std::vector<int> counts;
        bool ok;
        const char *message;
    };
    const Case cases[] = {
        {0, -1, false, {1, 1, 1, 1, 0, 0, 0, 0}, true, ""},
        {2, -1, false, {1, 1, 0, 0, 0, 0, 0, 0}, true, ""},
        {-3, -1, false, {1, 1, 1, 1, 0, 0, 0, 0}, true, ""},
        {7, -1, false, {1, 1, 1, 1, 0, 0, 0, 0}, true, ""},
        {3, -1, true, {1, 1, 1, 0, 0, 0, 0, 0}, true, ""},
        {0, 2, false, {1, 1, 1, 1, 0, 0, 0, 0}, false, "share failed"},
    };
    for (const Case &c : cases)
    {
        std::unique_ptr<CountedShares, OpDeleter> op(new CountedShares(c.failing));
        op->setThreads(c.threads);
        bool ok;
        if (c.serial)
        {
            IM_Op::SerialScope serial;
            ok = op->execute(result.get(), Inputs{});
        }
        else
            ok = op->execute(result.get(), Inputs{});
        EXPECT_EQ(ok, c.ok) << c.threads << " " << c.failing;
        EXPECT_EQ(op->counts(), c.counts) << c.threads << " " << c.failing;
        EXPECT_EQ(messages(), c.message);
    }

    std::unique_ptr<CountedShares, OpDeleter> op(new CountedShares);
    EXPECT_FALSE(op->execute(nullptr, Inputs{}));
    EXPECT_EQ(messages(), "Image counted is NULL");
    EXPECT_EQ(op->counts(), std::vector<int>(8, 0));
}

} // namespace
