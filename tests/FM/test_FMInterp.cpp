// The interpolation of a retime: sample-time lists, the output frames and
// motion-blur samples each interval serves, the conversions of frames in
// and out, and whole retimes through files with the nearest-frame
// synthesis, compared with frames and means computed plainly here.

#include "FMTestSupport.h"

#include "FC_Curve.h"
#include "FM_Interp.h"
#include "FM_VectorFile.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>

using namespace fmtest;

namespace
{
typedef std::unique_ptr<FM_Interp, OpRelease> InterpPtr;

std::vector<float>
listTimes(const FM_TimeList &list)
{
    std::vector<float> out;
    for (const FM_TimeNode *n = list.head; n; n = n->next)
        out.push_back(n->time);
    return out;
}

// A linear retime curve through (frame a, time ta) and (frame b, time tb).
FC_Curve
line(float a, float ta, float b, float tb)
{
    FC_Curve curve(UT_Value::FLOAT);
    curve.setKey(UT_Value(ta), UT_Frame(a), FC_BaseStatic::SPLIT_AFTER);
    curve.setKey(UT_Value(tb), UT_Frame(b), FC_BaseStatic::SPLIT_AFTER);
    return curve;
}

// The source sample of the test frames: distinct per frame, pixel and
// channel, within the 10-bit codes of log data.
int
sample(int frame, int x, int y, int c)
{
    return (frame * 97 + x * 13 + y * 29 + c * 211) % 1000 + 7;
}

std::string
numbered(const std::string &stem, int n, const char *ext)
{
    char name[64];
    snprintf(name, sizeof(name), "%s.%04d.%s", stem.c_str(), n, ext);
    return name;
}

// A "cdi" file read plainly: its size, channels, bits and samples as
// doubles, top row first.
struct CdiImage
{
    int width = 0, height = 0, channels = 0, bits = 0;
    std::vector<double> values;
    double at(int x, int y, int c) const
    {
        return values[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)];
    }
};

bool
readCdi(const std::string &path, CdiImage &out)
{
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(0, 4, "VCDI") != 0)
        return false;
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | uint8_t(bytes[at + size_t(i)]);
        return v;
    };
    out.channels = uint8_t(bytes[6]);
    out.bits = uint8_t(bytes[7]);
    out.width = int(word(8));
    out.height = int(word(12));
    const size_t n = size_t(out.width) * size_t(out.height) * size_t(out.channels);
    out.values.resize(n);
    const size_t bytesPer = out.bits == 16 ? 2 : 4;
    if (bytes.size() != 24 + n * bytesPer)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        if (out.bits == 16)
        {
            uint16_t v;
            memcpy(&v, bytes.data() + 24 + 2 * i, 2);
            out.values[i] = v;
        }
        else
        {
            float v;
            memcpy(&v, bytes.data() + 24 + 4 * i, 4);
            out.values[i] = v;
        }
    }
    return true;
}

class FMInterp : public Fixture
{
protected:
    // 16-bit log source frames src.NNNN.raw, first to last.
    void writeSources(int first, int last, int width, int height, int channels = 3)
    {
        for (int f = first; f <= last; ++f)
            writeRawLog(path(numbered("src", f, "raw")), width, height, channels,
                        [f](int x, int y, int c) { return sample(f, x, y, c); });
    }
    // Vector files vec.NNNN.cimf for first to last - 1 with zero vectors
    // whose largest horizontal extent is largest pixels. Their grid is
    // that of a 64 x 48 analysis whatever the frames: the nearest-frame
    // synthesis does not look at the vectors.
    void writeVectors(int first, int last, int, int, float largest = 0)
    {
        AnalysisPtr a(new FM_Analysis);
        a->setVectorPath(path("vec.$F4.cimf").c_str(), theFM);
        ASSERT_EQ(layOut(*a, 64, 48), 0);
        FM_Engine &e = a->engine();
        e.maxH = largest / float(e.rho);
        for (int f = first; f < last; ++f)
        {
            a->state().imgd[0].vectorPath = path(numbered("vec", f, "cimf")).c_str();
            ASSERT_EQ(writeVectorFile(*a, 0, 1), 0);
        }
    }
    // An interpolation of sources first..last along the curve for output
    // frames n0..n1, writing "cdi" frames out.NNNN.cdi. Interp mode 2
    // takes the nearest source frame, so the frames are known here.
    InterpPtr makeInterp(int first, int last, const FC_Curve &curve, int n0, int n1,
                         bool blur = false, float in = 0, float out = 0)
    {
        InterpPtr op(new FM_Interp);
        op->setMotionBlur(blur, in, out);
        op->setInterpMode(2);
        op->setSource(first, last, path("src.$F4.raw").c_str(), theFM, "", "");
        op->setVectorPath(path("vec.$F4.cimf").c_str(), theFM);
        std::vector<FM_RetimePair> pairs;
        for (int n = n0; n <= n1; ++n)
        {
            UT_Value v(0.0f);
            curve.evaluate(v, UT_Frame(float(n)));
            pairs.push_back({n, v.getFloat()});
        }
        op->setRetimeCurve(pairs, &curve);
        op->setOutput(path("out.$F4.cdi").c_str(), theFM, "cdi");
        return op;
    }
    // Every interval from first to last - 1; the results in order.
    std::vector<bool> runAll(FM_Interp &op, int first, int last, std::string *printed = nullptr)
    {
        std::vector<bool> results;
        testing::internal::CaptureStdout();
        for (int u = first; u < last; ++u)
            results.push_back(op.execute(nullptr, {}));
        const std::string text = testing::internal::GetCapturedStdout();
        if (printed)
            *printed = text;
        return results;
    }
    // Source times of the output frames of a retime, frame by frame.
    std::map<int, float> timesOf(const FC_Curve &curve, int n0, int n1)
    {
        std::map<int, float> times;
        for (int n = n0; n <= n1; ++n)
        {
            UT_Value v(0.0f);
            curve.evaluate(v, UT_Frame(float(n)));
            times[n] = v.getFloat();
        }
        return times;
    }
    // Expects output frame n to be source frame f, pixel for pixel.
    void expectFrame(int n, int f, int width, int height, int channels)
    {
        CdiImage img;
        ASSERT_TRUE(readCdi(path(numbered("out", n, "cdi")), img)) << "frame " << n;
        ASSERT_EQ(img.width, width);
        ASSERT_EQ(img.height, height);
        ASSERT_EQ(img.channels, channels);
        int bad = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                    bad += img.at(x, y, c) != sample(f, x, y, c);
        EXPECT_EQ(bad, 0) << "frame " << n << " against source " << f;
    }
    std::set<std::string> filesNamed(const std::string &part)
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(myDir))
        {
            const std::string name = entry.path().filename().string();
            if (name.find(part) != std::string::npos)
                names.insert(name);
        }
        return names;
    }
};

// The nearest source frame to a source time: the earlier one up to half way.
int
nearest(float s)
{
    const int u = int(std::floor(s));
    return s - float(u) > 0.5f ? u + 1 : u;
}
} // namespace

// ---------------------------------------------------------------------------
// Sample-time lists.

TEST_F(FMInterp, TimeListsSortMergeAndSearch)
{
    FM_TimeList list;
    const float times[] = {0.5f, 0.25f, 0.50001f, 1.0f, 0.25f, 0.75f, 0.50003f};
    tlistSetFromArray(list, times, 7);
    EXPECT_EQ(list.count, 7);
    tlistSortMerge(list, FM_TIME_MERGE);
    // Near-equal times within 0.00002 of the one kept collapse; 0.50003
    // lies 0.00003 from 0.5 and stays.
    EXPECT_EQ(listTimes(list), (std::vector<float>{0.25f, 0.5f, 0.50003f, 0.75f, 1.0f}));
    EXPECT_TRUE(tlistContains(list, 0.75001f, FM_TIME_MERGE));
    EXPECT_FALSE(tlistContains(list, 0.75003f, FM_TIME_MERGE));

    tlistRewind(list);
    EXPECT_EQ(tlistNext(list), 0.25f);
    // Removing the node under the cursor moves the cursor on.
    EXPECT_EQ(tlistRemove(list, list.cursor), 0.5f);
    EXPECT_EQ(tlistNext(list), 0.50003f);
    EXPECT_EQ(tlistRemove(list, nullptr), FM_TIME_END);
    tlistClear(list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(tlistNext(list), FM_TIME_END);
    EXPECT_EQ(tlistRemove(list, nullptr), FM_TIME_END);

    // compareTimes: smaller is -1, a little larger is still 0.
    EXPECT_EQ(compareTimes(1.0f, 2.0f), -1);
    EXPECT_EQ(compareTimes(1.000005f, 1.0f), 0);
    EXPECT_EQ(compareTimes(1.0001f, 1.0f), 1);
    EXPECT_EQ(compareTimes(1.0f, 1.0f), 0);
}

// ---------------------------------------------------------------------------
// Output frames of each interval and their sample times.

TEST_F(FMInterp, EveryOutputFrameIsServedOnce)
{
    struct Case
    {
        const char *name;
        int first, last;     // source frames
        float a, ta, b, tb;  // the curve
        int n0, n1;          // the output frames asked for
        int firstOut, lastOut;
    } cases[] = {
        // s = n / 2: frames 2 to 20 on sources 1 to 10.
        {"half speed", 1, 10, 0, 0, 40, 20, 2, 20, 2, 20},
        // A decreasing curve serves the same frames in reverse time.
        {"reverse", 1, 10, 0, 10, 18, 1, 0, 18, 0, 18},
        // The first pairs lie before the first source frame: the first
        // output frame moves forward to the first one that reaches it.
        {"starts early", 3, 10, 0, 0, 20, 10, 0, 20, 6, 20},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FC_Curve curve = line(c.a, c.ta, c.b, c.tb);
        InterpPtr op = makeInterp(c.first, c.last, curve, c.n0, c.n1);
        FM_InterpParms p;
        p.firstSource = c.first;
        p.lastSource = c.last;
        ASSERT_EQ(op->setFrameRanges(p), 0);
        EXPECT_EQ(p.firstOutput, c.firstOut);
        EXPECT_EQ(p.lastOutput, c.lastOut);
        std::map<int, int> served;
        std::vector<float> times;
        std::vector<int> frames;
        int most = 0;
        for (int u = c.first; u < c.last; ++u)
        {
            const int k = op->framesInInterval(u, p, times, frames);
            most = std::max(most, k);
            for (int i = 0; i < k; ++i)
            {
                ++served[frames[size_t(i)]];
                // Times are relative to u and inside the interval.
                EXPECT_GE(times[size_t(i)], u == c.first ? -0.00001f : 0.00001f);
                EXPECT_LE(times[size_t(i)], 1.00001f);
            }
        }
        EXPECT_EQ(most, p.maxFramesPerInterval);
        for (int n = c.firstOut; n <= c.lastOut; ++n)
            EXPECT_EQ(served[n], 1) << "frame " << n;
        EXPECT_EQ(int(served.size()), c.lastOut - c.firstOut + 1);
    }
}

TEST_F(FMInterp, MissingRangesArePrinted)
{
    FC_Curve curve = line(0, 0, 10, 10);
    InterpPtr op = makeInterp(-1, 5, curve, 0, 5);
    FM_InterpParms p;
    testing::internal::CaptureStdout();
    EXPECT_EQ(op->setFrameRanges(p), 1);
    op->setSource(1, -1, "", theFM, "", "");
    EXPECT_EQ(op->setFrameRanges(p), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Need to specify -first as the first image in the sequence\n"
              "Need to specify -last as the last image in the sequence\n");
}

TEST_F(FMInterp, MotionBlurSamples)
{
    // Frames at s = n / 10 on sources 0 to 3; one per output frame.
    FC_Curve curve = line(0, 0, 30, 3);
    struct Case
    {
        const char *name;
        float in, out;
        int frame;         // the frame whose samples are checked
        int interval;      // in this interval
        std::vector<float> samples; // its times relative to the interval
    } cases[] = {
        // 4 samples 0.125 apart centred on s = 1.5.
        {"four", 0.125f, 0.5f, 15, 1, {0.3125f, 0.4375f, 0.5625f, 0.6875f}},
        // Aperture in above aperture out: one sample at s.
        {"one", 0.75f, 0.5f, 15, 1, {0.5f}},
        // s = 1.9 reaches into the next interval.
        {"beyond", 0.125f, 0.5f, 19, 1, {0.7125f, 0.8375f, 0.9625f, 1.0875f}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        InterpPtr op = makeInterp(0, 3, curve, 0, 30, true, c.in, c.out);
        FM_InterpParms p;
        p.firstSource = 0;
        p.lastSource = 3;
        p.apertureIn = c.in;
        p.apertureOut = c.out;
        ASSERT_EQ(op->setFrameRanges(p), 0);
        std::vector<FM_BlurAccum> records(size_t(p.maxFramesPerInterval));
        FM_TimeList list;
        for (int u = 0; u <= c.interval; ++u)
        {
            std::vector<float> times;
            std::vector<int> frames;
            op->framesInInterval(u, p, times, frames);
            op->buildSampleTimes(u, p, times, frames, list, records.data());
        }
        const FM_BlurAccum *record = nullptr;
        for (const FM_BlurAccum &r : records)
            if (r.outputFrame == c.frame)
                record = &r;
        ASSERT_NE(record, nullptr);
        const std::vector<float> got = listTimes(record->times);
        ASSERT_EQ(got.size(), c.samples.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.samples[i], 1e-5) << i;
        EXPECT_EQ(record->totalSamples, int(c.samples.size()));
        // The interval list is sorted and holds only times up to 1.00001.
        const std::vector<float> all = listTimes(list);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
        for (float t : all)
            EXPECT_LE(t, 1.00001f);
    }
}

TEST_F(FMInterp, ContinuedSamplesAreLoweredAndExtrapolatedAtTheEnd)
{
    FC_Curve curve = line(0, 0, 30, 3);
    InterpPtr op = makeInterp(0, 3, curve, 0, 30, true, 0.125f, 0.5f);
    FM_InterpParms p;
    p.firstSource = 0;
    p.lastSource = 3;
    p.apertureIn = 0.125f;
    p.apertureOut = 0.5f;
    ASSERT_EQ(op->setFrameRanges(p), 0);
    std::vector<FM_BlurAccum> records(size_t(p.maxFramesPerInterval));
    FM_TimeList list;
    auto step = [&](int u) {
        std::vector<float> times;
        std::vector<int> frames;
        op->framesInInterval(u, p, times, frames);
        return op->buildSampleTimes(u, p, times, frames, list, records.data());
    };
    step(0);
    step(1);
    // Interval 2: frame 19's last sample (1.0875 in interval 1) comes back
    // lowered by 1, the record marked continued.
    step(2);
    const FM_BlurAccum *r19 = nullptr, *r30 = nullptr;
    for (const FM_BlurAccum &r : records)
    {
        if (r.outputFrame == 19)
            r19 = &r;
        if (r.outputFrame == 30)
            r30 = &r;
    }
    ASSERT_NE(r19, nullptr);
    EXPECT_EQ(r19->continued, 1);
    ASSERT_EQ(r19->times.count, 1);
    EXPECT_NEAR(r19->times.head->time, 0.0875f, 1e-5);
    EXPECT_TRUE(tlistContains(list, 0.0875f, FM_TIME_MERGE));
    // The last interval extrapolates: frame 30 (s = 3) keeps its samples
    // beyond the last source frame in this interval's list.
    ASSERT_NE(r30, nullptr);
    EXPECT_TRUE(tlistContains(list, 1.1875f, FM_TIME_MERGE));
}

TEST_F(FMInterp, SampleCountIsCappedAndSpreadOverTheShutter)
{
    // Aperture in 0.5 degrees against a 180-degree shutter would be 360
    // samples a frame.
    FC_Curve curve = line(0, 0, 30, 3);
    const float in = 0.5f / 360.0f, out = 0.5f;
    InterpPtr op = makeInterp(0, 3, curve, 0, 30, true, in, out);
    FM_InterpParms p;
    p.firstSource = 0;
    p.lastSource = 3;
    p.apertureIn = in;
    p.apertureOut = out;
    ASSERT_EQ(op->setFrameRanges(p), 0);
    std::vector<FM_BlurAccum> records(size_t(p.maxFramesPerInterval));
    FM_TimeList list;
    std::vector<float> times;
    std::vector<int> frames;
    op->framesInInterval(0, p, times, frames);
    op->framesInInterval(1, p, times, frames);
    op->buildSampleTimes(1, p, times, frames, list, records.data());
    for (const FM_BlurAccum &r : records)
        if (r.outputFrame == 15)
        {
            EXPECT_EQ(r.totalSamples, FM_MAX_BLUR_SAMPLES);
            const std::vector<float> t = listTimes(r.times);
            ASSERT_EQ(int(t.size()), FM_MAX_BLUR_SAMPLES);
            EXPECT_NEAR(t.front(), 0.5f - 0.25f + in / 2, 1e-5);
            EXPECT_NEAR(t.back(), 0.5f + 0.25f - in / 2, 1e-4);
        }
}

// ---------------------------------------------------------------------------
// Conversions of frames in and out.

TEST_F(FMInterp, SourceAndOutputConversions)
{
    struct Case
    {
        const char *name;
        int depth, kind, channels;
        bool remap, toLog; // what normalising must do
    } cases[] = {
        {"8-bit log", IM_BitDepth::UINT8, IM_ImgDesc::LOG, 3, true, false},
        {"16-bit linear", IM_BitDepth::UINT16, IM_ImgDesc::LINEAR, 3, false, true},
        {"16-bit log", IM_BitDepth::UINT16, IM_ImgDesc::LOG, 3, false, false},
        {"float video", IM_BitDepth::FLOAT32, IM_ImgDesc::VIDEO, 1, true, true},
        {"4 channels", IM_BitDepth::UINT16, IM_ImgDesc::LOG, 4, false, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        IM_ImgDesc d(IM_Region(5, 3, 0, 0), c.depth, c.channels);
        d.setDataKind(c.kind);
        std::unique_ptr<IM_Img> image(IM_Img::create(d, "test"));
        ASSERT_TRUE(image);
        const IM_Img *before = image.get();
        ASSERT_TRUE(normaliseSourceImage(image));
        const IM_ImgDesc &r = *image;
        EXPECT_EQ(r.getBitDepth(), IM_BitDepth::UINT16);
        EXPECT_EQ(r.getDataKind(), IM_ImgDesc::LOG);
        EXPECT_EQ(r.getChannels(), std::min(c.channels, 3));
        // An image already in the working form is used as it is.
        EXPECT_EQ(image.get() == before, !c.remap && !c.toLog && c.channels <= 3);
    }
    // Out: a 16-bit log result to the writer's depth and kind.
    struct Out
    {
        const char *name;
        int depth, kind;
    } outs[] = {{"video 8-bit", IM_BitDepth::UINT8, IM_ImgDesc::VIDEO},
                {"linear 8-bit", IM_BitDepth::UINT8, IM_ImgDesc::LINEAR},
                {"log 16-bit", IM_BitDepth::UINT16, IM_ImgDesc::LOG},
                {"linear float", IM_BitDepth::FLOAT32, IM_ImgDesc::LINEAR}};
    for (const Out &o : outs)
    {
        SCOPED_TRACE(o.name);
        IM_ImgDesc d(IM_Region(4, 2, 0, 0), IM_BitDepth::UINT16, 3);
        d.setDataKind(IM_ImgDesc::LOG);
        std::unique_ptr<IM_Img> image(IM_Img::create(d, "test"));
        uint16_t *px = static_cast<uint16_t *>(image->getLineAddr(0));
        for (int i = 0; i < 12; ++i)
            px[i] = uint16_t(445 + i * 40);
        IM_ImgDesc w(IM_Region(4, 2, 0, 0), o.depth, 3);
        w.setDataKind(o.kind);
        ASSERT_TRUE(convertForOutput(image, w));
        const IM_ImgDesc &r = *image;
        EXPECT_EQ(r.getBitDepth(), o.depth);
        EXPECT_EQ(r.getDataKind(), o.kind);
    }
    // Video output is linear output with gamma 1/2.2 on top.
    IM_ImgDesc d(IM_Region(1, 1, 0, 0), IM_BitDepth::UINT16, 3);
    d.setDataKind(IM_ImgDesc::LOG);
    std::unique_ptr<IM_Img> lin(IM_Img::create(d, "a")), vid(IM_Img::create(d, "b"));
    for (IM_Img *img : {lin.get(), vid.get()})
    {
        uint16_t *px = static_cast<uint16_t *>(img->getLineAddr(0));
        px[0] = 400;
        px[1] = 500;
        px[2] = 600;
    }
    IM_ImgDesc wl(IM_Region(1, 1, 0, 0), IM_BitDepth::FLOAT32, 3), wv = wl;
    wv.setDataKind(IM_ImgDesc::VIDEO);
    ASSERT_TRUE(convertForOutput(lin, wl));
    ASSERT_TRUE(convertForOutput(vid, wv));
    const float *a = static_cast<const float *>(lin->getLineAddr(0));
    const float *b = static_cast<const float *>(vid->getLineAddr(0));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(b[c], std::pow(a[c], 1.0 / 2.2), 1e-4) << c;
}

// Bands copied into an output frame through the conversion to the
// writer's depth and kind give the bytes of the whole frame converted when
// it is written, for one and three channels; with a writer of the working
// form nothing is converted.
TEST_F(FMInterp, BandsConvertedAsTheyAreCopiedEqualTheConvertedFrame)
{
    struct Out
    {
        const char *name;
        int depth, kind;
    } outs[] = {{"video 8-bit", IM_BitDepth::UINT8, IM_ImgDesc::VIDEO},
                {"linear 16-bit", IM_BitDepth::UINT16, IM_ImgDesc::LINEAR},
                {"linear float", IM_BitDepth::FLOAT32, IM_ImgDesc::LINEAR},
                {"log 16-bit", IM_BitDepth::UINT16, IM_ImgDesc::LOG}};
    std::mt19937 random(5);
    const int width = 9, height = 7, split = 3; // bands of rows 0-2 and 3-6
    for (int channels : {3, 1})
        for (const Out &o : outs)
        {
            SCOPED_TRACE(std::string(o.name) + " " + std::to_string(channels));
            std::vector<std::vector<uint16_t>> planes(static_cast<size_t>(channels));
            for (auto &plane : planes)
                for (int k = 0; k < width * height; ++k)
                    plane.push_back(uint16_t(random() % 1024));
            // The whole frame, 16-bit log, converted.
            const IM_ImgDesc frameDesc = [&] {
                IM_ImgDesc d(IM_Region(width, height, 0, 0), IM_BitDepth::UINT16, channels);
                d.setDataKind(IM_ImgDesc::LOG);
                return d;
            }();
            std::unique_ptr<IM_Img> whole(IM_Img::create(frameDesc, "test"));
            for (int y = 0; y < height; ++y)
            {
                uint16_t *line = static_cast<uint16_t *>(whole->getLineAddr(height - 1 - y));
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < channels; ++c)
                        line[x * channels + c] = planes[size_t(c)][size_t(y * width + x)];
            }
            IM_ImgDesc w(IM_Region(width, height, 0, 0), o.depth, channels);
            w.setDataKind(o.kind);
            ASSERT_TRUE(convertForOutput(whole, w));

            FM_OutputConversion conversion;
            const FM_OutputConversion *through = prepareBandConversion(conversion, frameDesc, w);
            EXPECT_EQ(through == nullptr, o.kind == IM_ImgDesc::LOG);
            FM_OutSlot slot;
            slot.covered = true;
            slot.conversion = through;
            slot.image = IM_Img::create(through ? through->converted : frameDesc, "test");
            ASSERT_TRUE(slot.image);
            std::unique_ptr<IM_Img> own(slot.image);
            for (int top : {0, split})
            {
                const int rows = top ? height - split : split;
                const uint16_t *at[3] = {};
                for (int c = 0; c < channels; ++c)
                    at[c] = planes[size_t(c)].data() + size_t(top * width);
                FM_Interp interp;
                ASSERT_TRUE(copyBandToOutput(interp, slot, at, 0, top, width, rows, channels));
            }
            const IM_ImgDesc &a = *whole, &b = *slot.image;
            ASSERT_EQ(b.getBitDepth(), a.getBitDepth());
            ASSERT_EQ(b.getChannels(), a.getChannels());
            EXPECT_EQ(b.getDataKind(), a.getDataKind());
            const size_t bytes = size_t(a.getDataSize());
            ASSERT_EQ(size_t(b.getDataSize()), bytes);
            EXPECT_EQ(std::memcmp(whole->getData(), slot.image->getData(), bytes), 0);
            slot.image = nullptr;
        }
}

// Bands sliced from a read frame (through per-channel tables for 8-bit
// and 16-bit images) equal the whole frame normalised and copied pixel by
// pixel here, edges repeated, for every depth, kind and channel count.
TEST_F(FMInterp, SlicedBandsEqualTheNormalisedFrame)
{
    std::mt19937 random(11);
    const int width = 13, height = 7;
    for (int depth : {int(IM_BitDepth::UINT8), int(IM_BitDepth::UINT16), int(IM_BitDepth::FLOAT32)})
        for (int kind : {int(IM_ImgDesc::LINEAR), int(IM_ImgDesc::LOG), int(IM_ImgDesc::VIDEO)})
            for (int channels : {1, 3, 4})
            {
                SCOPED_TRACE(std::to_string(depth) + " " + std::to_string(kind) + " " +
                             std::to_string(channels));
                IM_ImgDesc d(IM_Region(width, height, 0, 0), depth, channels);
                d.setDataKind(kind);
                std::unique_ptr<IM_Img> image(IM_Img::create(d, "source"));
                const size_t n = size_t(width) * height * size_t(channels);
                for (size_t i = 0; i < n; ++i)
                {
                    if (depth == IM_BitDepth::UINT8)
                        static_cast<uint8_t *>(image->getData())[i] = uint8_t(random());
                    else if (depth == IM_BitDepth::UINT16)
                        static_cast<uint16_t *>(image->getData())[i] =
                            uint16_t(kind == IM_ImgDesc::LOG ? random() % 1024 : random());
                    else
                        static_cast<float *>(image->getData())[i] = float(random() % 1000) / 999.0f;
                }
                std::unique_ptr<IM_Img> plain(IM_Img::create(d, "plain"));
                memcpy(plain->getData(), image->getData(), size_t(image->getDataSize()));
                ASSERT_TRUE(normaliseSourceImage(plain));
                const int out = static_cast<const IM_ImgDesc &>(*plain).getChannels();

                FM_SourceFrame frame;
                ASSERT_TRUE(prepareSourceFrame(std::move(image), frame));
                // A band reaching past every edge of the frame.
                const int band[4] = {-2, -3, width + 5, height + 6};
                std::vector<std::unique_ptr<FM_DerData>> records;
                std::vector<FM_DerData *> pointers;
                for (int c = 0; c < out; ++c)
                {
                    records.emplace_back(new FM_DerData);
                    records.back()->fg.allocate(size_t(band[2]) * size_t(band[3]));
                    pointers.push_back(records.back().get());
                }
                readSourceBand(frame, pointers.data(), band, out, 0);
                int bad = 0;
                for (int r = 0; r < band[3]; ++r)
                    for (int q = 0; q < band[2]; ++q)
                    {
                        const int y = std::clamp(band[1] + r, 0, height - 1);
                        const int x = std::clamp(band[0] + q, 0, width - 1);
                        // Row y from the top is window line height - 1 - y.
                        const uint16_t *line =
                            static_cast<const uint16_t *>(plain->getLineAddr(height - 1 - y));
                        for (int c = 0; c < out; ++c)
                            bad += pointers[size_t(c)]->fg[size_t(r) * size_t(band[2]) + size_t(q)] !=
                                   line[size_t(x) * size_t(out) + size_t(c)];
                    }
                EXPECT_EQ(bad, 0);
            }
}

TEST_F(FMInterp, TwoChannelSourcesAreRefused)
{
    writeSources(1, 2, 4, 3, 2);
    writeVectors(1, 2, 4, 3);
    FC_Curve curve = line(1, 1, 2, 2);
    InterpPtr op = makeInterp(1, 2, curve, 1, 2);
    EXPECT_EQ(runAll(*op, 1, 2), std::vector<bool>{false});
    EXPECT_NE(errors().find("The input image cannot have 2 channels\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Whole retimes through files.

TEST_F(FMInterp, HalfSpeedRetimeWritesTheNearestFrames)
{
    const int width = 7, height = 9;
    writeSources(1, 4, width, height);
    writeVectors(1, 4, width, height);
    FC_Curve curve = line(0, 0, 40, 20); // s = n / 2
    const std::map<int, float> times = timesOf(curve, 2, 8);
    // One band, three bands and more bands than lines: the same frames.
    for (int bands : {1, 3, 12})
    {
        SCOPED_TRACE(bands);
        for (const std::string &f : filesNamed("out."))
            std::filesystem::remove(path(f));
        InterpPtr op = makeInterp(1, 4, curve, 2, 8);
        op->setBandCount(bands);
        EXPECT_EQ(runAll(*op, 1, 4), (std::vector<bool>{true, true, true}));
        EXPECT_EQ(errors(), "");
        EXPECT_EQ(op->getCurrentFrame(), 4);
        EXPECT_EQ(filesNamed("out.").size(), times.size());
        for (const auto &[n, s] : times)
            expectFrame(n, nearest(s), width, height, 3);
    }
}

TEST_F(FMInterp, FramesAreTheSameOnAnyNumberOfWorkers)
{
    const int width = 6, height = 11;
    writeSources(1, 3, width, height);
    writeVectors(1, 3, width, height);
    FC_Curve curve = line(0, 0, 30, 10); // s = n / 3
    std::map<int, std::string> first;
    for (int workers : {1, 3, 8})
    {
        SCOPED_TRACE(workers);
        IM_Op::stop();
        IM_Op::start(workers);
        for (const std::string &f : filesNamed("out."))
            std::filesystem::remove(path(f));
        InterpPtr op = makeInterp(1, 3, curve, 3, 9);
        op->setBandCount(4);
        EXPECT_EQ(runAll(*op, 1, 3), (std::vector<bool>{true, true}));
        for (int n = 3; n <= 9; ++n)
        {
            const std::string bytes = readFile(path(numbered("out", n, "cdi")));
            EXPECT_FALSE(bytes.empty());
            if (workers == 1)
                first[n] = bytes;
            else
                EXPECT_EQ(bytes, first[n]) << "frame " << n;
        }
    }
}

// Synthesised frames (mode 0) of zero vectors are blends of the two source
// frames, pixel by pixel, whatever the bands: the frames made on several
// workers band by band, each written in parts from the top while its
// lower bands are still being made and the copied frames written beside
// them, hold the same bytes as those made as one band and written whole.
TEST_F(FMInterp, FramesWrittenAsTheirBandsAreMadeEqualFramesWrittenWhole)
{
    const int width = 9, height = 13;
    writeSources(1, 3, width, height);
    writeVectors(1, 3, width, height);
    FC_Curve curve = line(0, 0, 30, 10); // s = n / 3: two frames in three synthesised
    std::map<int, std::string> whole;
    struct Case
    {
        int workers, bands;
    } cases[] = {{1, 1}, {1, 4}, {3, 4}, {4, 5}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.bands) +
                     " bands");
        IM_Op::stop();
        IM_Op::start(c.workers);
        for (const std::string &f : filesNamed("out."))
            std::filesystem::remove(path(f));
        InterpPtr op = makeInterp(1, 3, curve, 3, 9);
        op->setInterpMode(0);
        op->setBandCount(c.bands);
        // A format whose frames are converted as the bands are copied.
        op->setOutput(path("out.$F4.tif").c_str(), theFM, "tiff");
        EXPECT_EQ(runAll(*op, 1, 3), (std::vector<bool>{true, true}));
        EXPECT_EQ(errors(), "");
        EXPECT_EQ(filesNamed("out.").size(), 7u);
        for (int n = 3; n <= 9; ++n)
        {
            const std::string bytes = readFile(path(numbered("out", n, "tif")));
            EXPECT_GT(bytes.size(), size_t(width * height * 3)) << "frame " << n;
            if (c.bands == 1)
                whole[n] = bytes;
            else
                EXPECT_TRUE(bytes == whole[n]) << "frame " << n;
        }
    }
}

TEST_F(FMInterp, BandsOfAFrame)
{
    struct Case
    {
        int height, bands;
        std::vector<int> rows;
    } cases[] = {{1080, 7, {155, 155, 155, 155, 155, 155, 150}},
                 {1080, 4, {270, 270, 270, 270}},
                 {5, 4, {2, 2, 1, 0}},
                 {3, 1, {3}}};
    for (const Case &c : cases)
    {
        int expectTop = 0;
        for (int b = 0; b < c.bands; ++b)
        {
            int top = 0, rows = 0;
            FM_Interp::bandLines(c.height, c.bands, b, top, rows);
            EXPECT_EQ(rows, c.rows[size_t(b)]) << c.height << "/" << c.bands << " band " << b;
            if (rows)
            {
                EXPECT_EQ(top, expectTop);
            }
            expectTop += rows;
        }
        EXPECT_EQ(expectTop, c.height);
    }
}

TEST_F(FMInterp, FastRetimeSkipsIntervalsWithoutFrames)
{
    const int width = 4, height = 3;
    writeSources(1, 7, width, height);
    writeVectors(1, 7, width, height);
    // s = 3n: frames 1 and 2 land on sources 3 and 6 only.
    FC_Curve curve = line(0, 0, 2, 6);
    InterpPtr op = makeInterp(1, 7, curve, 1, 2);
    EXPECT_EQ(runAll(*op, 1, 7), std::vector<bool>(6, true));
    EXPECT_EQ(op->getCurrentFrame(), 7);
    expectFrame(1, 3, width, height, 3);
    expectFrame(2, 6, width, height, 3);
}

TEST_F(FMInterp, BadVectorFilesFailTheIntervalAndMoveOn)
{
    const int width = 5, height = 4;
    writeSources(1, 4, width, height);
    writeVectors(1, 4, width, height);
    const std::string good = readFile(path(numbered("vec", 2, "cimf")));
    FC_Curve curve = line(0, 0, 40, 20);
    struct Case
    {
        const char *name;
        std::string bytes; // of vec.0002; empty removes it
        std::string error;
        std::string printed;
    } cases[] = {
        {"missing", "", "ERROR reading data file\n",
         "Unable to open file " + path("vec.0002.cimf") + "\n"},
        {"short", good.substr(0, 22), "ERROR reading data file\n", "Unable to read nv in file "},
        {"wrong magic", "CIMX" + good.substr(4), "", "This is not a Cineon motion file!\n"},
        {"bad body", good.substr(0, good.size() - 8), "Subroutine rdfile has failed", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty())
            std::filesystem::remove(path("vec.0002.cimf"));
        else
            writeFile(path("vec.0002.cimf"), c.bytes);
        InterpPtr op = makeInterp(1, 4, curve, 2, 8);
        std::string printed;
        EXPECT_EQ(runAll(*op, 1, 4, &printed), (std::vector<bool>{true, false, true}));
        EXPECT_EQ(op->getCurrentFrame(), 4);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        const std::string e = errors();
        if (!c.error.empty())
        {
            EXPECT_NE(e.find(c.error), std::string::npos) << e;
        }
        // The intervals around it still wrote their frames.
        expectFrame(2, 1, width, height, 3);
        expectFrame(7, 3, width, height, 3);
    }
}

TEST_F(FMInterp, SetUpAndFileProblemsAreReported)
{
    const int width = 4, height = 3;
    writeVectors(1, 2, width, height);
    FC_Curve curve = line(1, 1, 2, 2);
    {
        // No source frames: the probe prints, the frame size stays the
        // default and the interval fails on the missing frame.
        InterpPtr op = makeInterp(1, 2, curve, 1, 2);
        std::string printed;
        EXPECT_EQ(runAll(*op, 1, 2, &printed), std::vector<bool>{false});
        EXPECT_NE(printed.find("Unable to open file '" + path("src.0001.raw") + "'\n"),
                  std::string::npos)
            << printed;
        EXPECT_EQ(op->parms().width, 914);
        EXPECT_EQ(op->parms().height, 666);
        EXPECT_NE(errors().find("Couldn't open input file '" + path("src.0001.raw") + "'\n"),
                  std::string::npos);
    }
    writeSources(1, 2, width, height);
    {
        InterpPtr op = makeInterp(1, 2, curve, 1, 2);
        op->setOutput(path("out.$F4.cdi").c_str(), theFM, "nosuchformat");
        EXPECT_EQ(runAll(*op, 1, 2), std::vector<bool>{false});
        EXPECT_NE(errors().find("Invalid file format specified"), std::string::npos);
    }
    {
        InterpPtr op(new FM_Interp);
        op->setSource(1, 2, "", theFM, "", "");
        op->setOutput("", theFM, "cdi");
        runAll(*op, 1, 2);
        const std::string e = errors();
        for (const char *m : {"No vector path specified", "No image sequence specified",
                              "No output path specified"})
            EXPECT_NE(e.find(m), std::string::npos) << m;
    }
}

TEST_F(FMInterp, MatteMasksOfLayeredVectorsFailTheInterval)
{
    const int width = 64, height = 48;
    writeSources(1, 2, width, height);
    AnalysisPtr a(new FM_Analysis);
    a->setVectorPath(path("vec.$F4.cimf").c_str(), theFM);
    setEngineDefaults(*a);
    FM_Engine &e = a->engine();
    e.nfl = 2;
    e.tau.assign(3, e.tau.empty() ? 1.0f : e.tau[0]);
    e.tav.assign(3, e.tav.empty() ? 1.0f : e.tav[0]);
    e.nch = 1;
    ASSERT_TRUE(allocFrameRecords(*a, 1, e.nspa, e.nop, e.nfl, 2, e.nlv));
    for (FM_ImgData &f : a->state().imgd)
    {
        f.width = width;
        f.height = height;
    }
    fitGrid(*a, width, height, 8);
    e.dgn = 4 * e.nfl;
    e.nsp = 2;
    a->allocChannelRecords();
    a->linkPair(0, 1);
    ASSERT_EQ(initptr(*a, false), 0);
    a->state().imgd[0].vectorPath = path("vec.0001.cimf").c_str();
    ASSERT_EQ(writeVectorFile(*a, 0, 1), 0);
    FC_Curve curve = line(1, 1, 2, 2);
    InterpPtr op = makeInterp(1, 2, curve, 1, 2);
    op->setSource(1, 2, path("src.$F4.raw").c_str(), theFM, path("matte.$F4.raw").c_str(), theFM);
    EXPECT_EQ(runAll(*op, 1, 2), std::vector<bool>{false});
    EXPECT_NE(errors().find("Masks from a matte sequence are not supported"), std::string::npos);
    EXPECT_TRUE(filesNamed("out.").empty());
}

// ---------------------------------------------------------------------------
// Motion blur through files.

TEST_F(FMInterp, DefaultApertureInFollowsTheLargestVector)
{
    const int width = 4, height = 3;
    writeSources(1, 2, width, height);
    FC_Curve curve = line(1, 1, 2, 2);
    for (auto [largest, expected] : {std::pair<float, float>{8, 0.125f}, {1, 0.25f}})
    {
        SCOPED_TRACE(largest);
        writeVectors(1, 2, width, height, largest);
        InterpPtr op = makeInterp(1, 2, curve, 1, 2, true, 0.0f, 0.5f);
        runAll(*op, 1, 2);
        EXPECT_FLOAT_EQ(op->parms().apertureIn, expected);
    }
}

TEST_F(FMInterp, MotionBlurredFramesAreTheMeansOfTheirSamples)
{
    // Half speed over 6 source frames, a 180-degree shutter of 45-degree
    // samples: four samples a frame, 0.125 apart, some spanning two
    // intervals.
    const int width = 5, height = 6;
    writeSources(1, 6, width, height);
    writeVectors(1, 6, width, height);
    FC_Curve curve = line(0, 0, 40, 20);
    const float in = 45.0f / 360.0f, out = 180.0f / 360.0f;
    // A stale partial sum of an earlier run, named as this run would name
    // the partial of frame 5 handed to interval 3, and older than the run.
    writeFile(path("out.0005.cdi_tmp3"), "stale");
    std::filesystem::last_write_time(path("out.0005.cdi_tmp3"),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(1));
    InterpPtr op = makeInterp(1, 6, curve, 2, 12, true, in, out);
    op->setBandCount(3);
    EXPECT_EQ(runAll(*op, 1, 6), std::vector<bool>(5, true));
    EXPECT_EQ(errors(), "");
    for (int n = 2; n <= 12; ++n)
    {
        SCOPED_TRACE(n);
        const double s = n / 2.0;
        // The samples: centres from s - 0.1875 to s + 0.1875, each taken
        // from the nearest source frame of its own interval; times before
        // the first and after the last source frame belong to the first
        // and the last interval.
        std::vector<int> sources;
        for (int i = 0; i < 4; ++i)
        {
            const double m = s - 0.1875 + 0.125 * i;
            int u = int(std::floor(m));
            if (m - u <= 0.00001 && u > 1)
                u -= 1;
            u = std::clamp(u, 1, 5);
            const double t = m - u;
            sources.push_back(t > 0.5 ? u + 1 : u);
        }
        CdiImage img;
        ASSERT_TRUE(readCdi(path(numbered("out", n, "cdi")), img));
        ASSERT_EQ(img.bits, 16);
        int bad = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    int sum = 0;
                    for (int f : sources)
                        sum += sample(f, x, y, c);
                    bad += img.at(x, y, c) != sum / 4;
                }
        EXPECT_EQ(bad, 0);
    }
    // This run's partial sums are removed once used, and the stale file
    // when the run began.
    EXPECT_EQ(filesNamed("_tmp"), std::set<std::string>{});
}

// An interval whose partial sum is gone writes no frame: neither the frame
// that needed the sum (which would come out dimmed) nor any other of the
// interval; what the operation wrote is gone once it is.
TEST_F(FMInterp, AnIntervalMissingSamplesWritesNoFrame)
{
    const int width = 5, height = 6;
    writeSources(1, 6, width, height);
    writeVectors(1, 6, width, height);
    FC_Curve curve = line(0, 0, 40, 20);
    auto frames = [&] {
        std::set<std::string> names;
        for (const std::string &f : filesNamed("out.0"))
            if (f.find("_tmp") == std::string::npos)
                names.insert(f);
        return names;
    };
    {
        InterpPtr op = makeInterp(1, 6, curve, 2, 12, true, 45.0f / 360.0f, 180.0f / 360.0f);
        EXPECT_EQ(runAll(*op, 1, 3), std::vector<bool>(2, true));
        const std::set<std::string> partials = filesNamed("_tmp");
        ASSERT_EQ(partials.size(), 1u);
        const std::set<std::string> written = frames();
        std::filesystem::remove(path(*partials.begin()));
        std::string printed;
        EXPECT_EQ(runAll(*op, 3, 4, &printed), std::vector<bool>{false});
        EXPECT_NE(printed.find("Can't open input file"), std::string::npos) << printed;
        EXPECT_EQ(frames(), written);
        EXPECT_EQ(filesNamed("tmp"), std::set<std::string>{});
    }
    // A partial sum that no later interval took is gone with the operation.
    InterpPtr op = makeInterp(1, 6, curve, 2, 12, true, 45.0f / 360.0f, 180.0f / 360.0f);
    EXPECT_EQ(runAll(*op, 1, 3), std::vector<bool>(2, true));
    EXPECT_FALSE(filesNamed("_tmp").empty());
    op.reset();
    EXPECT_EQ(filesNamed("tmp"), std::set<std::string>{});
}

TEST_F(FMInterp, ForeignPartialSumsAreNeitherReadNorRemoved)
{
    const int width = 4, height = 3;
    writeSources(2, 3, width, height);
    writeVectors(1, 3, width, height);
    FC_Curve curve = line(0, 0, 30, 10); // s = n / 3
    // Frame 6 (s = 2) has samples on both sides of source 2. Interval 1
    // fails (source 1 is missing) after its samples are planned, so it
    // writes no partial sum; a file of the name its partial would have
    // had is left from elsewhere.
    writeFile(path("out.0006.cdi_tmp2"), "foreign");
    // Made while the run lasts: no leftover of an earlier one.
    std::filesystem::last_write_time(path("out.0006.cdi_tmp2"),
                                     std::filesystem::file_time_type::clock::now() +
                                         std::chrono::hours(1));
    InterpPtr op = makeInterp(1, 3, curve, 3, 9, true, 0.125f, 0.5f);
    std::string printed;
    EXPECT_EQ(runAll(*op, 1, 3, &printed), (std::vector<bool>{false, false}));
    EXPECT_NE(printed.find("Can't open input file " + path("out.0006.cdi_tmp2") + ".\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(readFile(path("out.0006.cdi_tmp2")), "foreign");
}
