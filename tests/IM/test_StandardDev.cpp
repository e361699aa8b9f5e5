// Local mean and local standard deviation of float images on the
// neighbourhood-filter framework.

#include "IMOpsTestUtil.h"

#include "IMSD_Mean.h"
#include "IMSD_SqrtSquareCalc.h"
#include "IM_StandardDev.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using SdPtr = std::unique_ptr<IM_StandardDev, OpDeleter>;

// Mode 0 writes the local mean and mode 1 the deviation about a mean image it is given. Border
// mode 2 goes with the model in MatchesModel, which clamps coordinates to the window, so changing
// one means changing the other.
SdPtr
makeSd(int mode, int size)
{
    SdPtr op(new IM_StandardDev(mode, size));
    op->setBorderMode(2);
    return op;
}

// Result images are made here too, so they start with pattern data rather than the values a test
// expects.
ImgPtr
floatImage(const IM_Region &r, int channels, uint32_t seed)
{
    ImgPtr image(IM_Img::create(IM_ImgDesc(r, F32, channels), "img"));
    fillPattern(image.get(), seed);
    return image;
}

// Mode 0, then mode 1 fed by it, on one source.
void
meanAndDeviation(const IM_Img *src, int size, ImgPtr &mean, ImgPtr &dev)
{
    // The mean has to run first because its result is the second input of the deviation. Both
    // images are created before the first assertion: a failed ASSERT leaves only this helper, and
    // the caller still goes on to read them. Those macros also need a void function, hence the
    // reference parameters.
    SdPtr m = makeSd(0, size), d = makeSd(1, size);
    mean = floatImage(src->getWindow(), src->getChannels(), 91);
    dev = floatImage(src->getWindow(), src->getChannels(), 92);
    ASSERT_TRUE(m->execute(mean.get(), {const_cast<IM_Img *>(src)}));
    ASSERT_TRUE(d->execute(dev.get(), {const_cast<IM_Img *>(src), mean.get()}));
}

} // namespace

class IMStandardDev : public OpsTest
{
};

// Mode 1 fed by mode 0 against a double model, holding the edge values,
// for every window side the sharpen node uses.
TEST_F(IMStandardDev, MatchesModel)
{
    // The window starts at -3, 4, so code that assumes an origin of 0, 0 would show up.
    ImgPtr src = floatImage(IM_Region(17, 12, -3, 4), 3, 5);
    const IM_Region &w = src->getWindow();
    for (int size : {1, 3, 5, 7, 9})
    {
        SCOPED_TRACE(size);
        ImgPtr mean, dev;
        meanAndDeviation(src.get(), size, mean, dev);
        // For size 9, h is 4 and the window holds 81 samples. The limit on bad is tested per
        // pixel, not per channel, so a run reports at most 7 failures: 4 so far plus 3 channels of
        // one last pixel.
        int h = size / 2, bad = 0;
        for (int y = w.getY(); y <= w.getTopY() && bad < 5; ++y)
            for (int x = w.getX(); x <= w.getLastX() && bad < 5; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    // Clamping repeats edge samples instead of dropping them, so v holds size *
                    // size values everywhere. At x = -3 with size 9, the five offsets -4 to 0 all
                    // read column -3.
                    std::vector<double> v;
                    for (int dy = -h; dy <= h; ++dy)
                        for (int dx = -h; dx <= h; ++dx)
                            v.push_back(sample(src.get(), std::clamp(x + dx, w.getX(), w.getLastX()),
                                               std::clamp(y + dy, w.getY(), w.getTopY()), c));
                    double mu = 0;
                    for (double a : v)
                        mu += a;
                    mu /= double(v.size());
                    double sq = 0;
                    for (double a : v)
                        sq += (a - mu) * (a - mu);
                    // Same as sqrt(sq / (size * size)), the deviation divided by n and not n - 1.
                    // Size 3 has 9 samples, so the root is divided by 3.
                    double sd = std::sqrt(sq) / size;
                    double gotMean = sample(mean.get(), x, y, c), gotSd = sample(dev.get(), x, y, c);
                    if (std::fabs(gotMean - mu) > 1e-5 || std::fabs(gotSd - sd) > 1e-5)
                    {
                        ADD_FAILURE() << x << "," << y << " c " << c << ": mean " << gotMean << " want "
                                      << mu << ", deviation " << gotSd << " want " << sd;
                        ++bad;
                    }
                }
    }
}

// Side 1 gives the source and |x - mean|; a constant area about its own
// value gives 0; values all 1 away from the given mean give 1.
TEST_F(IMStandardDev, KnownValues)
{
    ImgPtr src = floatImage(IM_Region(6, 5, 0, 0), 2, 3);
    // An image unrelated to the source, which shows that mode 1 measures from the mean it receives
    // and does not work out its own.
    ImgPtr given = floatImage(IM_Region(6, 5, 0, 0), 2, 4);
    SdPtr m = makeSd(0, 1), d = makeSd(1, 1);
    ImgPtr r0 = floatImage(src->getWindow(), 2, 8), r1 = floatImage(src->getWindow(), 2, 9);
    ASSERT_TRUE(m->execute(r0.get(), {src.get()}));
    EXPECT_EQ(bytesOf(r0.get()), bytesOf(src.get()));
    ASSERT_TRUE(d->execute(r1.get(), {src.get(), given.get()}));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < 2; ++c)
            {
                float diff = float(sample(src.get(), x, y, c)) - float(sample(given.get(), x, y, c));
                // The expected value is computed in float and only then widened, because the
                // comparison is exact.
                EXPECT_EQ(sample(r1.get(), x, y, c), double(float(std::sqrt(diff * diff))));
            }

    // In a 3x3 window, nine squared distances of 1 add up to 9, whose root 3 divided by 3 is 1;
    // size 5 gives 25, 5 and 1. The mean must be given as 0.5: the true mean around 3, 3 is 3.5 /
    // 9, since five samples are -0.5 and four are 1.5.
    ImgPtr flat = floatImage(IM_Region(7, 7, 0, 0), 1, 1), half = floatImage(IM_Region(7, 7, 0, 0), 1, 1);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
        {
            setSample(flat.get(), x, y, 0, 0.625);
            setSample(half.get(), x, y, 0, (x + y) % 2 ? 1.5 : -0.5); // 0.5 +- 1
        }
    ImgPtr given5 = floatImage(IM_Region(7, 7, 0, 0), 1, 1);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            setSample(given5.get(), x, y, 0, 0.5);
    for (int size : {3, 5})
    {
        SdPtr dev = makeSd(1, size);
        ImgPtr out = floatImage(IM_Region(7, 7, 0, 0), 1, 2);
        ASSERT_TRUE(dev->execute(out.get(), {flat.get(), flat.get()}));
        // Pixel 3, 3 is the centre, and even the 5x5 window spans only 1 to 5, so border handling
        // plays no part.
        EXPECT_EQ(sample(out.get(), 3, 3, 0), 0.0);
        ASSERT_TRUE(dev->execute(out.get(), {half.get(), given5.get()}));
        EXPECT_EQ(sample(out.get(), 3, 3, 0), 1.0);
    }
}

TEST_F(IMStandardDev, BadInput)
{
    IM_Region r(6, 5, 0, 0);
    ImgPtr f = floatImage(r, 3, 1), mean = floatImage(r, 3, 2);
    ImgPtr f1 = floatImage(r, 1, 3), small = floatImage(IM_Region(5, 5, 0, 0), 3, 4);
    ImgPtr u8 = makeImage(6, 5, 0, 0, U8, 3), u16 = makeImage(6, 5, 0, 0, U16, 3);
    struct Case
    {
        const char *text;
        int mode, size;
        // Null here selects a fresh float image of 3 channels.
        IM_Img *result;
        std::vector<IM_Img *> inputs;
    };
    // A mean missing from the list is reported as NULL, just like a null entry. The small image is
    // 5 wide against 6, so it lacks column 5.
    const Case cases[] = {
        {"Image Input is NULL", 0, 3, nullptr, {nullptr}},
        {"Image Result is NULL", 1, 3, nullptr, {f.get(), mean.get()}},
        {"Image mean image is NULL", 1, 3, nullptr, {f.get()}},
        {"Image result is not inside of image mean image", 1, 3, nullptr, {f.get(), small.get()}},
        {"Image Result needs to be Float", 0, 3, u8.get(), {f.get()}},
        {"Image Result needs to be Float", 1, 3, u16.get(), {f.get(), mean.get()}},
        {"Images Result and Source don't have the same bit depth", 0, 3, nullptr, {u8.get()}},
        {"Images Result and mean image don't have the same bit depth", 1, 3, nullptr, {f.get(), u16.get()}},
        {"Images result and source don't have the same number of channels", 1, 3, nullptr, {f1.get(), mean.get()}},
        {"Images result and mean image don't have the same number of channels", 1, 3, nullptr, {f.get(), f1.get()}},
        {"Kernel Size for convolve is invalid", 0, 0, nullptr, {f.get()}},
        {"Kernel Size for convolve is invalid", 1, 2, nullptr, {f.get(), mean.get()}},
        {"Kernel Size for convolve is invalid", 1, 4, nullptr, {f.get(), mean.get()}},
    };
    for (const Case &c : cases)
    {
        SdPtr op = makeSd(c.mode, c.size);
        ImgPtr own = floatImage(r, 3, 7);
        IM_Img *result = c.result ? c.result : own.get();
        // A null in the table already means the default image, so the case that really passes a
        // null result is recognised by its text.
        if (std::string(c.text) == "Image Result is NULL")
            result = nullptr;
        // A rejected call must leave the result's bytes unchanged. Later rows also reuse u8 and
        // u16 as inputs.
        std::vector<unsigned char> before = result ? bytesOf(result) : std::vector<unsigned char>();
        EXPECT_FALSE(op->execute(result, c.inputs)) << c.text;
        std::string text = messages();
        EXPECT_NE(text.find(c.text), std::string::npos) << c.text << ": " << text;
        if (result)
        {
            EXPECT_EQ(bytesOf(result), before) << c.text;
        }
    }
    // Input requests and counts by mode.
    SdPtr m0 = makeSd(0, 5), m1 = makeSd(1, 5), bad = makeSd(1, 4);
    // Each count is one more than the number of images the tests pass to execute.
    EXPECT_EQ(m0->getNumInputs(), 2);
    EXPECT_EQ(m1->getNumInputs(), 3);
    std::vector<IM_Region> needed;
    // Size 5 reaches 2 pixels each way, so the source request grows from 4x3 at 1, 1 to 8x7 at -1,
    // -1. The other inputs are requested for the result area only.
    ASSERT_TRUE(m1->computeInputDescs(IM_Region(4, 3, 1, 1), needed));
    EXPECT_EQ(needed, (std::vector<IM_Region>{IM_Region(8, 7, -1, -1), IM_Region(4, 3, 1, 1),
                                              IM_Region(4, 3, 1, 1)}));
    EXPECT_FALSE(bad->computeInputDescs(IM_Region(4, 3, 1, 1), needed));
    EXPECT_NE(messages().find("Kernel Size for convolve is invalid"), std::string::npos);
    EXPECT_EQ(m0->createBlastLine(U8), nullptr);
    // Mode 1 describes its result from its three inputs: the source's.
    IM_ImgDesc src(IM_Region(9, 8, 2, 3), F32, 3), meanDesc(IM_Region(20, 20, 0, 0), F32, 3), out;
    m1->setBorderMode(2);
    // The mean's larger window and the empty third description must not influence the result
    // window.
    ASSERT_TRUE(m1->computeResultDesc({src, meanDesc, IM_ImgDesc()}, out));
    EXPECT_EQ(out.getWindow(), src.getWindow());
}

// The three entry points agree and move every line pointer by what they
// consumed.
TEST_F(IMStandardDev, EntryPointsAgree)
{
    std::mt19937 rng(4);
    for (int size : {3, 5})
        for (int nch = 1; nch <= 5; ++nch)
        {
            SCOPED_TRACE(testing::Message() << size << " " << nch);
            const int count = 6;
            // Each row carries size - 1 extra pixels, so the last result still has a full window:
            // 10 pixels for 6 results at size 5.
            std::vector<std::vector<float>> rows(size_t(size),
                                                 std::vector<float>(size_t((count + size - 1) * nch)));
            std::vector<const void *> lines;
            for (auto &row : rows)
            {
                for (float &v : row)
                    v = float(rng() % 1000) / 500.0f - 1.0f;
                lines.push_back(row.data());
            }
            std::vector<float> means(size_t(count * nch));
            for (float &v : means)
                v = float(rng() % 1000) / 1000.0f;
            IMSD_Mean mean(size);
            IMSD_SqrtSquareCalc dev(size);
            // The deviation object is set up for this count and channel number before any entry
            // point is called, and closed by endLines after the last one.
            ASSERT_TRUE(dev.beginLines(count, nch));
            for (IM_ConvolveBlastLine *w : {static_cast<IM_ConvolveBlastLine *>(&mean),
                                            static_cast<IM_ConvolveBlastLine *>(&dev)})
            {
                // The means reach the calculators only through these result buffers, so each entry
                // point gets its own copy; sharing one would start from another's output.
                std::vector<float> run = means, pixel = means, channel = means;
                std::vector<const void *> l = lines;
                w->blastRun(run.data(), l.data(), count, nch);
                // Pointers advance by the results produced, not by the whole row: with 3 channels,
                // 18 floats.
                for (int k = 0; k < size; ++k)
                    EXPECT_EQ(l[size_t(k)], static_cast<const void *>(rows[size_t(k)].data() + count * nch));
                l = lines;
                // The pointers are not reset between calls, so each blastPixel call must step them
                // on by one pixel itself.
                for (int j = 0; j < count; ++j)
                    w->blastPixel(pixel.data() + j * nch, l.data(), nch);
                for (int c = 0; c < nch; ++c)
                {
                    // Every channel pass restarts from the row beginnings, shifted to its own
                    // channel, and ends count * nch floats further on.
                    l = lines;
                    for (auto &p : l)
                        p = static_cast<const float *>(p) + c;
                    w->blastChannel(channel.data() + c, l.data(), count, nch, c);
                    EXPECT_EQ(l[0], static_cast<const void *>(rows[0].data() + c + count * nch));
                }
                // Equality is exact, so the entry points may not differ even in rounding.
                EXPECT_EQ(run, pixel);
                EXPECT_EQ(run, channel);
            }
            dev.endLines();
        }
}

TEST_F(IMStandardDev, SameBytesOnAnyWorkerCount)
{
    ImgPtr src = floatImage(IM_Region(53, 41, -7, 3), 4, 12);
    std::vector<unsigned char> firstMean, firstDev;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        ImgPtr mean, dev;
        meanAndDeviation(src.get(), 9, mean, dev);
        // The pass with one worker supplies the reference bytes; the passes with 3 and 8 workers
        // are compared with it without any tolerance.
        if (firstMean.empty())
        {
            firstMean = bytesOf(mean.get());
            firstDev = bytesOf(dev.get());
            continue;
        }
        EXPECT_EQ(bytesOf(mean.get()), firstMean) << workers;
        EXPECT_EQ(bytesOf(dev.get()), firstDev) << workers;
    }
}
