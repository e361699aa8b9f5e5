// The analysis driver, the input frames and the pairs an analysis goes
// through, with frames read through the tiff plug-in and the raw test
// format's film-log variant.

#include "FMTestSupport.h"

#include "FM_Driver.h"
#include "FM_Frames.h"
#include "FM_VectorFile.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Img.h"
#include "IM_LinToLogFilter.h"
#include "IM_Monochrome.h"
#include "IM_Read.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <set>

using namespace fmtest;

namespace
{
// The film-log code of a linear value with the engine's default
// conversion: reference black 95, white 685, film gamma 0.6, display
// gamma 1.7 over the default of 1.
double
logCode(double x)
{
    const double s = 0.002 / 0.6;
    const double t = std::pow(10.0, s * (95.0 - 685.0));
    const double tp = std::pow(t, 1.0 / 1.7);
    const double gain = 1.0 / (1.0 - tp);
    const double p = std::pow((x + gain - 1.0) / gain, 1.7);
    return std::min(1023.0, std::max(0.0, 685.0 + std::log10(p) / s));
}

int
pattern(int x, int r, int c)
{
    return (37 * x + 91 * r + 61 * c + 11 * x * r) % 256;
}

// Channel records of a frame of that size, as initptr makes them.
struct Records
{
    std::vector<std::unique_ptr<FM_DerData>> owned;
    std::vector<FM_DerData *> list;
    Records(int channels, int width, int height)
    {
        for (int k = 0; k < channels; ++k)
        {
            owned.emplace_back(new FM_DerData);
            owned.back()->fg.allocate(size_t(width) * size_t(height));
            list.push_back(owned.back().get());
        }
        owned[0]->fkStore.allocate(size_t(width) * size_t(height));
        for (auto &r : owned)
            r->fk = owned[0]->fkStore.data();
    }
};

class FMAnalysis : public Fixture
{
protected:
    // Reads frame file `name` into nch planes (the grey first of three with
    // greyFirst); the printed text goes to printed.
    bool readFrame(const std::string &name, Records &records, int width, int height, int nch,
                   std::string &printed, bool greyFirst = false)
    {
        AnalysisPtr a = makeAnalysis(name, 1, 2);
        a->engine().greyFirst = greyFirst ? 1 : 0;
        FM_ImgData frame;
        frame.sourcePath = path(name).c_str();
        testing::internal::CaptureStdout();
        bool ok = readAnalysisSource(*a, records.list.data(), frame, "", 0, 0, width, height, nch);
        printed = testing::internal::GetCapturedStdout();
        return ok;
    }
    // Runs the set-up, answering the printed text.
    bool setUp(FM_Analysis &a, std::string &printed)
    {
        testing::internal::CaptureStdout();
        bool ok = a.setUp();
        printed = testing::internal::GetCapturedStdout();
        return ok;
    }
    bool execute(FM_Analysis &a, std::string &printed)
    {
        testing::internal::CaptureStdout();
        bool ok = a.execute(nullptr, {});
        printed = testing::internal::GetCapturedStdout();
        return ok;
    }
    void writeLogFrames(int first, int last, int width, int height, int channels = 1)
    {
        for (int f = first; f <= last; ++f)
        {
            char name[32];
            snprintf(name, sizeof name, "src.%04d.rlog", f);
            writeRawLog(path(name), width, height, channels,
                        [f](int x, int r, int c) { return 300 + (x * 7 + r * 5 + c * 3 + f) % 400; });
        }
    }
};

TEST_F(FMAnalysis, DriverRefusesUnusableSequences)
{
    writeLogFrames(1, 3, 64, 48);
    struct Case
    {
        const char *name;
        int first, last;
        const char *source;
        const char *vectors;
        const char *error;
    };
    const Case cases[] = {
        {"no length", -1, 3, "src.$F4.rlog", "vec.$F4", "You must specify the sequence length to process"},
        {"no end", 1, -1, "src.$F4.rlog", "vec.$F4", "You must specify the sequence length to process"},
        {"one frame", 10, 10, "src.$F4.rlog", "vec.$F4", "The input image sequence is too short."},
        {"no marker", 1, 3, "src.$F4.rlog", "vec.cimf",
         "The vector file path needs a sequence marker (i.e. $F or $F4), otherwise will overwrite "
         "each other"},
        {"missing", 4, 6, "src.$F4.rlog", "vec.$F4", "Cannot open file '"},
        {"more frames than records", -1000000, 2147483000, "src.$F4.rlog", "vec.$F4",
         "Out of memory"},
    };
    for (const Case &c : cases)
    {
        AnalysisPtr a = makeAnalysis(c.source, c.first, c.last, c.vectors);
        std::string printed;
        EXPECT_FALSE(setUp(*a, printed)) << c.name;
        EXPECT_NE(errors().find(c.error), std::string::npos) << c.name;
        EXPECT_FALSE(a->isInitialised()) << c.name;
    }
    AnalysisPtr a(new FM_Analysis);
    a->setFrameRange(1, 3, "", theFM, "", "");
    a->setVectorPath(path("vec.$F4").c_str(), theFM);
    std::string printed;
    EXPECT_FALSE(setUp(*a, printed));
    EXPECT_NE(errors().find("You must specify the sequence to process"), std::string::npos);
}

TEST_F(FMAnalysis, DriverComparesEveryFrameWithTheFirst)
{
    writeLogFrames(1, 3, 64, 48);
    const std::string first = path("src.0001.rlog");
    const std::string second = path("src.0002.rlog");
    struct Case
    {
        int width, height, channels;
        std::string printed;
    };
    const Case cases[] = {
        {60, 48, 1, "The images " + first + ", " + second + " have different widths: 64, 60.\n"},
        {64, 40, 1, "The images " + first + ", " + second + " have different heights: 48, 40.\n"},
        {64, 48, 3, "The images " + first + ", " + second + " have different number of bands 1 3.\n"},
    };
    for (const Case &c : cases)
    {
        writeRawLog(second, c.width, c.height, c.channels, [](int, int, int) { return 500; });
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3);
        std::string printed;
        EXPECT_FALSE(setUp(*a, printed));
        EXPECT_EQ(printed, c.printed);
    }
    std::filesystem::remove(second);
    AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3);
    std::string printed;
    EXPECT_FALSE(setUp(*a, printed));
    EXPECT_NE(printed.find("Cannot open file " + second + "\n"), std::string::npos) << printed;
    // Told that the sequence is checked, the driver opens the first frame
    // alone, and takes its size for every frame.
    AnalysisPtr unchecked = makeAnalysis("src.$F4.rlog", 1, 3);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(analysisDriver(*unchecked, false)) << errors();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The next execute sets up again, over the records of the failed one.
    writeLogFrames(2, 2, 64, 48);
    EXPECT_TRUE(setUp(*a, printed)) << errors() << printed;
    EXPECT_EQ(a->state().imgd.size(), 3u);
    ASSERT_EQ(unchecked->state().imgd.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(unchecked->state().imgd[i].width, 64);
        EXPECT_EQ(unchecked->state().imgd[i].height, 48);
        EXPECT_STREQ(unchecked->state().imgd[i].sourcePath.buffer(),
                     a->state().imgd[i].sourcePath.buffer());
    }
    EXPECT_EQ(unchecked->engine().nh, a->engine().nh);
    EXPECT_EQ(unchecked->engine().nv, a->engine().nv);
    EXPECT_EQ(unchecked->engine().tau[0], a->engine().tau[0]);
    errors();
}

TEST_F(FMAnalysis, DriverTurnsSettingsIntoEngineNumbers)
{
    writeLogFrames(1, 2, 1920, 1080);
    struct Case
    {
        int breaking;
        float smoothness;
        float brk;
        float vectorBreak; // brk0: none on the two softest settings
        int levmin;
        float smw;
    };
    const Case cases[] = {
        {0, 0.0f, 1.08f, 0.0f, 1, 2.0f},
        {1, -4.0f, 1.8f, 0.0f, 0, 1.0625f},
        {3, 4.0f, 5.0f, 7.5f, -2, 17.0f},
        {7, 2.0f, 3.0f, 4.5f, -1, 5.0f}, // an unknown mode breaks as mode 2
    };
    for (const Case &c : cases)
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
        a->setBreaking(c.breaking);
        a->setSmoothness(c.smoothness);
        std::string printed;
        ASSERT_TRUE(setUp(*a, printed)) << errors() << printed;
        const FM_Engine &e = a->engine();
        for (const FM_ArsData &r : a->state().arsd)
        {
            EXPECT_NEAR(r.brk1, c.brk, 1e-5) << c.breaking;
            EXPECT_EQ(r.brk2, r.brk1);
            EXPECT_NEAR(r.brk0, c.vectorBreak, 1e-5) << c.breaking;
            EXPECT_EQ(r.lgain, 1.0f);
            EXPECT_FLOAT_EQ(r.smw, c.smw);
        }
        EXPECT_EQ(e.levmin, c.levmin);
        EXPECT_EQ(e.nh, 241);
        EXPECT_EQ(e.nv, 137);
        EXPECT_EQ(e.tau[0], 1919.0f / 480.0f);
        EXPECT_EQ(e.tav[0], 1079.0f / 272.0f);
        EXPECT_EQ(e.dgn, 4);
        EXPECT_EQ(e.nch, 1);
        EXPECT_EQ(e.frames, 2);
        EXPECT_EQ(e.rgh1, 0.01f);
        EXPECT_EQ(e.edlev, 2);
        EXPECT_EQ(a->state().arsd.size(), 2u);
        EXPECT_EQ(a->state().imgd[0].vectorPath.buffer(), path("vec.0001.cimf"));
        EXPECT_TRUE(a->state().imgd[1].vectorPath.isEmpty());
        EXPECT_EQ(printed, "");
    }
}

TEST_F(FMAnalysis, EightBitFrameBecomesOneLogPlane)
{
    const int w = 7, h = 5;
    writeTiff8(path("rgb.tif"), w, h, 3, pattern);
    Records records(1, w, h);
    std::string printed;
    ASSERT_TRUE(readFrame("rgb.tif", records, w, h, 1, printed)) << errors();
    EXPECT_EQ(printed, "");
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
        {
            // The log image holds whole codes (half a code), and the
            // monochrome operation rounds each weighted channel on its own
            // (half a code each): up to two codes in all.
            double y = 0;
            const double weights[3] = {0.299, 0.587, 0.114};
            for (int c = 0; c < 3; ++c)
                y += weights[c] * logCode(pattern(x, r, c) / 255.0);
            const int got = records.owned[0]->fg[size_t(r * w + x)];
            EXPECT_NEAR(got, y, 2.0) << x << "," << r;
            EXPECT_EQ(records.owned[0]->fk[size_t(r * w + x)], 1);
        }
}

TEST_F(FMAnalysis, ChannelsOfFrames)
{
    const int w = 6, h = 3;
    writeTiff8(path("rgba.tif"), w, h, 4, pattern);
    writeTiff8(path("two.tif"), w, h, 2, pattern);
    writeTiff8(path("one.tif"), w, h, 1, pattern);
    // Film-log samples are taken as they are, up to the top code.
    writeRawLog(path("log.rlog"), w, h, 3, [](int x, int r, int c) { return c == 1 && x == 0 ? 2000 : 100 * c + x + r; });

    {
        Records records(3, w, h);
        std::string printed;
        ASSERT_TRUE(readFrame("rgba.tif", records, w, h, 3, printed)) << errors();
        EXPECT_EQ(printed, "WARNING: ignoring other channels beyond R,G,B\n");
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < h; ++r)
                for (int x = 0; x < w; ++x)
                    EXPECT_NEAR(records.owned[size_t(c)]->fg[size_t(r * w + x)],
                                logCode(pattern(x, r, c) / 255.0), 1.0);
    }
    {
        Records records(3, w, h);
        std::string printed;
        ASSERT_TRUE(readFrame("log.rlog", records, w, h, 3, printed)) << errors();
        EXPECT_EQ(records.owned[0]->fg[size_t(1 * w + 2)], 3);
        EXPECT_EQ(records.owned[2]->fg[size_t(2 * w + 5)], 207);
        EXPECT_EQ(records.owned[1]->fg[0], FM_MAX_SAMPLE);
    }
    struct Case
    {
        const char *file;
        int nch;
        const char *error;
    };
    const Case refused[] = {
        {"two.tif", 1, "ERROR: input image only 2 channels\n"},
        {"one.tif", 3, "ERROR: too many channels specified for analysis\n"},
    };
    for (const Case &c : refused)
    {
        Records records(3, w, h);
        std::string printed;
        EXPECT_FALSE(readFrame(c.file, records, w, h, c.nch, printed)) << c.file;
        EXPECT_NE(errors().find(c.error), std::string::npos) << c.file;
    }
    Records records(1, w, h);
    std::string printed;
    EXPECT_FALSE(readFrame("none.tif", records, w, h, 1, printed));
    EXPECT_EQ(printed, "Unable to open file '" + path("none.tif") + "'\n");
    errors();
}

namespace
{
// The samples of a frame as the whole-image conversions make them: the
// frame read whole, remapped to 16 bits, turned into log and made grey,
// one image after the other.
std::vector<uint16_t>
convertedWhole(const std::string &file, int nch, int &width, int &height)
{
    IM_ImgDesc desc;
    IM_Read *read = openAnalysisImage(file.c_str(), "", desc);
    EXPECT_NE(read, nullptr);
    if (!read)
        return {};
    std::unique_ptr<IM_Img> image(IM_Img::create(desc, "whole"));
    EXPECT_TRUE(read->execute(image.get(), {}));
    read->finish(true);
    IM_Op::decRef(read);
    if (desc.getBitDepth() != IM_BitDepth::UINT16)
    {
        auto *lut = new IM_ApplyLUT;
        lut->setBitDepth(IM_BitDepth::UINT16);
        lut->addFilter(new IM_BitDepthRemapFilter);
        EXPECT_EQ(FMconvertImage(lut, image, {nullptr}), 1);
    }
    if (static_cast<const IM_ImgDesc &>(*image).getDataKind() != IM_ImgDesc::LOG)
    {
        auto *lut = new IM_ApplyLUT;
        lut->setBitDepth(IM_BitDepth::UINT16);
        lut->addFilter(new IM_LinToLogFilter);
        EXPECT_EQ(FMconvertImage(lut, image, {nullptr}), 1);
    }
    if (static_cast<const IM_ImgDesc &>(*image).getChannels() > 2 && nch == 1)
    {
        auto *mono = new IM_Monochrome;
        mono->setAmount(1.0f);
        mono->setLuminanceType(1);
        EXPECT_EQ(FMconvertImage(mono, image, {nullptr}), 1);
    }
    const IM_Region &w = static_cast<const IM_ImgDesc &>(*image).getWindow();
    const int channels = static_cast<const IM_ImgDesc &>(*image).getChannels();
    width = w.getWidth();
    height = w.getHeight();
    std::vector<uint16_t> out;
    for (int k = 0; k < nch; ++k)
        for (int r = 0; r < height; ++r)
        {
            const uint16_t *line =
                static_cast<const uint16_t *>(image->getLineAddr(w.getY() + height - 1 - r));
            for (int x = 0; x < width; ++x)
                out.push_back(std::min<uint16_t>(line[size_t(x) * size_t(channels) + size_t(k)],
                                                 FM_MAX_SAMPLE));
        }
    return out;
}

// A frame of the raw test format of 16-bit samples of that data kind.
void
writeRaw16(const std::string &file, int width, int height, int channels, int kind,
           int (*sample)(int, int, int))
{
    std::string bytes = "VRAW " + std::to_string(width) + " " + std::to_string(height) + " " +
                        std::to_string(channels) + " 16 " + std::to_string(kind) + " 1 1 0\n";
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                const uint16_t v = uint16_t(sample(x, r, c));
                bytes.append(reinterpret_cast<const char *>(&v), 2);
            }
    writeFile(file, bytes);
}

// A frame of the raw test format of linear float samples, which no table
// reads.
void
writeRawFloat(const std::string &file, int width, int height, int channels,
              int (*sample)(int, int, int))
{
    std::string bytes = "VRAW " + std::to_string(width) + " " + std::to_string(height) + " " +
                        std::to_string(channels) + " 32 0 1 1 0\n";
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                const float v = float(sample(x, r, c)) / 255.0f;
                bytes.append(reinterpret_cast<const char *>(&v), 4);
            }
    writeFile(file, bytes);
}

// Every code of each channel, in other codes' company in the other
// channels, and rows that differ (a frame read bottom up or a row out of
// place shows).
int
everyCode8(int x, int r, int c)
{
    return (x + 85 * c + 7 * r) % 256;
}
int
spreadCode16(int x, int r, int c)
{
    return (x * 257 + 9973 * c + 31 * r) % 65536;
}
} // namespace

TEST_F(FMAnalysis, FramesReadAsTheWholeImageConversionsMakeThem)
{
    const int w = 256, h = 3;
    writeTiff8(path("rgb.tif"), w, h, 3, everyCode8);
    writeTiff8(path("grey.tif"), w, h, 1, everyCode8);
    writeRaw16(path("lin16.rlog"), w, h, 3, 0, spreadCode16);
    writeRaw16(path("log16.rlog"), w, h, 3, 1, spreadCode16);
    writeRaw16(path("grey16.rlog"), w, h, 1, 0, spreadCode16);
    writeRawFloat(path("float.rlog"), w, h, 3, everyCode8);
    struct Case
    {
        const char *file;
        int nch;
        bool greyFirst; // the grey, then the green and blue samples
    };
    const Case cases[] = {{"rgb.tif", 1, false},     {"rgb.tif", 3, false},
                          {"rgb.tif", 3, true},      {"grey.tif", 1, false},
                          {"lin16.rlog", 1, false},  {"lin16.rlog", 3, false},
                          {"lin16.rlog", 3, true},   {"log16.rlog", 3, true},
                          {"log16.rlog", 1, false},  {"grey16.rlog", 1, false},
                          {"float.rlog", 1, false},  {"float.rlog", 3, true}};
    // Twice each: the second read of a kind of frame uses what the first
    // one made.
    for (int round = 0; round < 2; ++round)
        for (const Case &c : cases)
        {
            int ww = 0, hh = 0;
            std::vector<uint16_t> want =
                convertedWhole(path(c.file), c.greyFirst ? 1 : c.nch, ww, hh);
            if (c.greyFirst)
            {
                const std::vector<uint16_t> rgb = convertedWhole(path(c.file), 3, ww, hh);
                want.insert(want.end(), rgb.begin() + ptrdiff_t(rgb.size() / 3), rgb.end());
            }
            ASSERT_EQ(ww, w);
            ASSERT_EQ(hh, h);
            // A record wider than the frame keeps its last column.
            const int rw = w + 1;
            Records records(c.nch, rw, h);
            for (auto &rec : records.owned)
                for (int r = 0; r < h; ++r)
                    rec->fg[size_t(r * rw + w)] = 4321;
            std::string printed;
            ASSERT_TRUE(readFrame(c.file, records, rw, h, c.nch, printed, c.greyFirst))
                << c.file << errors();
            EXPECT_EQ(printed, "") << c.file;
            size_t i = 0, wrong = 0;
            for (int k = 0; k < c.nch; ++k)
                for (int r = 0; r < h; ++r)
                {
                    for (int x = 0; x < w; ++x, ++i)
                        wrong += records.owned[size_t(k)]->fg[size_t(r * rw + x)] != want[i];
                    EXPECT_EQ(records.owned[size_t(k)]->fg[size_t(r * rw + w)], 4321);
                    EXPECT_EQ(records.owned[0]->fk[size_t(r * rw + w - 1)], 1);
                }
            EXPECT_EQ(wrong, 0u) << c.file << " nch " << c.nch << " grey first " << c.greyFirst
                                 << " round " << round;
        }
}

TEST_F(FMAnalysis, MaskFrames)
{
    writeTiff8(path("mask1.tif"), 4, 4, 1, pattern);
    writeTiff8(path("mask3.tif"), 4, 4, 3, pattern);
    AnalysisPtr a(new FM_Analysis);
    a->setFrameRange(1, 2, "src", theFM, "mask", theFM);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(readAnalysisMask(*a, path("mask1.tif").c_str()));
    EXPECT_FALSE(readAnalysisMask(*a, path("mask3.tif").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Mask file '" + path("mask3.tif") + "' needs to have only 1 channel\n");
    int width = 0, height = 0, bands = 0;
    EXPECT_TRUE(probeImage(*a, path("mask3.tif").c_str(), width, height, bands));
    EXPECT_EQ(bands, 3);
    errors();
}

TEST_F(FMAnalysis, PairsOfASequence)
{
    writeLogFrames(1, 2, 128, 96);
    AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
    std::string printed;
    ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(a->getFramesRead(), 2);
    EXPECT_EQ(a->getNextPair(), 2);
    // The vector file names the pair's frames.
    const std::string bytes = readFile(path("vec.0001.cimf"));
    EXPECT_NE(bytes.find(path("src.0001.rlog") + '\0'), std::string::npos);
    EXPECT_NE(bytes.find(path("src.0002.rlog") + '\0'), std::string::npos);
    // The later frame carried over as the earlier frame of a next pair.
    EXPECT_EQ(a->state().derm[0]->state, 's');
    EXPECT_EQ(a->state().derp[0]->state, 'n');
    EXPECT_EQ(a->state().derm[0]->fg[0], 302); // frame 2, pixel (0, 0)

    EXPECT_FALSE(execute(*a, printed));
    EXPECT_NE(errors().find("Frame beyond end of range"), std::string::npos);
    EXPECT_EQ(a->getNextPair(), 2);
}

// Every array an analysis keeps from pair to pair, filled with bytes no
// stage leaves behind (0xff: NaN floats, label 127 marked active), as if
// the previous pair had left garbage in them. Spared: the later frame's
// samples, labels and derivatives, which the next pair takes as its
// earlier frame's.
void
spoilKeptArrays(FM_State &st)
{
    auto spoil = [](void *p, size_t bytes) {
        if (p)
            memset(p, 0xff, bytes);
    };
    for (FM_Block<float> *b :
         {&st.nodes, &st.vectors, &st.sharedArrays, &st.optArrays, &st.threadArrays, &st.iterArrays})
        spoil(b->array(0), b->bytes());
    spoil(st.flags.array(0), st.flags.bytes());
    spoil(st.derivWork.array(0), st.derivWork.bytes());
    spoil(st.derivScratch.data(), st.derivScratch.bytes());
    spoil(st.smoothPartial.data(), st.smoothPartial.bytes());
    for (auto *recs : {&st.derm, &st.derw, &st.derp})
        for (std::unique_ptr<FM_DerData> &r : *recs)
        {
            spoil(r->tg.data(), r->tg.bytes());
            spoil(r->bcn.data(), r->bcn.bytes());
            spoil(r->cg.array(0), r->cg.bytes());
            if (recs != &st.derm)
            {
                spoil(r->gg.point(0), r->gg.bytes());
                spoil(r->lmap.data(), r->lmap.bytes());
                spoil(r->fg.data(), r->fg.bytes());
                spoil(r->fkStore.data(), r->fkStore.bytes());
            }
        }
    for (FM_ArsData &a : st.arsd)
        for (FM_Array<float> *v : {&a.solver.rows, &a.solver.state, &a.solver.halo})
            spoil(v->data(), v->bytes());
}

// The arrays are kept from pair to pair and not cleared: a pair's vectors
// do not depend on what the pair before left in them.
TEST_F(FMAnalysis, PairsDoNotReadWhatTheLastPairLeft)
{
    writeLogFrames(1, 3, 128, 96);
    std::string vectors[2];
    for (int spoilt = 0; spoilt < 2; ++spoilt)
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3, spoilt ? "spoilt.$F4.cimf" : "vec.$F4.cimf");
        std::string printed;
        ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
        const float *kept = a->state().arsd[0].avh;
        ASSERT_EQ(a->state().derm[0]->state, 's');
        if (spoilt)
            spoilKeptArrays(a->state());
        ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
        EXPECT_EQ(a->state().arsd[0].avh, kept);
        vectors[spoilt] = readFile(path(spoilt ? "spoilt.0002.cimf" : "vec.0002.cimf"));
    }
    ASSERT_FALSE(vectors[0].empty());
    EXPECT_TRUE(vectors[0] == vectors[1]);
}

// A frame too small for even one pyramid level is named with its size,
// not taken for a memory failure; the smallest frames that fit analyse.
TEST_F(FMAnalysis, FramesTooSmallForAnalysis)
{
    struct Case
    {
        int width, height;
        bool analysed;
    };
    const Case cases[] = {{1, 1, false}, {3, 7, false}, {64, 48, true}};
    for (const Case &c : cases)
    {
        writeLogFrames(1, 2, c.width, c.height);
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
        std::string printed;
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(execute(*a, printed), c.analysed) << size << printed;
        const std::string text = errors();
        if (c.analysed)
            continue;
        EXPECT_NE(text.find("The frame " + path("src.0001.rlog") + " (" + size +
                            ") is too small for motion analysis"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("Init of memory failed"), std::string::npos) << text;
    }
}

TEST_F(FMAnalysis, MaskSequence)
{
    writeLogFrames(1, 2, 128, 96);
    writeRawLog(path("mask.0001.rlog"), 128, 96, 1, [](int, int, int) { return 1; });
    writeRawLog(path("mask.0002.rlog"), 128, 96, 3, [](int, int, int) { return 1; });
    writeRawLog(path("small.0001.rlog"), 64, 96, 1, [](int, int, int) { return 1; });
    AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
    a->setFrameRange(1, 2, path("src.$F4.rlog").c_str(), theFM, path("mask.$F4.rlog").c_str(), theFM);
    std::string printed;
    ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
    EXPECT_EQ(printed, "Mask file '" + path("mask.0002.rlog") + "' needs to have only 1 channel\n");
    EXPECT_EQ(a->engine().maskFlag, 1);
    EXPECT_EQ(a->engine().nfl, 1);
    // The mask array stays empty.
    EXPECT_EQ(a->state().derm[0]->mask, nullptr);

    AnalysisPtr b = makeAnalysis("src.$F4.rlog", 1, 2);
    b->setFrameRange(1, 2, path("src.$F4.rlog").c_str(), theFM, path("small.$F4.rlog").c_str(), theFM);
    EXPECT_FALSE(execute(*b, printed));
    EXPECT_NE(errors().find("The input and mask image sequences have different sizes."),
              std::string::npos);
}

TEST_F(FMAnalysis, AbortEndsThePair)
{
    writeLogFrames(1, 2, 128, 96);
    AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
    IM_Op::setAbort();
    std::string printed;
    EXPECT_FALSE(execute(*a, printed));
    IM_Op::clearAbort();
    EXPECT_EQ(a->getNextPair(), 1);
    EXPECT_FALSE(std::filesystem::exists(path("vec.0001.cimf")));
    EXPECT_TRUE(execute(*a, printed)) << errors();
    EXPECT_TRUE(std::filesystem::exists(path("vec.0001.cimf")));
}

TEST_F(FMAnalysis, ExistingVectorFilesAreReadBack)
{
    writeLogFrames(1, 3, 128, 96);
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3);
        std::string printed;
        ASSERT_TRUE(execute(*a, printed)) << errors();
        ASSERT_TRUE(execute(*a, printed)) << errors();
        EXPECT_EQ(a->getFramesRead(), 3);
    }
    const std::string first = readFile(path("vec.0001.cimf"));
    // With every file present no frame is read and no file written.
    std::filesystem::remove(path("src.0002.rlog"));
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3);
        a->setOverwriteVectors(0);
        writeLogFrames(2, 2, 128, 96);
        // The frame is written again unchanged, dated before its vectors.
        std::filesystem::last_write_time(path("src.0002.rlog"),
                                         std::filesystem::last_write_time(path("vec.0001.cimf")) -
                                             std::chrono::seconds(10));
        std::string printed;
        ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
        ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
        EXPECT_EQ(a->getFramesRead(), 0);
        EXPECT_EQ(readFile(path("vec.0001.cimf")), first);
    }
    // A pair after one whose file was read back reads both its frames.
    std::filesystem::remove(path("vec.0002.cimf"));
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3);
        a->setOverwriteVectors(0);
        std::string printed;
        ASSERT_TRUE(execute(*a, printed)) << errors();
        EXPECT_EQ(a->getFramesRead(), 0);
        ASSERT_TRUE(execute(*a, printed)) << errors();
        EXPECT_EQ(a->getFramesRead(), 2);
        EXPECT_TRUE(std::filesystem::exists(path("vec.0002.cimf")));
        // The missing file was only looked for.
        EXPECT_EQ(errors(), "");
    }
    // A file written for frames of another size does not match.
    writeLogFrames(1, 3, 160, 96);
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 3);
        a->setOverwriteVectors(0);
        a->setSmoothness(3.0f);
        std::string printed;
        EXPECT_FALSE(execute(*a, printed));
        EXPECT_EQ(printed, "rddtfl: nh has a wrong value\n");
        EXPECT_NE(errors().find("read of vector data file " + path("vec.0001.cimf") + " failed"),
                  std::string::npos);
        EXPECT_EQ(a->getNextPair(), 1);
    }
}

// A vector file that is not the pair's is measured again and replaced,
// with a warning naming it: values no analysis writes (damage), vectors of
// another sequence through the same vector path, and a source frame that
// changed after its vectors were written.
TEST_F(FMAnalysis, VectorFilesNotOfThePairAreMeasuredAgain)
{
    writeLogFrames(1, 2, 128, 96);
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 2);
        std::string printed;
        ASSERT_TRUE(execute(*a, printed)) << errors();
    }
    const std::string vectors = path("vec.0001.cimf");
    const std::string good = readFile(vectors);
    // The first vector of the earlier block, and one further on.
    const size_t name = path("src.0001.rlog").size() + 1;
    const size_t rows = 80 + name + 28 * size_t(wordAt(good, 52));
    const size_t dgn = wordAt(good, 12);
    auto reuse = [&](const std::string &source, const std::string &bytes, int framesRead,
                     const std::string &warning) {
        if (!bytes.empty())
            writeFile(vectors, bytes);
        AnalysisPtr a = makeAnalysis(source, 1, 2);
        a->setOverwriteVectors(0);
        std::string printed;
        ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
        EXPECT_EQ(a->getFramesRead(), framesRead);
        // The warning starts a line of its own: a newline comes first only
        // when an earlier print left a line open.
        if (!printed.empty() && printed[0] == '\n')
            printed.erase(0, 1);
        EXPECT_EQ(printed, warning.empty() ? "" : "Warning: the vector file " + vectors + " " +
                                                      warning +
                                                      "; frames 1 and 2 are analysed again\n");
        EXPECT_EQ(errors(), "");
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e30f, 1e5f})
        for (size_t at : {rows, rows + 17 * dgn * 4 + 4})
        {
            SCOPED_TRACE(std::to_string(bad) + " at " + std::to_string(at));
            std::string damaged = good;
            setWord(damaged, at, bitsOf(bad));
            reuse("src.$F4.rlog", damaged, 2, "is damaged");
            // The file is measured again to the same bytes.
            EXPECT_EQ(readFile(vectors), good);
        }
    // A long but possible vector is kept.
    {
        std::string far = good;
        setWord(far, rows, bitsOf(600.0f));
        reuse("src.$F4.rlog", far, 0, "");
    }
    reuse("src.$F4.rlog", good, 0, "");

    // Another sequence of the same size through the same vector path.
    for (int f = 1; f <= 2; ++f)
        writeRawLog(path("other.000" + std::to_string(f) + ".rlog"), 128, 96, 1,
                    [f](int x, int r, int) { return 300 + (x * 3 + r * 11 + 5 * f) % 400; });
    std::filesystem::last_write_time(path("other.0001.rlog"),
                                     std::filesystem::last_write_time(vectors) -
                                         std::chrono::seconds(10));
    std::filesystem::last_write_time(path("other.0002.rlog"),
                                     std::filesystem::last_write_time(vectors) -
                                         std::chrono::seconds(10));
    reuse("other.$F4.rlog", good, 2, "was made from other or older source frames");
    EXPECT_NE(readFile(vectors), good);
    reuse("other.$F4.rlog", "", 0, "");

    // The later frame changed after the vectors were written.
    std::filesystem::last_write_time(path("other.0002.rlog"),
                                     std::filesystem::last_write_time(vectors) +
                                         std::chrono::seconds(10));
    reuse("other.$F4.rlog", "", 2, "was made from other or older source frames");
}

// Frames of three channels or more are analysed in three on either
// quality: as they are on high quality, otherwise as their grey with the
// green and blue samples beside it.
TEST_F(FMAnalysis, HighQualityAnalysesThreeChannels)
{
    for (int channels : {3, 4})
    {
        for (int f = 1; f <= 2; ++f)
            writeTiff8(path("hq." + std::to_string(f) + ".tif"), 128, 96, channels, pattern);
        for (int quality : {0, 1})
        {
            AnalysisPtr a = makeAnalysis("hq.$F.tif", 1, 2);
            a->setHighQuality(quality);
            std::string printed;
            ASSERT_TRUE(execute(*a, printed)) << channels << " " << errors() << printed;
            EXPECT_EQ(a->engine().nch, 3);
            EXPECT_EQ(a->engine().greyFirst, quality ? 0 : 1);
            EXPECT_EQ(a->state().derm.size(), 3u);
            EXPECT_EQ(printed, channels == 4 ? "WARNING: ignoring other channels beyond R,G,B\n"
                                               "WARNING: ignoring other channels beyond R,G,B\n"
                                             : "");
        }
    }
}

// A square moving over a background of its own grey: the green and blue
// samples analysed beside the grey still show its edges, so the vectors
// there follow it, on either quality.
TEST_F(FMAnalysis, ColourEdgesOfLikeGreyAreFollowed)
{
    const int w = 96, h = 72, side = 24, y0 = 24, shift = 4;
    // A green whose grey is the magenta background's, as near as 8 bits go.
    const double l0 = logCode(0.0), l1 = logCode(1.0);
    const double backGrey = (0.299 + 0.114) * l1 + 0.587 * l0;
    int green = 0;
    for (int g = 0; g < 256; ++g)
        if (std::abs((0.299 + 0.114) * l0 + 0.587 * logCode(g / 255.0) - backGrey) <
            std::abs((0.299 + 0.114) * l0 + 0.587 * logCode(green / 255.0) - backGrey))
            green = g;
    for (int f = 1; f <= 2; ++f)
    {
        const int x0 = 32 + (f - 1) * shift;
        writeTiff8(path("sq." + std::to_string(f) + ".tif"), w, h, 3, [&](int x, int r, int c) {
            const bool inside = x >= x0 && x < x0 + side && r >= y0 && r < y0 + side;
            return inside ? (c == 1 ? green : 0) : (c == 1 ? 0 : 255);
        });
    }
    for (int quality : {0, 1})
    {
        AnalysisPtr a = makeAnalysis("sq.$F.tif", 1, 2);
        a->setHighQuality(quality);
        std::string printed;
        ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
        // The nodes over the square in the first frame move with it, in
        // units of rho; the background holds nothing that says otherwise.
        const FM_Engine &e = a->engine();
        const FM_ArsData &r = a->state().arsd[0];
        int over = 0;
        for (int j = 0; j < e.nv; ++j)
            for (int i = 0; i < e.nh; ++i)
            {
                const double x = i * double(e.tau[0]) * e.rho, y = j * double(e.tav[0]) * e.rho;
                if (x < 32 || x >= 32 + side || y < y0 || y >= y0 + side)
                    continue;
                ++over;
                const size_t k = size_t(1 + i + j * e.nh);
                EXPECT_NEAR(r.avh[k], float(shift) / float(e.rho), 0.1)
                    << quality << " " << i << "," << j;
                EXPECT_NEAR(r.avv[k], 0.0f, 0.1) << quality << " " << i << "," << j;
            }
        EXPECT_GE(over, 9) << quality;
    }
}

} // namespace

class FMAnalysisLanes : public FMAnalysis
{
protected:
    int workers() const override { return 4; }
    // Expects the vector files <name>.0001.cimf, ... of pairs 1 to pairs to
    // hold the bytes of those of the other name.
    void expectSameVectors(const char *name, const char *other, int pairs)
    {
        for (int n = 1; n <= pairs; ++n)
        {
            char mine[64], theirs[64];
            snprintf(mine, sizeof mine, "%s.%04d.cimf", name, n);
            snprintf(theirs, sizeof theirs, "%s.%04d.cimf", other, n);
            const std::string bytes = readFile(path(theirs));
            ASSERT_FALSE(bytes.empty()) << n;
            EXPECT_TRUE(readFile(path(mine)) == bytes) << "pair " << n;
        }
    }
};

// Lanes analyse consecutive pairs at once, each on one worker: one execute
// takes every pair, every vector file is the one a single analysis writes
// for the sequence, the pairs are told in order, and vector files already
// there are read back by the lanes too.
TEST_F(FMAnalysisLanes, WriteTheVectorsOfASingleAnalysisInOrder)
{
    writeLogFrames(1, 6, 96, 64, 3);
    AnalysisPtr single = makeAnalysis("src.$F4.rlog", 1, 6, "one.$F4.cimf");
    std::string printed;
    for (int n = 1; n <= 5; ++n)
        ASSERT_TRUE(execute(*single, printed)) << errors() << printed;

    AnalysisPtr lanes = makeAnalysis("src.$F4.rlog", 1, 6, "lane.$F4.cimf");
    lanes->setLaneCount(3);
    std::vector<int> told;
    ASSERT_TRUE(execute(*lanes, printed)) << errors() << printed;
    EXPECT_TRUE(lanes->runsLanes());
    for (const auto &pair : lanes->getLastPairs())
    {
        told.push_back(pair.first);
        EXPECT_GE(pair.second, 0.0f);
    }
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5}));
    // Each lane reads both frames of its pairs.
    EXPECT_EQ(lanes->getFramesRead(), 10);
    EXPECT_FALSE(execute(*lanes, printed));
    EXPECT_NE(errors().find("Frame beyond end of range"), std::string::npos);
    expectSameVectors("lane", "one", 5);

    // Without overwriting, the lanes read the files back and read no frame.
    AnalysisPtr again = makeAnalysis("src.$F4.rlog", 1, 6, "lane.$F4.cimf");
    again->setLaneCount(3);
    again->setOverwriteVectors(0);
    ASSERT_TRUE(execute(*again, printed)) << errors() << printed;
    EXPECT_EQ(again->getLastPairs().size(), 5u);
    EXPECT_EQ(again->getFramesRead(), 0);

    // Fewer pairs than lanes: a lane each, all in one execute, with the
    // vectors of one analysis; a single pair goes over the shares.
    for (int pairs : {2, 1})
    {
        const std::string name = "few" + std::to_string(pairs);
        AnalysisPtr few = makeAnalysis("src.$F4.rlog", 1, 1 + pairs, name + ".$F4.cimf");
        few->setLaneCount(4);
        ASSERT_TRUE(execute(*few, printed)) << errors() << printed;
        EXPECT_EQ(few->runsLanes(), pairs > 1);
        EXPECT_EQ(few->getLastPairs().size(), size_t(pairs));
        expectSameVectors(name.c_str(), "one", pairs);
    }

    // What stops the set-up is told once, as by one analysis, not by every
    // lane.
    std::filesystem::remove(path("src.0004.rlog"));
    std::string told1, told3;
    for (int count : {1, 3})
    {
        AnalysisPtr broken = makeAnalysis("src.$F4.rlog", 1, 6, "broken.$F4.cimf");
        broken->setLaneCount(count);
        EXPECT_FALSE(execute(*broken, printed));
        (count == 1 ? told1 : told3) = printed + errors();
    }
    EXPECT_NE(told1.find(path("src.0004.rlog")), std::string::npos) << told1;
    EXPECT_EQ(told3, told1);
}

// Frames too small for one pyramid level are told once by lanes too, as by
// one analysis, naming the first frame, rather than once by every lane.
TEST_F(FMAnalysisLanes, FramesTooSmallAreToldOnce)
{
    writeLogFrames(1, 5, 3, 7);
    std::string told[2];
    for (int count : {1, 4})
    {
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 5, "small.$F4.cimf");
        a->setLaneCount(count);
        std::string printed;
        EXPECT_FALSE(execute(*a, printed)) << count;
        told[count == 4] = printed + errors();
    }
    const std::string text = "The frame " + path("src.0001.rlog") + " (3x7) is too small";
    const size_t at = told[1].find(text);
    EXPECT_NE(at, std::string::npos) << told[1];
    EXPECT_EQ(told[1].find("is too small", at + text.size()), std::string::npos) << told[1];
    EXPECT_EQ(told[1], told[0]);
}

// A pair whose search starts again with less gain leaves other parameters
// for the pair after it than the lanes guessed: that pair is analysed again
// from them (two frames read once more), and every vector file is still
// the one of a single analysis. Noise, twice as bright (bytes
// wrapping), black, noise, twice as bright: the pair from black to noise
// needs such new starts on a soft breaking setting (the harder ones let the
// field break where its vectors jump, which keeps that search from failing).
TEST_F(FMAnalysisLanes, PairsAfterANewStartAreAnalysedAgain)
{
    const int w = 96, h = 72;
    std::mt19937 generator(7);
    std::vector<uint8_t> noise(size_t(w) * h * 3);
    for (uint8_t &v : noise)
        v = uint8_t(generator() >> 24);
    const int gains[] = {1, 2, 0, 1, 2};
    for (int f = 1; f <= 5; ++f)
    {
        char name[32];
        snprintf(name, sizeof name, "n.%04d.tif", f);
        writeTiff8(path(name), w, h, 1, [&](int x, int r, int c) {
            return (noise[(size_t(r) * w + size_t(x)) * 3 + size_t(c)] * gains[f - 1]) & 255;
        });
    }
    std::string printed;
    AnalysisPtr single = makeAnalysis("n.$F4.tif", 1, 5, "one.$F4.cimf");
    single->setBreaking(1);
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(execute(*single, printed)) << errors() << printed;
    AnalysisPtr lanes = makeAnalysis("n.$F4.tif", 1, 5, "lane.$F4.cimf");
    lanes->setBreaking(1);
    lanes->setLaneCount(4);
    ASSERT_TRUE(execute(*lanes, printed)) << errors() << printed;
    EXPECT_EQ(lanes->getLastPairs().size(), 4u);
    EXPECT_GE(lanes->getFramesRead(), 10);
    expectSameVectors("lane", "one", 4);
}

class FMAnalysisManyLanes : public FMAnalysisLanes
{
protected:
    int workers() const override { return 8; }
};

// Eight pairs of grey frames that take different times (noise, twice as
// bright, black,
// noise, ...: some start the search again on a soft breaking setting, two
// black frames are quick) on 2,
// 3 and 7 lanes, each taking the next pair as it is done with one: every
// vector file holds the bytes of one analysis taking the pairs in order;
// every pair is kept once, in order, and only once its lane's hook has
// returned (a pair analysed again rewrites its file). The first pairs of
// seven lanes all start from the first pair's parameters, so some are
// analysed again.
TEST_F(FMAnalysisManyLanes, VectorsDoNotDependOnTheLanes)
{
    const int w = 96, h = 72, frames = 9;
    std::mt19937 generator(7);
    std::vector<uint8_t> noise(size_t(w) * h * 3);
    for (uint8_t &v : noise)
        v = uint8_t(generator() >> 24);
    const int gains[frames] = {1, 2, 0, 1, 2, 0, 0, 1, 2};
    for (int f = 1; f <= frames; ++f)
    {
        char name[32];
        snprintf(name, sizeof name, "n.%04d.tif", f);
        writeTiff8(path(name), w, h, 1, [&](int x, int r, int c) {
            return (noise[(size_t(r) * w + size_t(x)) * 3 + size_t(c)] * gains[f - 1]) & 255;
        });
    }
    std::string printed;
    AnalysisPtr single = makeAnalysis("n.$F4.tif", 1, frames, "one.$F4.cimf");
    single->setBreaking(1);
    for (int n = 1; n < frames; ++n)
        ASSERT_TRUE(execute(*single, printed)) << errors() << printed;

    std::vector<int> all;
    for (int n = 1; n < frames; ++n)
        all.push_back(n);
    for (int count : {2, 3, 7})
    {
        SCOPED_TRACE(count);
        const std::string name = "l" + std::to_string(count);
        AnalysisPtr lanes = makeAnalysis("n.$F4.tif", 1, frames, name + ".$F4.cimf");
        lanes->setBreaking(1);
        lanes->setLaneCount(count);
        std::mutex lock;
        std::set<int> hooked;
        std::vector<int> kept, keptBeforeHook;
        lanes->setLanePairHook([&](int pair, int) {
            std::lock_guard<std::mutex> guard(lock);
            hooked.insert(pair);
        });
        lanes->setPairKeptHook([&](int pair, float) {
            std::lock_guard<std::mutex> guard(lock);
            kept.push_back(pair);
            if (!hooked.count(pair))
                keptBeforeHook.push_back(pair);
        });
        ASSERT_TRUE(execute(*lanes, printed)) << errors() << printed;
        EXPECT_EQ(lanes->getLaneCount(), count);
        EXPECT_EQ(kept, all);
        EXPECT_EQ(keptBeforeHook, std::vector<int>{});
        std::vector<int> told;
        for (const auto &pair : lanes->getLastPairs())
            told.push_back(pair.first);
        EXPECT_EQ(told, all);
        if (count == 7)
        {
            EXPECT_FALSE(lanes->getPairsAnalysedAgain().empty());
        }
        expectSameVectors(name.c_str(), "one", frames - 1);
    }
}

// Lanes take at most half the memory available (about 64 bytes a frame
// pixel each, and 48 more when each lane interpolates its pair's interval
// too): with room for two, two lanes take every pair in one execute; with
// room for fewer, one analysis takes the pairs one at a time.
TEST_F(FMAnalysisLanes, NoMoreLanesThanHalfTheMemoryHolds)
{
    writeLogFrames(1, 5, 96, 64);
    const struct
    {
        int kilobytes;
        bool interpolating;
        int lanes;
    } cases[] = {{1700, false, 2}, {700, false, 1}, {1 << 20, false, 4},
                 {1700, true, 1},  {2800, true, 2},  {1 << 20, true, 4}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kilobytes) + (c.interpolating ? " interpolating" : ""));
        {
            std::ofstream meminfo(path("meminfo"));
            meminfo << "MemTotal: 9000000 kB\nMemFree: " << c.kilobytes
                    << " kB\nBuffers: 0 kB\nCached: 0 kB\n";
        }
        FM_Analysis::setMeminfoPath(path("meminfo").c_str());
        AnalysisPtr a = makeAnalysis("src.$F4.rlog", 1, 5, "m.$F4.cimf");
        a->setLaneCount(4);
        if (c.interpolating)
            a->setLanePairHook([](int, int) {});
        std::string printed;
        ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
        FM_Analysis::setMeminfoPath(nullptr);
        EXPECT_EQ(a->runsLanes(), c.lanes > 1);
        if (c.lanes > 1)
        {
            EXPECT_EQ(a->getLaneCount(), c.lanes);
        }
        EXPECT_EQ(a->getLastPairs().size(), c.lanes > 1 ? 4u : 1u);
        for (int pairs = int(a->getLastPairs().size()); pairs < 4;
             pairs += int(a->getLastPairs().size()))
            ASSERT_TRUE(execute(*a, printed)) << errors() << printed;
        EXPECT_FALSE(execute(*a, printed));
        EXPECT_NE(errors().find("Frame beyond end of range"), std::string::npos);
    }
}
