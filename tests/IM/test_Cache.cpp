#include "IM_BitDepth.h"
#include "IM_BlockReuse.h"
#include "IM_Cache.h"
#include "IM_CacheEntry.h"
#include "IM_CacheList.h"
#include "IM_Img.h"
#include "OS_Env.h"
#include "OS_Tag.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <future>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t MB = 1048576;
const char *const theLimitNames[] = {"VONKKEEPFREE", "VONKMINMEM", "VONKMAXMEM", "VONKDISKSPACE"};

// Memory figures, in bytes, written into the files the cache reads.
struct Figures
{
    uint64_t total = 8192 * MB;
    uint64_t free = 4096 * MB;
    uint64_t swapTotal = 2048 * MB;
    uint64_t swapFree = 2048 * MB;
    uint64_t process = 100 * MB;
};

// A list that counts how often the cache tells it about changes.
class CountingList : public IM_CacheList
{
public:
    explicit CountingList(const char *name) : IM_CacheList(name) {}
    void changed() override { ++myChanges; }
    int myChanges = 0;
};

// Each test runs with a private temporary directory, injected memory
// figures, the environment limits it sets and a started cache.
class IMCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
        OS_Env::start();
        for (const char *name : theLimitNames)
            unsetenv(name);
        char dir[] = "/tmp/vonk_cache_testXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        myDir = dir;
        myMeminfo = myDir + "/meminfo";
        myStatm = myDir + "/statm";
        ASSERT_TRUE(OS_Tag::start(myDir.c_str(), uint64_t(getpid()), "VONK"));
        writeFigures(Figures());
        // Blocks kept from earlier tests would serve allocations without
        // the hook.
        IM_BlockReuse::releaseAll();
    }
    void TearDown() override
    {
        IM_Cache::stop();
        IM_BlockReuse::releaseAll();
        OS_Tag::stop();
        for (const char *name : theLimitNames)
            unsetenv(name);
        std::remove(myMeminfo.c_str());
        std::remove(myStatm.c_str());
        rmdir(myDir.c_str());
        UT_ErrorMgr::get()->popErrorList();
    }

    void writeFigures(const Figures &f)
    {
        std::ofstream m(myMeminfo, std::ios::trunc);
        m << "MemTotal:       " << f.total / 1024 << " kB\n"
          << "MemFree:        " << f.free / 1024 << " kB\n"
          << "MemAvailable:   " << 1 << " kB\n"
          << "Buffers:        0 kB\n"
          << "Cached:         0 kB\n"
          << "SwapCached:     0 kB\n"
          << "SwapTotal:      " << f.swapTotal / 1024 << " kB\n"
          << "SwapFree:       " << f.swapFree / 1024 << " kB\n";
        std::ofstream s(myStatm, std::ios::trunc);
        uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
        s << 2 * f.process / page << " " << f.process / page << " 0 0 0 0 0\n";
    }

    void start() { ASSERT_TRUE(IM_Cache::start(myMeminfo.c_str(), myStatm.c_str())); }
    IM_Cache *cache() { return IM_Cache::get(); }

    // The names of the files in the tag directory that start with "cache".
    std::vector<std::string> cacheFiles()
    {
        std::vector<std::string> names;
        if (DIR *d = opendir(OS_Tag::get()->getPath()))
        {
            while (dirent *e = readdir(d))
                if (strncmp(e->d_name, "cache", 5) == 0)
                    names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

    // An entry of w x h one-channel 8-bit pixels, each byte numbered, for
    // the frame. The image is handed back when the test wants to hold it.
    static IM_CacheEntry *entry(int w, int h, float frame = 1.0f, float cost = 1.0f,
                                IM_Img **keep = nullptr, int depth = IM_BitDepth::UINT8,
                                int channels = 1)
    {
        IM_Img *image = IM_Img::create(IM_ImgDesc(IM_Region(w, h), depth, channels), "test");
        auto *bytes = static_cast<unsigned char *>(image->getData());
        for (uint64_t i = 0; i < image->getDataSize(); ++i)
            bytes[i] = (unsigned char)(i * 7 + 3);
        auto *e = new IM_CacheEntry;
        e->setContext(IM_Context(UT_Frame(frame)));
        e->setImage(image);
        e->setCost(cost);
        if (keep)
            *keep = image;
        else
            delete image;
        return e;
    }
    // A 1 MB entry added to the list; the entry, or null when refused.
    IM_CacheEntry *addMB(IM_CacheList *list, float frame = 1.0f)
    {
        IM_CacheEntry *e = entry(1024, 1024, frame);
        return cache()->add(list, list->getGeneration(), e) ? e : nullptr;
    }

    UT_ErrorList myErrors;
    std::string myDir, myMeminfo, myStatm;
};

TEST_F(IMCache, LimitsFromFiguresAndEnvironment)
{
    struct Case
    {
        const char *env[4];  // the four variables in the order above, null unset
        bool figures;        // false: the figure files cannot be read
        uint64_t keepFree, minimum, maximum, disk;
    } cases[] = {
        // The figures: 8192 MB of memory, 2048 MB of swap.
        {{nullptr, nullptr, nullptr, nullptr}, true, 2048 * MB, 4096 * MB, 6144 * MB, 500 * MB},
        {{"300", "0x100", "010", "1000"}, true, 300 * MB, 256 * MB, 16 * MB, 1000 * MB},
        {{"1", "7", "0", "0"}, true, 16 * MB, 7 * MB, 16 * MB, 0},
        {{" 8192 ", "+5", "8192", nullptr}, true, 8192 * MB, 5 * MB, 8192 * MB, 500 * MB},
        // Refused: the default is used (the disk limit keeps its old rule).
        {{"-5", "-1", "-20", "-3"}, true, 2048 * MB, 4096 * MB, 6144 * MB, 0},
        {{"abc", "", "many", "x1"}, true, 2048 * MB, 4096 * MB, 6144 * MB, 500 * MB},
        {{"12abc", "1.5", "0x", nullptr}, true, 2048 * MB, 4096 * MB, 6144 * MB, 500 * MB},
        {{"40000", "8193", "20000", nullptr}, true, 2048 * MB, 4096 * MB, 6144 * MB, 500 * MB},
        {{"99999999999999999999", "18446744073709551615", "17592186044416", nullptr}, true,
         2048 * MB, 4096 * MB, 6144 * MB, 500 * MB},
        // Without figures nothing is known to be beyond the memory.
        {{nullptr, nullptr, nullptr, nullptr}, false, 16 * MB, 0, 16 * MB, 500 * MB},
        {{"40000", nullptr, "20000", nullptr}, false, 40000 * MB, 0, 20000 * MB, 500 * MB},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.env[0] ? c.env[0] : "-") + " " + (c.env[1] ? c.env[1] : "-") +
                     " " + (c.env[2] ? c.env[2] : "-") + " " + (c.env[3] ? c.env[3] : "-"));
        for (int i = 0; i < 4; ++i)
        {
            if (c.env[i])
                setenv(theLimitNames[i], c.env[i], 1);
            else
                unsetenv(theLimitNames[i]);
        }
        if (!c.figures)
            std::remove(myMeminfo.c_str());
        start();
        EXPECT_EQ(IM_Cache::getKeepFree(), c.keepFree);
        EXPECT_EQ(IM_Cache::getMinMemory(), c.minimum);
        EXPECT_EQ(IM_Cache::getMaxMemory(), c.maximum);
        EXPECT_EQ(IM_Cache::getDiskLimit(), c.disk);
        IM_Cache::stop();
        writeFigures(Figures());
    }
}

// The defaults, computed from memory figures alone: with swap, and
// without, where the keep-free amount must still leave room before the
// kernel's out-of-memory killer steps in.
TEST_F(IMCache, DefaultLimitsWithAndWithoutSwap)
{
    struct Case
    {
        uint64_t total, swapTotal;
        uint64_t keepFree, minimum, maximum;
    } cases[] = {
        {24 * 1024 * MB, 0, 3 * 1024 * MB, 12 * 1024 * MB, 18 * 1024 * MB},
        {24 * 1024 * MB, 8 * 1024 * MB, 8 * 1024 * MB, 12 * 1024 * MB, 18 * 1024 * MB},
        {24 * 1024 * MB, 1024 * MB, 3 * 1024 * MB, 12 * 1024 * MB, 18 * 1024 * MB},
        {64 * MB, 0, 8 * MB, 32 * MB, 48 * MB},
        {0, 0, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.total / MB) + " MB, swap " + std::to_string(c.swapTotal / MB));
        IM_Cache::Limits limits = IM_Cache::defaultLimits(c.total, c.swapTotal);
        EXPECT_EQ(limits.keepFree, c.keepFree);
        EXPECT_EQ(limits.minimum, c.minimum);
        EXPECT_EQ(limits.maximum, c.maximum);

        // The same through start, from the figure files, with the small
        // limits clamped as before.
        Figures f;
        f.total = c.total;
        f.swapTotal = f.swapFree = c.swapTotal;
        writeFigures(f);
        start();
        EXPECT_EQ(IM_Cache::getKeepFree(), std::max(c.keepFree, 16 * MB));
        EXPECT_EQ(IM_Cache::getMinMemory(), c.minimum);
        EXPECT_EQ(IM_Cache::getMaxMemory(), std::max(c.maximum, 16 * MB));
        IM_Cache::stop();
    }
}

// A refused value is reported with the variable's name and why.
TEST_F(IMCache, RefusedLimitTexts)
{
    struct Case
    {
        const char *text;
        uint64_t physical;
        const char *problem;  // null: accepted
        uint64_t bytes;
    } cases[] = {
        {"512", 1024 * MB, nullptr, 512 * MB},
        {"1024", 1024 * MB, nullptr, 1024 * MB},
        {"0", 1024 * MB, nullptr, 0},
        {"1025", 1024 * MB, "is beyond the physical memory", 0},
        {"1025", 0, nullptr, 1025 * MB},
        {"-1", 1024 * MB, "is negative", 0},
        {" -0", 1024 * MB, "is negative", 0},
        {"lots", 1024 * MB, "is not a number", 0},
        {"", 1024 * MB, "is not a number", 0},
        {"5 MB", 1024 * MB, "is not a number", 0},
        {"18446744073709551616", 0, "is beyond the physical memory", 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        uint64_t bytes = 1;
        const char *problem = IM_Cache::parseLimit(c.text, c.physical, bytes);
        if (c.problem)
            EXPECT_STREQ(problem, c.problem);
        else
            EXPECT_EQ(problem, nullptr);
        EXPECT_EQ(bytes, c.bytes);
    }

    setenv("VONKMAXMEM", "huge", 1);
    testing::internal::CaptureStdout();
    start();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("VONKMAXMEM"), std::string::npos) << printed;
    EXPECT_NE(printed.find("is not a number"), std::string::npos) << printed;
    EXPECT_EQ(IM_Cache::getMaxMemory(), 6144 * MB);
}

// How much the hook evicts: four 1 MB entries are cached with plenty of
// memory free, then the figures change and the hook runs once.
TEST_F(IMCache, HookEvictsWhatTheLimitsAskFor)
{
    struct Case
    {
        const char *name;
        const char *minMem;  // VONKMINMEM
        uint64_t free;       // memory plus swap free
        uint64_t process;
        uint64_t request;
        bool readable;
        int keptInMemory;
    } cases[] = {
        {"enough free", "0", 200 * MB, 500 * MB, 0, true, 4},
        {"2.5 MB short", "0", 100 * MB - 5 * MB / 2, 500 * MB, 0, true, 1},
        {"short after the request", "0", 200 * MB, 500 * MB, 100 * MB + 5 * MB / 2, true, 1},
        {"short, below the minimum", "600", 90 * MB, 500 * MB, 0, true, 4},
        {"above the maximum", "0", 4000 * MB, 1000 * MB + 3 * MB / 2, 0, true, 2},
        {"need capped at the process", "0", 0, 1 * MB, 0, true, 3},
        {"figures unreadable", "0", 0, 5000 * MB, 0, false, 4},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        setenv("VONKKEEPFREE", "100", 1);
        setenv("VONKMAXMEM", "1000", 1);
        setenv("VONKMINMEM", c.minMem, 1);
        writeFigures(Figures());
        start();
        IM_CacheList *list = new IM_CacheList("hook");
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(addMB(list, float(i)), nullptr);

        Figures f;
        f.free = c.free / 2;
        f.swapFree = c.free - f.free;
        f.process = c.process;
        writeFigures(f);
        if (!c.readable)
            std::remove(myMeminfo.c_str());
        IM_Cache::memoryPressure(c.request);
        EXPECT_EQ(cache()->getNumMemoryEntries(), c.keptInMemory);
        EXPECT_EQ(cache()->getMemoryBytes(), uint64_t(c.keptInMemory) * MB);
        EXPECT_EQ(cache()->getNumDiskEntries(), 4 - c.keptInMemory);

        IM_Cache::releaseList(list);
        EXPECT_EQ(cache()->getNumDiskEntries(), 0);
        EXPECT_TRUE(cacheFiles().empty());
        IM_Cache::stop();
    }
}

// Under memory pressure the hook gives back the freed blocks kept for
// reuse before it evicts any cached result.
TEST_F(IMCache, HookReleasesKeptBlocksFirst)
{
    struct Case
    {
        const char *name;
        uint64_t shortBy;  // below the keep-free amount
        int blocksLeft, entriesLeft;
    } cases[] = {
        {"the kept blocks suffice", 2 * MB, 0, 4},
        {"one block suffices", MB / 2, 1, 4},
        {"then the cache", 2 * MB + MB / 2, 0, 3},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        setenv("VONKKEEPFREE", "100", 1);
        setenv("VONKMINMEM", "0", 1);
        writeFigures(Figures());
        start();
        IM_CacheList *list = new IM_CacheList("node");
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(addMB(list, float(i)), nullptr);
        // Two freed 1 MB images are kept for reuse.
        const IM_ImgDesc desc(IM_Region(1024, 1024), IM_BitDepth::UINT8, 1);
        IM_Img *freed[2] = {IM_Img::create(desc, "t"), IM_Img::create(desc, "t")};
        delete freed[0];
        delete freed[1];
        ASSERT_EQ(IM_BlockReuse::getNumBlocks(), 2);

        Figures f;
        f.free = (100 * MB - c.shortBy) / 2;
        f.swapFree = 100 * MB - c.shortBy - f.free;
        f.process = 500 * MB;
        writeFigures(f);
        IM_Cache::memoryPressure(0);
        EXPECT_EQ(IM_BlockReuse::getNumBlocks(), c.blocksLeft);
        EXPECT_EQ(cache()->getNumMemoryEntries(), c.entriesLeft);
        IM_Cache::releaseList(list);
        IM_Cache::stop();
        IM_BlockReuse::releaseAll();
    }
}

TEST_F(IMCache, EvictionOrder)
{
    start();
    // Priority 1 before priority 2, whatever the order of adding.
    IM_CacheList *low = new IM_CacheList("low");
    IM_CacheList *high = new IM_CacheList("high");
    high->setPriority(2);
    std::vector<IM_CacheEntry *> lows, highs;
    for (int i = 0; i < 3; ++i)
    {
        highs.push_back(addMB(high, float(i)));
        lows.push_back(addMB(low, float(i)));
    }
    for (int i = 1; i <= 3; ++i)
    {
        IM_Cache::trimMemory(MB);
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_EQ(lows[size_t(j)]->isInMemory(), j >= i) << "step " << i << " low " << j;
            EXPECT_TRUE(highs[size_t(j)]->isInMemory());
        }
    }
    IM_Cache::releaseList(low);
    IM_Cache::releaseList(high);

    // Equal size, cost and list: the older entry goes first.
    IM_CacheList *list = new IM_CacheList("same");
    IM_CacheEntry *first = addMB(list, 1.0f);
    IM_CacheEntry *second = addMB(list, 2.0f);
    IM_CacheEntry *third = addMB(list, 3.0f);
    IM_Cache::trimMemory(MB);
    EXPECT_FALSE(first->isInMemory());
    EXPECT_TRUE(second->isInMemory());
    EXPECT_TRUE(third->isInMemory());
    IM_Cache::releaseList(list);
}

TEST_F(IMCache, SharedImageFreesNothingAndTheTrimGoesOn)
{
    start();
    IM_CacheList *list = new IM_CacheList("viewer");
    IM_Img *held = nullptr;
    IM_CacheEntry *shared = entry(1024, 1024, 1.0f, 1.0f, &held);
    ASSERT_TRUE(cache()->add(list, list->getGeneration(), shared));
    IM_CacheEntry *next = addMB(list, 2.0f);
    IM_CacheEntry *last = addMB(list, 3.0f);

    IM_Cache::trimMemory(MB);
    EXPECT_FALSE(shared->isInMemory());
    EXPECT_FALSE(next->isInMemory());
    EXPECT_TRUE(last->isInMemory());
    EXPECT_EQ(cache()->getMemoryBytes(), MB);
    // The viewer's image still has its pixels.
    EXPECT_TRUE(held->hasMemory());
    EXPECT_EQ(static_cast<unsigned char *>(held->getData())[1], 10);
    delete held;
    IM_Cache::releaseList(list);
}

TEST_F(IMCache, ScoreTerms)
{
    start();
    // Stamps 0, 1 and 2 are recorded by three adds.
    IM_CacheList *list = new IM_CacheList("stamps");
    std::vector<IM_CacheEntry *> added;
    for (int i = 0; i < 3; ++i)
        added.push_back(addMB(list, float(i)));
    ASSERT_EQ(added[2]->getStamp() - added[0]->getStamp(), 2u);
    uint64_t oldest = added[0]->getStamp(), newest = added[2]->getStamp();

    IM_CacheList empty("empty");  // size 0: its share divides by 0
    struct Case
    {
        const char *name;
        int sizeA, sizeB;       // pixels of a one-row image
        float costA, costB;
        uint64_t stampA, stampB;
        bool emptyB;            // b's list holds nothing
        bool expected;
    } cases[] = {
        {"older first", 100, 100, 1, 1, oldest, newest, false, true},
        {"newer not first", 100, 100, 1, 1, newest, oldest, false, false},
        {"smaller first", 50, 100, 1, 1, oldest, oldest, false, true},
        {"cheaper first", 100, 100, 1, 2, oldest, oldest, false, true},
        {"cost 0 counts as 0", 100, 100, 1, 0, oldest, newest, false, true},
        {"size 0 counts as 0", 100, 0, 1, 1, oldest, newest, false, true},
        {"share 0 counts as 0", 100, 100, 1, 1, oldest, newest, true, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        IM_CacheEntry *a = entry(c.sizeA, 1, 1.0f, c.costA);
        IM_CacheEntry *b = entry(c.sizeB, c.sizeB ? 1 : 0, 1.0f, c.costB);
        a->setStamp(c.stampA);
        b->setStamp(c.stampB);
        EXPECT_EQ(IM_Cache::lessEvictable(list, a, c.emptyB ? &empty : list, b), c.expected);
        delete a;
        delete b;
    }
    IM_Cache::releaseList(list);

    // With one recorded stamp the ages are not numbers: nothing compares
    // as evicted before anything, so the scan keeps its first pair.
    IM_CacheList *one = new IM_CacheList("one");
    IM_CacheEntry *big = addMB(one);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(std::isnan(double(IM_CacheList::getAge(big->getStamp()))));
    IM_CacheEntry *small = entry(10, 1);
    small->setStamp(big->getStamp());
    EXPECT_FALSE(IM_Cache::lessEvictable(one, small, one, big));
    EXPECT_FALSE(IM_Cache::lessEvictable(one, big, one, small));
    delete small;
    IM_Cache::releaseList(one);
}

TEST_F(IMCache, RefusedEntriesAreDeleted)
{
    start();
    CountingList *list = new CountingList("node");
    list->setObeysSwitch(true);
    int generation = list->getGeneration();
    ASSERT_NE(addMB(list), nullptr);
    EXPECT_EQ(list->myChanges, 1);

    // The node's results changed while one was being computed.
    cache()->removeList(list);
    EXPECT_EQ(list->myChanges, 2);
    EXPECT_EQ(list->getGeneration(), generation + 1);
    EXPECT_FALSE(cache()->add(list, generation, entry(16, 16)));

    // Switched off, an empty entry, no list. (The sanitizer build shows a
    // refused entry that was not deleted.)
    cache()->setSwitch(false);
    EXPECT_FALSE(cache()->add(list, list->getGeneration(), entry(16, 16)));
    IM_CacheList *thumbs = new IM_CacheList("thumbnails");
    EXPECT_TRUE(cache()->add(thumbs, thumbs->getGeneration(), entry(16, 16)));
    cache()->setSwitch(true);
    EXPECT_FALSE(cache()->add(list, list->getGeneration(), entry(0, 16)));
    EXPECT_FALSE(cache()->add(nullptr, 1, entry(16, 16)));

    EXPECT_EQ(list->getNumEntries(), 0);
    EXPECT_EQ(list->getSize(), 0u);
    EXPECT_EQ(list->myChanges, 2);
    EXPECT_EQ(cache()->getMemoryBytes(), 256u);
    IM_Cache::releaseList(list);
    IM_Cache::releaseList(thumbs);
    EXPECT_EQ(cache()->getMemoryBytes(), 0u);
}

TEST_F(IMCache, RemovalByEntryListAndFrames)
{
    start();
    CountingList *list = new CountingList("node");
    list->incRef();  // two holders
    std::vector<IM_CacheEntry *> added;
    for (int f = 1; f <= 6; ++f)
        added.push_back(addMB(list, float(f)));
    IM_Cache::trimMemory(2 * MB);  // frames 1 and 2 go to disk
    ASSERT_EQ(cache()->getNumDiskEntries(), 2);
    list->myChanges = 0;

    // Frames 2 to 4: one on disk, two in memory; one change reported. A
    // result still being computed from before is refused afterwards.
    const int generation = list->getGeneration();
    cache()->removeFrames(list, UT_FrameRange(UT_Frame(2.0f), UT_Frame(4.0f)));
    EXPECT_EQ(list->myChanges, 1);
    EXPECT_FALSE(cache()->add(list, generation, entry(16, 16, 3.0f)));
    EXPECT_EQ(list->myChanges, 1);
    // One of another frame is still good.
    ASSERT_TRUE(cache()->add(list, generation, entry(16, 16, 7.0f)));
    cache()->removeFrames(list, UT_FrameRange(UT_Frame(7.0f), UT_Frame(7.0f)));
    list->myChanges = 1;
    std::vector<IM_Context> contexts;
    cache()->getContexts(list, contexts);
    ASSERT_EQ(contexts.size(), 2u);
    EXPECT_EQ(float(contexts[0].getFrame()), 5.0f);
    EXPECT_EQ(float(contexts[1].getFrame()), 6.0f);
    EXPECT_EQ(list->getNumEntries(), 3);
    EXPECT_EQ(cacheFiles().size(), 1u);

    cache()->removeEntry(added[0]);  // frame 1, on disk
    cache()->removeEntry(added[4]);  // frame 5, in memory
    EXPECT_EQ(list->getNumEntries(), 1);
    EXPECT_EQ(list->getSize(), MB);
    EXPECT_TRUE(cacheFiles().empty());

    // The first release keeps the list; the last one empties it.
    IM_Cache::releaseList(list);
    EXPECT_EQ(cache()->getMemoryBytes(), MB);
    IM_Cache::releaseList(list);
    EXPECT_EQ(cache()->getMemoryBytes(), 0u);
}

TEST_F(IMCache, FetchSharesImagesAndReadsBack)
{
    start();
    IM_CacheList *list = new IM_CacheList("node");
    IM_CacheEntry *a = entry(64, 32, 1.0f);
    IM_CacheEntry *b = entry(64, 32, 2.0f);
    ASSERT_TRUE(cache()->add(list, 1, a));
    ASSERT_TRUE(cache()->add(list, 1, b));
    IM_Cache::trimMemory(1);  // frame 1 to disk
    ASSERT_FALSE(a->isInMemory());

    std::vector<IM_Img *> images;
    cache()->lock();
    cache()->fetch(list, IM_Context(UT_Frame(1.000001f)), images);
    cache()->fetchOverlapping(list, IM_Context(UT_Frame(2.0f)), IM_Region(10, 10, 100, 0),
                              images, "test");
    cache()->fetchOverlapping(list, IM_Context(UT_Frame(2.0f)), IM_Region(10, 10, 60, 30),
                              images, "test");
    cache()->unlock();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(a->isInMemory());
    EXPECT_TRUE(a->isOnDisk());
    EXPECT_EQ(cache()->getMemoryBytes(), 2u * 64 * 32);
    for (IM_Img *image : images)
    {
        auto *bytes = static_cast<unsigned char *>(image->getData());
        for (int i = 0; i < 64 * 32; ++i)
            ASSERT_EQ(bytes[i], (unsigned char)(i * 7 + 3)) << i;
        delete image;
    }
    IM_Cache::releaseList(list);
    EXPECT_TRUE(cacheFiles().empty());
}

// Every entry keeps one recorded stamp however often it is fetched, and a
// fetched entry becomes the youngest.
TEST_F(IMCache, OneStampPerEntryAfterManyFetches)
{
    start();
    IM_CacheList *list = new IM_CacheList("node");
    IM_CacheEntry *a = addMB(list, 1.0f);
    IM_CacheEntry *b = addMB(list, 2.0f);
    IM_CacheEntry *twin = addMB(list, 2.0f);  // fetched together with b
    ASSERT_TRUE(a && b && twin);
    EXPECT_EQ(IM_CacheList::getNumStamps(), 3u);
    for (int i = 0; i < 1000; ++i)
    {
        std::vector<IM_Img *> images;
        cache()->lock();
        cache()->fetch(list, IM_Context(UT_Frame(2.0f)), images);
        cache()->unlock();
        ASSERT_EQ(images.size(), 2u);
        for (IM_Img *image : images)
            delete image;
    }
    EXPECT_EQ(IM_CacheList::getNumStamps(), 3u);
    EXPECT_EQ(b->getStamp(), twin->getStamp());
    EXPECT_GT(b->getStamp(), a->getStamp());
    EXPECT_EQ(double(IM_CacheList::getAge(a->getStamp())), 0.0);
    EXPECT_EQ(double(IM_CacheList::getAge(b->getStamp())), 1.0);
    // b shares its stamp with twin: removing b leaves twin's.
    cache()->removeEntry(b);
    EXPECT_EQ(IM_CacheList::getNumStamps(), 2u);
    EXPECT_EQ(double(IM_CacheList::getAge(twin->getStamp())), 1.0);
    // The fetched frame is now younger than frame 1, which goes first.
    IM_Cache::trimMemory(MB);
    EXPECT_FALSE(a->isInMemory());
    EXPECT_TRUE(twin->isInMemory());
    IM_Cache::releaseList(list);
    EXPECT_EQ(IM_CacheList::getNumStamps(), 0u);
}

// A batch render of many frames: each frame stores a result per node, one
// node holds a still (frame 1, used by every frame), another looks one
// frame ahead. The cache holds no more than the frame's own results, the
// still and the look-ahead, however many frames go by; interactively it
// keeps everything (a still, 41 look-aheads and two results a frame).
TEST_F(IMCache, BatchFramesKeepOnlyWhatLaterFramesCanUse)
{
    for (bool interactive : {false, true})
    {
        SCOPED_TRACE(interactive ? "interactive" : "batch");
        start();
        cache()->setInteractive(interactive);
        CountingList *read = new CountingList("read");
        CountingList *still = new CountingList("still");
        CountingList *ahead = new CountingList("ahead");
        IM_CacheList *blur = new IM_CacheList("blur");
        IM_CacheEntry *held = nullptr;
        const int frames = 40;
        uint64_t largest = 0;
        for (int f = 1; f <= frames; ++f)
        {
            cache()->beginFrame();
            // A node whose result is not cached computes and stores it.
            for (auto step : {std::make_pair(still, 1.0f), std::make_pair(ahead, float(f))})
            {
                std::vector<IM_Img *> images;
                cache()->lock();
                cache()->fetch(step.first, IM_Context(UT_Frame(step.second)), images);
                cache()->unlock();
                if (images.empty())
                {
                    IM_CacheEntry *added = addMB(step.first, step.second);
                    if (step.first == still)
                        held = added;
                }
                for (IM_Img *image : images)
                    delete image;
            }
            addMB(ahead, float(f + 1));
            addMB(read, float(f));
            addMB(blur, float(f));
            largest = std::max(largest, cache()->getMemoryBytes());
            cache()->endFrame(UT_Frame(float(f)));
            if (!interactive)
            {
                // The next frame's look-ahead, and from frame 2 on the
                // still (its first entry, of frame 1, went with frame 1).
                EXPECT_EQ(cache()->getMemoryBytes(), (f == 1 ? 1 : 2) * MB) << "frame " << f;
                EXPECT_EQ(read->getNumEntries(), 0);
            }
        }
        if (interactive)
            EXPECT_EQ(cache()->getMemoryBytes(), uint64_t(3 * frames + 2) * MB);
        else
        {
            EXPECT_LE(largest, 5 * MB);
            EXPECT_TRUE(held->isInMemory());
            EXPECT_EQ(read->myChanges, 2 * frames);  // one add, one removal a frame
            EXPECT_EQ(IM_CacheList::getNumStamps(), 2u);
        }
        for (IM_CacheList *list : {static_cast<IM_CacheList *>(read),
                                   static_cast<IM_CacheList *>(still),
                                   static_cast<IM_CacheList *>(ahead), blur})
            IM_Cache::releaseList(list);
        IM_Cache::stop();
    }
}

TEST_F(IMCache, DiskRoundTripIsByteEqual)
{
    start();
    IM_CacheEntry *e = entry(37, 11, 1.0f, 1.0f, nullptr, IM_BitDepth::FLOAT32, 4);
    IM_Img *before = e->getImage();
    IM_ImgDesc desc = *before;
    std::vector<unsigned char> bytes(e->getDataSize());
    memcpy(bytes.data(), before->getData(), bytes.size());
    delete before;
    ASSERT_TRUE(e->writeToDisk());
    ASSERT_TRUE(e->isOnDisk());
    struct stat st;
    ASSERT_EQ(lstat(e->getDiskPath(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(uint64_t(st.st_size), e->getDataSize());
    std::string name = strrchr(e->getDiskPath(), '/') + 1;
    EXPECT_EQ(name.size(), strlen("cache??????.img"));
    EXPECT_EQ(name.substr(0, 5), "cache");
    EXPECT_EQ(name.substr(11), ".img");

    EXPECT_TRUE(e->dropFromMemory());
    ASSERT_TRUE(e->readFromDisk());
    IM_Img *after = e->getImage();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(static_cast<const IM_ImgDesc &>(*after) == desc);
    EXPECT_EQ(memcmp(after->getData(), bytes.data(), bytes.size()), 0);
    delete after;
    std::string path = e->getDiskPath();
    delete e;
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(IMCache, ShortDiskFileFailsTheReadAndIsRemoved)
{
    start();
    IM_CacheEntry *e = entry(100, 10);
    ASSERT_TRUE(e->writeToDisk());
    std::string path = e->getDiskPath();
    ASSERT_EQ(truncate(path.c_str(), 999), 0);
    e->dropFromMemory();
    EXPECT_FALSE(e->readFromDisk());
    EXPECT_FALSE(e->isInMemory());
    EXPECT_FALSE(e->isOnDisk());
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    delete e;
}

TEST_F(IMCache, FailedWriteLeavesNoFile)
{
    start();
    IM_CacheList *list = new IM_CacheList("node");
    IM_CacheEntry *direct = entry(1024, 1024);
    ASSERT_NE(addMB(list), nullptr);

    // Files may not grow beyond 4 KB for a while.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = direct->writeToDisk();
    IM_Cache::trimMemory(MB);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(direct->isOnDisk());
    EXPECT_TRUE(direct->isInMemory());
    // The evicted entry could not go to disk: it is gone.
    EXPECT_EQ(list->getNumEntries(), 0);
    EXPECT_EQ(cache()->getNumDiskEntries(), 0);
    EXPECT_TRUE(cacheFiles().empty());
    delete direct;
    IM_Cache::releaseList(list);
}

TEST_F(IMCache, DiskLimitAndStop)
{
    setenv("VONKDISKSPACE", "2", 1);
    start();
    IM_CacheList *list = new IM_CacheList("node");
    std::vector<IM_CacheEntry *> added;
    for (int f = 1; f <= 4; ++f)
        added.push_back(addMB(list, float(f)));
    IM_Cache::trimMemory(3 * MB);
    EXPECT_EQ(cacheFiles().size(), 3u);
    IM_Cache::trimDisk(0);  // 3 MB on a 2 MB disk: the oldest goes
    EXPECT_EQ(cache()->getDiskBytes(), 2 * MB);
    EXPECT_EQ(list->getNumEntries(), 3);
    EXPECT_EQ(cacheFiles().size(), 2u);
    IM_Cache::trimDisk(MB);  // room for one more
    EXPECT_EQ(cacheFiles().size(), 1u);
    cache()->trimDiskBy(MB);
    EXPECT_EQ(cacheFiles().size(), 0u);
    EXPECT_EQ(list->getNumEntries(), 1);

    IM_Cache::trimMemory(MB);
    EXPECT_EQ(cacheFiles().size(), 1u);
    IM_Cache::stop();
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_EQ(list->getNumEntries(), 0);
    IM_Cache::releaseList(list);
}

// A viewer-like list that allocates a large block whenever it is told of a
// change, which happens while the cache lock is held.
class AllocatingList : public IM_CacheList
{
public:
    AllocatingList() : IM_CacheList("allocating") {}
    void changed() override
    {
        IM_Img *image = IM_Img::create(IM_ImgDesc(IM_Region(512, 512), IM_BitDepth::UINT8, 1),
                                       "changed");
        myAllocated += image && image->hasMemory();
        delete image;
    }
    int myAllocated = 0;
};

class IMCacheThreads : public IMCache
{
};

// The hook runs on the thread that evicts, inside changed, while that
// thread holds the cache lock: it must return at once.
TEST_F(IMCacheThreads, HookInsideChangedReturns)
{
    setenv("VONKKEEPFREE", "100", 1);
    setenv("VONKMINMEM", "0", 1);
    start();
    AllocatingList *list = new AllocatingList;
    ASSERT_NE(addMB(list, 1.0f), nullptr);
    EXPECT_EQ(list->myAllocated, 1);

    // From now on every large allocation finds memory short and evicts.
    Figures f;
    f.free = f.swapFree = 0;
    f.process = 500 * MB;
    writeFigures(f);
    auto done = std::async(std::launch::async, [&] {
        IM_CacheEntry *e = entry(1024, 1024, 2.0f);  // evicts frame 1
        return cache()->add(list, list->getGeneration(), e);
    });
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the hook did not return inside changed";
        std::_Exit(1);
    }
    EXPECT_TRUE(done.get());
    EXPECT_EQ(list->myAllocated, 3);
    EXPECT_EQ(cache()->getNumMemoryEntries(), 1);
    EXPECT_EQ(cache()->getNumDiskEntries(), 1);
    IM_Cache::releaseList(list);
}

} // namespace
