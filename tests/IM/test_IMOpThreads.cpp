/*
 * Runs image operations on the worker pool and checks how a result's rows are shared out, that the
 * pixels come out the same for different pool sizes, and that errors and aborts raised inside a
 * band reach the caller. Small operation classes carry the checks: a typical execute stores raw
 * image pointers in members, calls runThreaded, which hands row ranges to processLines, and clears
 * the pointers once the run returns. The pool and the abort flag are static state of IM_Op, so the
 * fixture resets both around a test, and a test stops the pool before it starts another size. Row
 * ranges are passed last line first, with both ends included.
 */
#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Binary.h"
#include "IM_Img.h"
#include "IM_Trinary.h"
#include "IM_Unary.h"
#include "IM_UtilPixel.h"
#include "PI_HostFunctions.h"
#include "PI_Util.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Every test here starts the worker pool.
class IMOpThreads : public IMTest::ErrorsTest
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        // IM_Op::start returns false while a pool is up, so one left over has to be stopped here
        // or the start in the test body would fail.
        IM_Op::stop();
        IM_Op::clearAbort();
        // From here on reports go to myErrors, which the tests read back through messages().
        // TearDown pops the list, so push and pop stay paired.
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        IM_Op::stop();
        IM_Op::clearAbort();
        UT_ErrorMgr::get()->popErrorList();
    }

};

// Records the bands it is given.
class BandProbe : public IM_Unary
{
public:
    bool execute(IM_Img *result, const std::vector<IM_Img *> &) override
    {
        // runThreaded takes no image, so the result has to be in myResult before the call. It is
        // borrowed for the length of the run and cleared afterwards.
        myResult = result;
        bool ok = IM_Op::runThreaded(this);
        myResult = nullptr;
        return ok;
    }
    bool processLines(int lastLine, int firstLine) override
    {
        // Bands run on several workers at once and append to one vector, so the append needs the
        // lock.
        std::lock_guard<std::mutex> lock(myLock);
        myBands.emplace_back(firstLine, lastLine);
        return true;
    }
    // Sorts in place and takes no lock, so call it after the run has returned. Bands finish in no
    // fixed order, and sorting by first line makes them comparable. The list is not emptied
    // between runs, which is why a new probe is made for each run.
    std::vector<std::pair<int, int>> sortedBands()
    {
        std::sort(myBands.begin(), myBands.end());
        return myBands;
    }

    std::mutex myLock;
    std::vector<std::pair<int, int>> myBands;
};

// The size comes before the position in the arguments. The caller owns the image and deletes it.
IM_Img *
makeImage(int w, int h, int x, int y, int depth, int channels)
{
    return IM_Img::create(IM_ImgDesc(IM_Region(w, h, x, y), depth, channels), "test");
}

TEST_F(IMOpThreads, BandsOfTheResultWindow)
{
    ASSERT_TRUE(IM_Op::start(4));
    ASSERT_NE(IM_Op::getThreadPool(), nullptr);
    EXPECT_FALSE(IM_Op::start(4));  // already started

    // 10 lines over 4 workers: 10 / 4 is 2 with 2 left over, so the first two bands take 3 lines
    // and the others 2.
    const std::pair<int, int> want[] = {{0, 2}, {3, 5}, {6, 7}, {8, 9}};
    for (int i = 0; i < 4; ++i)
    {
        // The range goes in as the full set of lines and comes back narrowed to the share of
        // worker i, so it has to be set anew for each worker.
        int last = 9, first = 0;
        EXPECT_TRUE(IM_Op::getThreadLines(i, last, first));
        EXPECT_EQ(std::make_pair(first, last), want[i]) << "worker " << i;
    }

    // Bands follow the position of the result: 10 lines from -4 split as 3, 3, 2, 2 too, starting
    // at -4, -1, 2 and 4. With fewer lines than workers each line is a band of its own, and an
    // empty result gives no band but still succeeds.
    struct Case { int height, y; std::vector<std::pair<int, int>> bands; };
    const Case cases[] = {
        {10, 0, {{0, 2}, {3, 5}, {6, 7}, {8, 9}}},
        {10, -4, {{-4, -2}, {-1, 1}, {2, 3}, {4, 5}}},
        {1, 7, {{7, 7}}},
        {3, 7, {{7, 7}, {8, 8}, {9, 9}}},
        {0, 7, {}},
    };
    for (const Case &c : cases)
    {
        IM_Img *result = makeImage(5, c.height, 0, c.y, IM_BitDepth::UINT8, 1);
        ASSERT_NE(result, nullptr);
        BandProbe probe;
        EXPECT_TRUE(probe.execute(result, {}));
        EXPECT_EQ(probe.sortedBands(), c.bands) << "height " << c.height;
        delete result;
    }
    // One line for 4 workers goes to worker 0. Worker 1 gets false and the empty range 0 to -1,
    // over which a loop from last down to first does nothing.
    int last = 0, first = 0;
    EXPECT_FALSE(IM_Op::getThreadLines(1, last, first));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);

    IM_Op::stop();
    EXPECT_EQ(IM_Op::getThreadPool(), nullptr);
    // Without a pool the run is refused, so processLines is not reached and the probe needs no
    // result image.
    BandProbe probe;
    EXPECT_FALSE(IM_Op::runThreaded(&probe));
}

// A kernel chosen once per band by the depths of its images: result =
// source * 0.5 + 0.01 * line, through the shared pixel helpers.
template <typename R, typename S>
void
scaleLine(void *dst, const void *src, int samples, float add)
{
    R *d = static_cast<R *>(dst);
    const S *s = static_cast<const S *>(src);
    // The sum is done in float whatever the two depths are, and converted to the result's type
    // once at the end.
    for (int i = 0; i < samples; ++i)
        d[i] = IMfromFloat<R>(IMtoFloat(s[i]) * 0.5f + add);
}

typedef void (*ScaleLine)(void *, const void *, int, float);

ScaleLine
pickScaleLine(int result, int source)
{
    // Rows go by the result's depth and columns by the source's, in the order 8-bit, 16-bit,
    // float. The depth values index the table directly, without a range check, so a change to
    // their numbering has to be matched here.
    static const ScaleLine table[3][3] = {
        {scaleLine<uint8_t, uint8_t>, scaleLine<uint8_t, uint16_t>, scaleLine<uint8_t, float>},
        {scaleLine<uint16_t, uint8_t>, scaleLine<uint16_t, uint16_t>, scaleLine<uint16_t, float>},
        {scaleLine<float, uint8_t>, scaleLine<float, uint16_t>, scaleLine<float, float>},
    };
    return table[result][source];
}

class ScaleOp : public IM_Unary
{
public:
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        // The order of the tests matters: inputs[0] is read only after the size is known to be 1,
        // and the windows are compared only once both images are known to exist.
        if (!checkNotNull("result", result) || inputs.size() != 1 ||
            !checkNotNull("source", inputs[0]) || !checkInside("result", "source", result, inputs[0]))
            return false;
        myResult = result;
        myInput = inputs[0];
        bool ok = runThreaded(this);
        myResult = myInput = nullptr;
        return ok;
    }
    bool processLines(int lastLine, int firstLine) override
    {
        // The depths are the same for the whole band, so the kernel is looked up once and not per
        // line.
        ScaleLine line = pickScaleLine(myResult->getBitDepth(), myInput->getBitDepth());
        const int samples = myResult->getWidth() * myResult->getChannels();
        for (int y = lastLine; y >= firstLine; --y)
        {
            // Asked before each line, so an abort leaves the remaining lines of the band unwritten
            // and makes the run fail.
            if (isAborted())
                return false;
            // The source may reach further left than the result, so its address is taken at the
            // result's first column. Using the start of the source line would shift the picture.
            line(myResult->getLineAddr(y), myInput->getPixelAddr(myResult->getX(), y), samples,
                 0.01f * float(y));
        }
        return true;
    }
};

void
fillSource(IM_Img *src)
{
    const int samples = src->getWidth() * src->getChannels();
    for (int y = src->getY(); y <= src->getTopY(); ++y)
    {
        // The rows are written as float, so the source has to be a FLOAT32 image.
        float *row = static_cast<float *>(src->getLineAddr(y));
        // The remainder keeps the sign of its left side, so lines below 0 give negative values: y
        // = -7 and i = 0 give -91 / 80 - 0.1 = -1.2375. The largest value is 96 / 80 - 0.1 = 1.1.
        // Values below 0 make the 8-bit result clamp.
        for (int i = 0; i < samples; ++i)
            row[i] = float((i * 7 + y * 13) % 97) / 80.0f - 0.1f;
    }
}

// The expected bytes, computed plainly pixel by pixel.
std::vector<uint8_t>
expectedBytes(const IM_Img *src, const IM_Region &w, int depth, int channels)
{
    std::vector<uint8_t> out;
    // Rows go from the top down, the order in which windowBytes collects them. The two have to
    // agree for the vectors to match.
    for (int y = w.getTopY(); y >= w.getY(); --y)
        for (int x = w.getX(); x <= w.getLastX(); ++x)
            for (int c = 0; c < channels; ++c)
            {
                float v = static_cast<const float *>(src->getPixelAddr(x, y))[c] * 0.5f + 0.01f * float(y);
                if (depth == IM_BitDepth::UINT8)
                {
                    // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The upper limit is
                    // where rounding reaches 255, as 0.99803925 * 255 is just above 254.5.
                    long q = v <= 0.0f        ? 0
                             : v >= 0.99803925f ? 255
                                                : long(double(v) * 255.0 + 0.5);
                    out.push_back(uint8_t(q));
                }
                else
                {
                    // Floats are compared by their raw bytes, so there is no tolerance: the kernel
                    // has to give the same bits as this formula.
                    uint8_t b[4];
                    memcpy(b, &v, 4);
                    out.insert(out.end(), b, b + 4);
                }
            }
    return out;
}

std::vector<uint8_t>
windowBytes(const IM_Img *img)
{
    std::vector<uint8_t> out;
    for (int y = img->getTopY(); y >= img->getY(); --y)
    {
        // Rows are fetched one at a time because the rows of a window lie apart in the larger
        // image. A row of the window tested below is 37 * 3 = 111 bytes at 8 bits.
        const uint8_t *row = static_cast<const uint8_t *>(img->getLineAddr(y));
        out.insert(out.end(), row, row + img->getBytesPerRow());
    }
    return out;
}

TEST_F(IMOpThreads, SameBytesOnEveryPoolSize)
{
    // The source covers x -5 to 35 and y -7 to 25, and the window x -3 to 33 and y -4 to 24. The
    // window lies strictly inside, so a wrong offset in either direction would show in the bytes.
    IM_Img *src = makeImage(41, 33, -5, -7, IM_BitDepth::FLOAT32, 3);
    ASSERT_NE(src, nullptr);
    fillSource(src);
    const IM_Region window(37, 29, -3, -4);

    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::FLOAT32})
    {
        const std::vector<uint8_t> want = expectedBytes(src, window, depth, 3);
        for (int workers : {0, 1, 3, 8})
        {
            IM_Op::stop();
            ASSERT_TRUE(IM_Op::start(workers));
            // The result is a window of a larger image, as the executioner
            // hands it over; the rows around it stay untouched.
            IM_Img *whole = makeImage(40, 31, -4, -5, depth, 3);
            IM_Img *result = whole->getSubImage(window);
            ScaleOp op;
            EXPECT_TRUE(op.execute(result, {src}));
            EXPECT_EQ(windowBytes(result), want) << "depth " << depth << ", " << workers << " workers";
            // The larger image ends at row 25, one above the window's top row 24. That row must
            // still hold the zeros the image was created with.
            const uint8_t *top = static_cast<const uint8_t *>(whole->getLineAddr(whole->getTopY()));
            EXPECT_TRUE(std::all_of(top, top + whole->getBytesPerRow(), [](uint8_t b) { return b == 0; }));
            delete result;
            delete whole;
        }
    }
    delete src;
    EXPECT_EQ(messages(), "");
}

// Records the pieces its lines are computed in, and reports from each.
class PieceProbe : public BandProbe
{
public:
    bool cutsPieces() const override { return true; }
    bool processLines(int lastLine, int firstLine) override
    {
        // The report names the first line of the piece, so the order of the messages shows the
        // order in which the reports were merged.
        UT_ErrorMgr::get()->addWarning("IM", ERR_TEXT, std::to_string(firstLine).c_str());
        BandProbe::processLines(lastLine, firstLine);
        return firstLine != myFailAt;
    }
    // The default lies below the first line of the images used here, which start at -20 or 0, so
    // no piece fails unless a test sets this.
    int myFailAt = -1000;
};

TEST_F(IMOpThreads, PiecesAreCutAlikeOnEveryPoolSize)
{
    IM_Img *result = makeImage(3, 500, 0, -20, IM_BitDepth::UINT8, 1);
    std::vector<std::pair<int, int>> cut;
    for (int workers : {2, 3, 8, 15})
    {
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(workers));
        PieceProbe probe;
        EXPECT_TRUE(probe.execute(result, {}));
        const std::vector<std::pair<int, int>> pieces = probe.sortedBands();
        // The first pool size sets the reference cut, and the later ones are compared with it.
        if (cut.empty())
            cut = pieces;
        EXPECT_EQ(pieces, cut) << workers << " workers";
        // The reports come in piece order, whichever thread took a piece.
        std::string order;
        for (const auto &piece : pieces)
            order += (order.empty() ? "" : "\n") + std::to_string(piece.first);
        // The first piece holds lines -20 to 11 and the second starts at 12, so the text begins
        // "-20", "12". Reading the messages also empties the list, so the next pool size starts
        // without old reports.
        EXPECT_EQ(messages(), order) << workers << " workers";
    }
    // Every line once, the largest piece first, each but the last a whole
    // number of 4 lines, and far more pieces than threads.
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.front().first, -20);
    EXPECT_EQ(cut.back().second, 479);
    for (size_t i = 0; i < cut.size(); ++i)
    {
        const int lines = cut[i].second - cut[i].first + 1;
        if (i + 1 < cut.size())
        {
            EXPECT_EQ(cut[i + 1].first, cut[i].second + 1);
            EXPECT_EQ(lines % 4, 0) << "piece " << i;
            EXPECT_GE(lines, cut[i + 1].second - cut[i + 1].first + 1) << "piece " << i;
        }
    }
    EXPECT_EQ(cut.front().second - cut.front().first + 1, 32);
    EXPECT_GT(cut.size(), size_t(2 * 15));

    // A piece that fails fails the run.
    PieceProbe failing;
    // Runs on the pool of 15 left by the loop. The failing piece is in the middle, so the pieces
    // around it succeed and the run must still return false.
    failing.myFailAt = cut[3].first;
    EXPECT_FALSE(failing.execute(result, {}));
    messages();

    // One thread keeps its one band.
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(1));
    // This probe asks for pieces too, yet with one worker the 500 lines arrive as a single band.
    PieceProbe single;
    EXPECT_TRUE(single.execute(result, {}));
    EXPECT_EQ(single.sortedBands(), (std::vector<std::pair<int, int>>{{-20, 479}}));
    messages();
    delete result;
}

// Records the threads its bands ran on.
class ThreadProbe : public BandProbe
{
public:
    bool processLines(int lastLine, int firstLine) override
    {
        {
            // The inner block releases the lock before the base method is called. That method
            // takes the same mutex, which is not recursive, so holding it across the call would
            // deadlock.
            std::lock_guard<std::mutex> lock(myLock);
            myThreads.push_back(std::this_thread::get_id());
        }
        return BandProbe::processLines(lastLine, firstLine);
    }
    std::vector<std::thread::id> myThreads;
};

// Inside a serial scope an operation computes the bands of the pool, and
// so the same lines, pieces and errors, all on the calling thread, on
// several threads at once each in a scope of its own.
TEST_F(IMOpThreads, SerialScopesComputeThePoolsBandsOnTheCallingThread)
{
    ASSERT_TRUE(IM_Op::start(4));
    IM_Img *result = makeImage(3, 300, 0, 0, IM_BitDepth::UINT8, 1);
    ThreadProbe pooled;
    EXPECT_TRUE(pooled.execute(result, {}));
    // Sorted once, before the threads compare with it.
    const std::vector<std::pair<int, int>> pooledBands = pooled.sortedBands();
    std::vector<std::pair<int, int>> pieces;
    {
        // The pieces cut by the pool of 4 are kept as the reference for the serial run further
        // down.
        PieceProbe probe;
        EXPECT_TRUE(probe.execute(result, {}));
        pieces = probe.sortedBands();
        messages();
    }
    // Several threads at once, each in a scope of its own.
    std::vector<std::thread> threads;
    // The threads count mismatches here, and the test checks the total after joining them.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            // Made inside the thread because the scope applies to the thread that creates it.
            IM_Op::SerialScope serial;
            for (int i = 0; i < 20; ++i)
            {
                ThreadProbe probe;
                const bool ok = probe.execute(result, {});
                // An empty list of threads would pass this test, but the comparison with
                // pooledBands below then counts the run as wrong.
                const bool here = std::all_of(probe.myThreads.begin(), probe.myThreads.end(),
                                              [](std::thread::id id) {
                                                  return id == std::this_thread::get_id();
                                              });
                if (!ok || !here || probe.sortedBands() != pooledBands)
                    ++wrong;
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    {
        IM_Op::SerialScope serial;
        PieceProbe probe;
        EXPECT_TRUE(probe.execute(result, {}));
        EXPECT_EQ(probe.sortedBands(), pieces);
        std::string order;
        for (const auto &piece : pieces)
            order += (order.empty() ? "" : "\n") + std::to_string(piece.first);
        EXPECT_EQ(messages(), order);
        PieceProbe failing;
        failing.myFailAt = pieces[2].first;
        EXPECT_FALSE(failing.execute(result, {}));
        messages();
    }
    delete result;
}

class TwoInputs : public IM_Binary
{
public:
    // execute reads in[0] and in[1] without checking the size, so callers have to pass this many
    // images.
    int getNumInputs() const override { return 2; }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &in) override
    {
        myResult = result;
        myInputA = in[0];
        myInputB = in[1];
        bool ok = runThreaded(this);
        myResult = myInputA = myInputB = nullptr;
        return ok;
    }
    bool processLines(int lastLine, int firstLine) override
    {
        for (int y = lastLine; y >= firstLine; --y)
        {
            uint16_t *r = static_cast<uint16_t *>(myResult->getLineAddr(y));
            const uint16_t *a = static_cast<const uint16_t *>(myInputA->getLineAddr(y));
            const uint16_t *b = static_cast<const uint16_t *>(myInputB->getLineAddr(y));
            // The cast makes the product unsigned: 65535 * 65535 = 4294836225 still fits in 32
            // bits but would overflow int, to which two uint16_t values are promoted.
            for (int x = 0; x < myResult->getWidth(); ++x)
                r[x] = uint16_t(IMdiv65535(uint32_t(a[x]) * b[x]));
        }
        return true;
    }
};

class ThreeInputs : public IM_Trinary
{
public:
    int getNumInputs() const override { return 3; }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &in) override
    {
        myResult = result;
        myInputA = in[0];
        myInputB = in[1];
        myInputC = in[2];
        bool ok = runThreaded(this);
        myResult = myInputA = myInputB = myInputC = nullptr;
        return ok;
    }
    bool processLines(int lastLine, int firstLine) override
    {
        for (int y = lastLine; y >= firstLine; --y)
        {
            uint8_t *r = static_cast<uint8_t *>(myResult->getLineAddr(y));
            const uint8_t *a = static_cast<const uint8_t *>(myInputA->getLineAddr(y));
            const uint8_t *b = static_cast<const uint8_t *>(myInputB->getLineAddr(y));
            const uint8_t *m = static_cast<const uint8_t *>(myInputC->getLineAddr(y));
            // Computes a + (b - a) * m / 255 with one rounding. Adding 255 keeps the factor from
            // going negative before it becomes unsigned, and the last term takes 255 * m off
            // again. For a = 20, b = 255, m = 31: 490 * 31 + 5100 - 7905 = 12385, and 12385 / 255
            // = 48.57 gives 49.
            for (int x = 0; x < myResult->getWidth(); ++x)
                r[x] = uint8_t(IMdiv255(uint32_t(b[x] - a[x] + 255) * m[x] + uint32_t(a[x]) * 255 - 255u * m[x]));
        }
        return true;
    }
};

TEST_F(IMOpThreads, BinaryAndTrinaryBases)
{
    ASSERT_TRUE(IM_Op::start(3));
    // The size keeps the fill formulas within their types: x * 7000 + y reaches 56006, 65535 - y *
    // 9000 falls to 11535, 255 - y * 30 falls to 75 and x * 31 reaches 248. A larger image would
    // wrap the stored values but not the expected ones.
    const int w = 9, h = 7;
    IM_Img *a16 = makeImage(w, h, 0, 0, IM_BitDepth::UINT16, 1);
    IM_Img *b16 = makeImage(w, h, 0, 0, IM_BitDepth::UINT16, 1);
    IM_Img *r16 = makeImage(w, h, 0, 0, IM_BitDepth::UINT16, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            *static_cast<uint16_t *>(a16->getPixelAddr(x, y)) = uint16_t(x * 7000 + y);
            *static_cast<uint16_t *>(b16->getPixelAddr(x, y)) = uint16_t(65535 - y * 9000);
        }
    TwoInputs two;
    EXPECT_TRUE(two.execute(r16, {a16, b16}));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The exact quotient is rounded half up in double, so the integer division helper is
            // held to rounding to nearest, not truncating.
            double p = double(x * 7000 + y) * double(65535 - y * 9000) / 65535.0;
            EXPECT_EQ(*static_cast<const uint16_t *>(r16->getPixelAddr(x, y)), uint16_t(std::floor(p + 0.5)));
        }

    IM_Img *a8 = makeImage(w, h, 0, 0, IM_BitDepth::UINT8, 1);
    IM_Img *b8 = makeImage(w, h, 0, 0, IM_BitDepth::UINT8, 1);
    IM_Img *m8 = makeImage(w, h, 0, 0, IM_BitDepth::UINT8, 1);
    IM_Img *r8 = makeImage(w, h, 0, 0, IM_BitDepth::UINT8, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            *static_cast<uint8_t *>(a8->getPixelAddr(x, y)) = uint8_t(x * 20);
            *static_cast<uint8_t *>(b8->getPixelAddr(x, y)) = uint8_t(255 - y * 30);
            *static_cast<uint8_t *>(m8->getPixelAddr(x, y)) = uint8_t(x * 31);
        }
    ThreeInputs three;
    EXPECT_TRUE(three.execute(r8, {a8, b8, m8}));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            double mix = x * 20 + (double(255 - y * 30) - x * 20) * (x * 31) / 255.0;
            EXPECT_EQ(*static_cast<const uint8_t *>(r8->getPixelAddr(x, y)), uint8_t(std::floor(mix + 0.5)))
                << x << "," << y;
        }
    for (IM_Img *img : {a16, b16, r16, a8, b8, m8, r8})
        delete img;
}

// Reports from inside the bands: each band's list reaches the caller in
// band order, and a band that fails (or reports an abort) fails the run.
class ReportingOp : public IM_Unary
{
public:
    enum Mode { WARN, FAIL_BAND, ABORT_BUT_TRUE, NO_MEMORY };
    explicit ReportingOp(Mode mode) : myMode(mode) {}
    bool execute(IM_Img *result, const std::vector<IM_Img *> &) override
    {
        myResult = result;
        bool ok = runThreaded(this);
        myResult = nullptr;
        return ok;
    }
    bool processLines(int lastLine, int firstLine) override
    {
        // With 10 lines on 4 workers the bands start at 0, 3, 6 and 8, so one band reports
        // "three". Another height or pool size could leave no band starting at 3, and the failing
        // modes would then do nothing.
        UT_ErrorMgr::get()->addWarning("IM", ERR_TEXT, firstLine == 3 ? "three" : "other");
        if (firstLine != 3 || myMode == WARN)
            return true;
        // The exception leaves processLines on a worker thread. The run has to catch it there and
        // turn it into a report, as an exception that escapes a std::thread ends the process.
        if (myMode == NO_MEMORY)
            throw std::bad_alloc();
        error(ERR_INVALID, "band 3");
        (void)lastLine;
        return myMode == ABORT_BUT_TRUE;
    }

    Mode myMode;
};

TEST_F(IMOpThreads, BandErrorsReachTheCaller)
{
    ASSERT_TRUE(IM_Op::start(4));
    IM_Img *result = makeImage(2, 10, 0, 0, IM_BitDepth::UINT8, 1);

    ReportingOp warn(ReportingOp::WARN);
    EXPECT_TRUE(warn.execute(result, {}));
    EXPECT_EQ(messages(), "other\nthree\nother\nother");

    ReportingOp fail(ReportingOp::FAIL_BAND);
    EXPECT_FALSE(fail.execute(result, {}));
    // Read before messages(), which empties the list and with it the severity.
    EXPECT_EQ(myErrors.getSeverity(), UT_Error::ABORT);
    EXPECT_EQ(messages(), "other\nthree\nband 3 is invalid\nother\nother");

    // The band returns true here, so the run can fail only because of the error that was reported.
    ReportingOp quiet(ReportingOp::ABORT_BUT_TRUE);
    EXPECT_FALSE(quiet.execute(result, {}));
    EXPECT_EQ(messages(), "other\nthree\nband 3 is invalid\nother\nother");

    // Memory that runs out in a band fails the run with the band's report.
    ReportingOp noMemory(ReportingOp::NO_MEMORY);
    EXPECT_FALSE(noMemory.execute(result, {}));
    EXPECT_EQ(messages(), "other\nthree\nOut of memory\nother\nother");

    // The worker threads' own lists stay untouched by a run.
    delete result;
}

TEST_F(IMOpThreads, AbortFlag)
{
    PIsetAbortCheckHook(nullptr);
    // With no hook set and no pool running the answer is "aborted". Starting the pool turns it to
    // 0.
    EXPECT_EQ(fpiIsProcessingAborted(), 1);
    ASSERT_TRUE(IM_Op::start(3));
    EXPECT_EQ(fpiIsProcessingAborted(), 0);
    IM_Op::setAbort();
    EXPECT_TRUE(IM_Op::isAborted());
    EXPECT_EQ(fpiIsProcessingAborted(), 1);

    // An aborted run stops its line loops and fails.
    IM_Img *src = makeImage(4, 6, 0, 0, IM_BitDepth::FLOAT32, 1);
    IM_Img *dst = makeImage(4, 6, 0, 0, IM_BitDepth::UINT8, 1);
    fillSource(src);
    ScaleOp op;
    EXPECT_FALSE(op.execute(dst, {src}));
    // 4 * 6 pixels of one 8-bit channel make 24 bytes. They keep their initial zeros because the
    // flag is read before the first line of a band is written.
    const std::vector<uint8_t> untouched(24, 0);
    EXPECT_EQ(windowBytes(dst), untouched);

    IM_Op::clearAbort();
    EXPECT_EQ(fpiIsProcessingAborted(), 0);

    // The flag may change while bands run: another thread sets it. The
    // answer depends on whether a band read the flag set, so only the
    // absence of a data race is checked here.
    std::thread setter([] { IM_Op::setAbort(); });
    op.execute(dst, {src});
    setter.join();
    // Holds after the join whichever came first, since a run does not clear the flag. TearDown
    // does that for the next test.
    EXPECT_TRUE(IM_Op::isAborted());
    delete src;
    delete dst;
}

TEST_F(IMOpThreads, SharedCountsAcrossThreads)
{
    class Holder : public IM_Unary
    {
    public:
        bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
        bool processLines(int, int) override { return true; }
    };
    IM_Op *op = new Holder;
    IM_Img *img = makeImage(64, 64, 0, 0, IM_BitDepth::UINT8, 4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([op, img] {
            for (int i = 0; i < 1000; ++i)
            {
                // 4 threads make 1000 balanced pairs each, on the operation and on the image's
                // shared pixels. A lost update would leave a count that is off at the end or free
                // something still in use.
                IM_Op::incRef(op);
                IM_Img *share = img->getSubImage(IM_Region(8, 8, 4, 4));
                delete share;
                IM_Op::decRef(op);
            }
        });
    for (std::thread &t : threads)
        t.join();
    // The one reference left is the one the operation was created with.
    EXPECT_EQ(op->getRefCount(), 1);
    // Succeeds only if the windows made by the threads have given back their shares of the pixels.
    EXPECT_TRUE(img->releaseMemory());
    delete img;
    // Drops that last reference in place of a delete, as the operation is reference counted.
    IM_Op::decRef(op);
}

} // namespace
