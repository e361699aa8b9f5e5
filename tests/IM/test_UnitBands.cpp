// The operations' one runner of work that is not the result lines of a
// run (runUnitBands): the passes of IM_UnaryLines and IM_UnaryMaskOp and
// the shares of IM_ShareOp are all cut and run by it.

#include "IMOpsTestUtil.h"

#include "IM_UnaryLines.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

using namespace imtest;

namespace {

// Opens the runner to the test; never made.
class Runner : public IM_Op
{
public:
    using IM_Op::UnitCut;
    static bool run(int last, int first, UnitCut cut, const std::function<bool(int, int)> &work)
    {
        return runUnitBands(last, first, cut, work);
    }
};

using Cut = Runner::UnitCut;

// What the bands of one run did: each unit's count, and the bands given.
struct Record
{
    explicit Record(int units) : counts(size_t(units)) {}
    std::vector<std::atomic<int>> counts;
    std::mutex lock;
    std::set<std::pair<int, int>> bands;

    std::vector<int> values() const
    {
        std::vector<int> v;
        for (const auto &c : counts)
            v.push_back(c.load());
        return v;
    }
};

class IMUnitBands : public OpsTest
{
};

// Every unit is given once, by one band, for each cut and number of
// workers; pieces are the same whatever that number; shares are the
// thread indices, at most the pool's. A band that fails fails the run
// with its error; an abort before the run runs no band and fails it, one
// from inside a band fails it too, but shares are never skipped.
TEST_F(IMUnitBands, EveryUnitOnceFailuresAndAbort)
{
    enum Event
    {
        NONE,
        FAIL_AT,
        ABORT_BEFORE,
        ABORT_AT
    };
    struct Case
    {
        const char *name;
        Cut cut;
        int last, first;
        Event event;
        int at;
        bool ok;
        // The work takes its units itself, as a range (a table's entries),
        // without the base's band: only the runner reads the flag.
        bool range = false;
    };
    const Case cases[] = {
        {"pieces", Cut::PIECES, 1000, 0, NONE, 0, true},
        {"pieces of a range below 0", Cut::PIECES, 17, -40, NONE, 0, true},
        {"one piece", Cut::PIECES, 3, 3, NONE, 0, true},
        {"no pieces", Cut::PIECES, -1, 0, NONE, 0, true},
        {"a failing piece", Cut::PIECES, 300, 1, FAIL_AT, 5, false},
        {"pieces aborted before", Cut::PIECES, 300, 1, ABORT_BEFORE, 0, false},
        {"pieces aborted inside", Cut::PIECES, 300, 1, ABORT_AT, 200, false},
        {"ranges aborted before", Cut::PIECES, 300, 1, ABORT_BEFORE, 0, false, true},
        {"ranges aborted inside", Cut::PIECES, 300, 1, ABORT_AT, 200, false, true},
        {"bands", Cut::THREADS, 1000, 0, NONE, 0, true},
        {"fewer units than threads", Cut::THREADS, 1, 0, NONE, 0, true},
        {"a failing band", Cut::THREADS, 300, 1, FAIL_AT, 5, false},
        {"bands aborted before", Cut::THREADS, 300, 1, ABORT_BEFORE, 0, false},
        {"bands aborted inside", Cut::THREADS, 300, 1, ABORT_AT, 300, false},
        {"band ranges aborted before", Cut::THREADS, 300, 1, ABORT_BEFORE, 0, false, true},
        {"band ranges aborted inside", Cut::THREADS, 300, 1, ABORT_AT, 1, false, true},
        {"shares", Cut::SHARES, 7, 0, NONE, 0, true},
        {"two shares", Cut::SHARES, 1, 0, NONE, 0, true},
        {"a failing share", Cut::SHARES, 7, 0, FAIL_AT, 0, false},
        {"shares aborted before", Cut::SHARES, 7, 0, ABORT_BEFORE, 0, true},
    };
    std::set<std::pair<int, int>> piecesOfOne;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        for (const Case &c : cases)
        {
            const int units = std::max(c.last - c.first + 1, 0);
            Record record(units);
            if (c.event == ABORT_BEFORE)
                IM_Op::setAbort();
            const bool ok = Runner::run(c.last, c.first, c.cut, [&](int last, int first) {
                {
                    std::lock_guard<std::mutex> hold(record.lock);
                    record.bands.insert({last, first});
                }
                // The base's band of units, reading the flag before each;
                // a share takes its unit whatever the flag says.
                IM_UnaryLines::Band band(nullptr, nullptr, last, first);
                bool failed = false;
                int unit = last + 1;
                while (c.cut == Cut::SHARES || c.range ? --unit >= first : band.next(unit))
                {
                    record.counts[size_t(unit - c.first)].fetch_add(1);
                    if (c.event == ABORT_AT && unit == c.at)
                        IM_Op::setAbort();
                    if (c.event == FAIL_AT && unit == c.at)
                        failed = true;
                }
                if (failed)
                    IM_Op::error(IM_Op::ERR_TEXT, "unit failed");
                return !failed && !band.aborted();
            });
            IM_Op::clearAbort();
            const std::string where = std::string(c.name) + ", " + std::to_string(workers) + " workers";
            EXPECT_EQ(ok, c.ok) << where;
            EXPECT_EQ(messages(), c.event == FAIL_AT ? "unit failed" : "") << where;

            std::vector<int> expected(size_t(units), 1);
            if (c.cut == Cut::SHARES)
                for (int u = workers; u < units; ++u)
                    expected[size_t(u)] = 0;
            if (c.event == ABORT_BEFORE && c.cut != Cut::SHARES)
                expected.assign(size_t(units), 0);
            if (c.event == ABORT_AT)
            {
                // Units after the abort may or may not have been given
                // (other bands were under way); none twice, that one once.
                const std::vector<int> counts = record.values();
                EXPECT_EQ(counts[size_t(c.at - c.first)], 1) << where;
                EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 1) << where;
                continue;
            }
            if (c.event == FAIL_AT)
            {
                // The failing band gave its units; the others may have
                // stopped before theirs.
                const std::vector<int> counts = record.values();
                EXPECT_EQ(counts[size_t(c.at - c.first)], 1) << where;
                EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 1) << where;
                continue;
            }
            EXPECT_EQ(record.values(), expected) << where;

            if (c.cut == Cut::SHARES)
            {
                for (const auto &band : record.bands)
                    EXPECT_EQ(band.first, band.second) << where;
            }
            if (c.cut == Cut::PIECES && c.last == 1000)
            {
                // Many pieces, the same for any number of workers.
                EXPECT_GT(record.bands.size(), size_t(16)) << where;
                if (workers == 1)
                {
                    piecesOfOne = record.bands;
                }
                else
                {
                    EXPECT_EQ(record.bands, piecesOfOne) << where;
                }
            }
            if (c.cut == Cut::THREADS && c.last == 1000)
            {
                EXPECT_EQ(record.bands.size(), size_t(workers)) << where;
            }
        }
    }
}

// Without a pool nothing runs.
TEST_F(IMUnitBands, RefusedWithoutAPool)
{
    IM_Op::stop();
    int calls = 0;
    for (Cut cut : {Cut::PIECES, Cut::THREADS, Cut::SHARES})
        EXPECT_FALSE(Runner::run(3, 0, cut, [&](int, int) { return ++calls > 0; }));
    EXPECT_EQ(calls, 0);
}

} // namespace
