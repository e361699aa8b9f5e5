#include "EXEC_DescRef.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_RunFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

typedef std::vector<IM_Region> Regions;

// An 8x8 one-channel image at the origin holding the pattern.
const IM_Region E(8, 8);

IM_Img *patternImage(const IM_Region &window)
{
    IM_Img *img = IM_Img::create(IM_ImgDesc(window, IM_BitDepth::UINT8, 1), "test");
    if (!img)
        return nullptr;
    for (int y = img->getY(); y <= img->getTopY(); ++y)
        for (int x = img->getX(); x <= img->getLastX(); ++x)
            *static_cast<unsigned char *>(img->getPixelAddr(x, y)) = EXECpattern(x, y);
    return img;
}

bool holdsPattern(const IM_Img &img)
{
    for (int y = img.getY(); y <= img.getTopY(); ++y)
        for (int x = img.getX(); x <= img.getLastX(); ++x)
            if (*static_cast<const unsigned char *>(img.getPixelAddr(x, y)) != EXECpattern(x, y))
                return false;
    return true;
}

uint64_t bytes(const IM_Region &r)
{
    return uint64_t(r.getWidth()) * uint64_t(r.getHeight());
}

class EXECReuse : public EXEC_RunFixture
{
};

// Trimming after use 1 of a step whose store holds one 8x8 entry: what the
// uses after it read decides whether the entry goes, is copied into a
// smaller image (less than three quarters still read, as one box) or stays.
// The planning twin takes the same decisions on records and accounts the
// bytes: a shrink counts the new record before the old one is freed.
TEST_F(EXECReuse, TrimDropsShrinksOrKeepsEntries)
{
    struct Case
    {
        const char *name;
        Regions earlier;             // request 0
        std::vector<Regions> later;  // requests 2, 3, ...
        int kept;                    // entries left: 0 or 1
        IM_Region region;            // the entry's region when kept
    } cases[] = {
        {"nothing later", {}, {{}}, 0, {}},
        {"read only before", {E}, {{}}, 0, {}},
        {"later reads elsewhere", {}, {{IM_Region(8, 8, 20, 0)}}, 0, {}},
        {"lower half", {}, {{IM_Region(8, 4)}}, 1, IM_Region(8, 4)},
        {"inner quarter", {}, {{IM_Region(4, 4, 2, 3)}}, 1, IM_Region(4, 4, 2, 3)},
        {"halves of two uses", {}, {{IM_Region(8, 2)}, {IM_Region(8, 2, 0, 2)}}, 1,
         IM_Region(8, 4)},
        {"exactly three quarters", {}, {{IM_Region(8, 6)}}, 1, E},
        {"more than three quarters", {}, {{IM_Region(8, 7, 0, 1)}}, 1, E},
        {"two separate boxes", {}, {{IM_Region(8, 1), IM_Region(8, 1, 0, 7)}}, 1, E},
        {"a larger window", {}, {{IM_Region(16, 16, -4, -4)}}, 1, E},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        auto setUpRequests = [&](EXEC_ProcessNode &step) {
            step.addRequest(c.earlier);
            EXPECT_EQ(step.addRequest({E}), 1);
            // Offered while the next use reads all of it, so that the
            // whole result is shared by the store.
            step.addRequest({E});
        };
        auto laterRequests = [&](EXEC_ProcessNode &step) {
            step.setRequest(2, c.later[0]);
            for (size_t i = 1; i < c.later.size(); ++i)
                step.addRequest(c.later[i]);
        };

        // Images, while running.
        std::unique_ptr<IM_Img> result(patternImage(E));
        ASSERT_NE(result, nullptr);
        EXEC_ProcessNode step;
        setUpRequests(step);
        EXPECT_TRUE(step.offerResult(1, result.get(), {E}));
        ASSERT_EQ(step.getReuseImages().size(), 1u);
        laterRequests(step);
        step.trimReuse(1);
        ASSERT_EQ(int(step.getReuseImages().size()), c.kept);
        if (c.kept)
        {
            const IM_Img *entry = step.getReuseImages()[0];
            EXPECT_EQ(step.getReuseRegions()[0], c.region);
            EXPECT_EQ(entry->getWindow(), c.region);
            EXPECT_TRUE(holdsPattern(*entry));
            // A shrunk entry is a copy; a kept one still shares the result.
            EXPECT_EQ(entry->sameMemory(*result), c.region == E);
        }
        EXPECT_TRUE(holdsPattern(*result));

        // Records, while planning.
        EXEC_ProcessNode planned;
        setUpRequests(planned);
        EXEC_DescRef *record = EXEC_DescRef::create(IM_ImgDesc(E, IM_BitDepth::UINT8, 1));
        uint64_t added = 0;
        EXPECT_TRUE(planned.planOfferResult(1, record, {E}, added));
        EXPECT_EQ(added, 0u);
        EXPECT_EQ(EXEC_DescRef::release(record), 0u);  // the store holds it now
        laterRequests(planned);
        uint64_t current = bytes(E), peak = bytes(E);
        planned.planTrimReuse(1, current, peak);
        ASSERT_EQ(int(planned.getReuseRecords().size()), c.kept);
        if (!c.kept)
        {
            EXPECT_EQ(current, 0u);
            EXPECT_EQ(peak, bytes(E));
        }
        else
        {
            EXPECT_EQ(planned.getReuseRegions()[0], c.region);
            EXPECT_EQ(planned.getReuseRecords()[0]->getDesc().getWindow(), c.region);
            EXPECT_EQ(current, bytes(c.region));
            EXPECT_EQ(peak, c.region == E ? bytes(E) : bytes(E) + bytes(c.region));
        }
    }
}

// Offering a computed result keeps of it only what later uses read and
// the store does not hold yet; the whole result is shared (answer true)
// only when the step has no cache list.
TEST_F(EXECReuse, OfferKeepsWhatLaterUsesRead)
{
    struct Case
    {
        const char *name;
        Regions later;     // request 1
        Regions held;      // entries already in the store
        bool cached;       // the step has a cache list
        bool whole;        // the answer
        Regions added;     // regions of the new entries
    } cases[] = {
        {"all of it", {E}, {}, false, true, {E}},
        {"all of it, cached step", {E}, {}, true, false, {E}},
        {"lower half", {IM_Region(8, 4)}, {}, false, false, {IM_Region(8, 4)}},
        {"nothing later", {}, {}, false, false, {}},
        {"half already held", {E}, {IM_Region(8, 4)}, false, false, {IM_Region(8, 4, 0, 4)}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IM_Img> result(patternImage(E));
        ASSERT_NE(result, nullptr);
        EXEC_ProcessNode step;
        if (c.cached)
            step.setCache(cacheList("offer"), IM_Context());
        step.addRequest(c.held);
        step.addRequest({E});
        step.addRequest(c.later);
        // Entries held before: offered by use 0 while use 2 reads them.
        for (const IM_Region &r : c.held)
        {
            std::unique_ptr<IM_Img> piece(patternImage(r));
            step.offerResult(0, piece.get(), {r});
        }
        ASSERT_EQ(step.getReuseImages().size(), c.held.size());
        EXPECT_EQ(step.offerResult(1, result.get(), {E}), c.whole);
        Regions added(step.getReuseRegions().begin() + long(c.held.size()),
                      step.getReuseRegions().end());
        EXPECT_EQ(added, c.added);
        for (size_t i = c.held.size(); i < step.getReuseImages().size(); ++i)
        {
            const IM_Img *entry = step.getReuseImages()[i];
            EXPECT_TRUE(holdsPattern(*entry));
            EXPECT_EQ(entry->sameMemory(*result), c.whole);
        }
    }
}

} // namespace
