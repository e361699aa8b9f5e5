// The band synthesis entry points over the data of an interpolation slot:
// the channel records of the first optf record, the rectangles of the
// parameter record, the vector planes and the delivery into motion-blur
// accumulators.

#include "FM_BandSynth.h"
#include "FM_Interp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Runs interpolateBandAt and interpolateBand over a small synthetic slot and compares the output
// with samples recomputed from the formulas that filled it. Slot's constructor wires records,
// labels and planes together by raw pointers. Each test then sets interpMode, hands those pointers
// to the call and reads the result from the derw planes or from the accumulators. OpRelease lets
// the unique_ptr drop a reference to the operator instead of deleting it.
struct OpRelease
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

// One slot of a 6 x 10 frame: output band rows 4 .. 7, both frame bands
// rows 2 .. 9, three channels.
struct Slot
{
    static const int W = 6, C = 3;
    std::unique_ptr<FM_Interp, OpRelease> interp{new FM_Interp};
    FM_InterpParms parms;
    std::vector<FM_ArsData> arsd{2};
    FM_OptFlow optf;
    // Owns the nine records that derm, derp and derw point to. Growing this vector moves the
    // unique_ptrs but not the records, so the stored raw pointers stay valid.
    std::vector<std::unique_ptr<FM_DerData>> records;
    std::vector<uint8_t> cm, cp, c0;
    std::vector<int16_t> planes[8];
    // These point into planes, and arsd[0].optf points to this slot's own optf, so a Slot has to
    // stay where it was built.
    int16_t *vh[4], *vv[4];

    Slot()
    {
        parms.channels = C;
        parms.width = W;
        parms.height = 10;
        // Second and fourth entries are first row and row count: 2 and 8 for the frame bands, 4
        // and 4 for the output band.
        const int frame[4] = {0, 2, W, 8}, out[4] = {0, 4, W, 4};
        for (int i = 0; i < 4; ++i)
        {
            parms.earlierBand[i] = parms.laterBand[i] = frame[i];
            parms.outputBand[i] = out[i];
        }
        parms.bandRows = 4;
        cm.assign(W * 8, 1);
        cp.assign(W * 8, 1);
        c0.assign(W * 4, 0);
        for (int s = 0; s < 3; ++s)
            for (int c = 0; c < C; ++c)
            {
                records.emplace_back(new FM_DerData);
                FM_DerData &r = *records.back();
                r.fg.allocate(size_t(W) * (s < 2 ? 8 : 4));
                // fk only borrows the label arrays: both frames carry label 1 everywhere, the
                // output record 0.
                r.fk = s == 0 ? cm.data() : s == 1 ? cp.data() : c0.data();
                (s == 0 ? optf.derm : s == 1 ? optf.derp : optf.derw).push_back(&r);
            }
        for (int c = 0; c < C; ++c)
            for (int i = 0; i < W * 8; ++i)
            {
                // The value ranges differ by frame and channel, so a sample taken from the wrong
                // place shows up. The largest, 7141, fits 16 bits.
                optf.derm[c]->fg[i] = uint16_t(1000 * c + 10 * i + 1);
                optf.derp[c]->fg[i] = uint16_t(5000 + 1000 * c + 3 * i);
            }
        arsd[0].optf = &optf;
        // With all vectors zero, each output sample is expected from the same position in the
        // source frames.
        for (int k = 0; k < 8; ++k)
            planes[k].assign(W * 8, 0);
        for (int k = 0; k < 4; ++k)
        {
            vh[k] = planes[k].data();
            vv[k] = planes[4 + k].data();
        }
    }
    // Sample c of frame s (0 earlier, 1 later) at frame row y.
    int source(int s, int c, int x, int y) const
    {
        // Frame bands start at row 2, so x = 0, y = 4 gives i = 12: 121 earlier and 5036 later in
        // channel 0.
        const int i = (y - 2) * W + x;
        return s == 0 ? 1000 * c + 10 * i + 1 : 5000 + 1000 * c + 3 * i;
    }
    // Here r counts from the top of the output band, so r = 0 is frame row 4.
    uint16_t result(int c, int x, int r) const { return optf.derw[c]->fg[size_t(r) * W + x]; }
};

TEST(FMBandSynthSlot, NearestFrameAndBlendModes)
{
    struct Case
    {
        int mode;
        float t;
        // In mode 2 a time of exactly 0.5 still takes the earlier frame. Mode 0 returns an unmixed
        // frame at 0.04 and 0.96.
        int expect; // 0 earlier, 1 later, 2 the mean of both
    } cases[] = {{2, 0.5f, 0}, {2, 0.5001f, 1}, {0, 0.04f, 0}, {0, 0.96f, 1}, {1, 0.5f, 2}};
    for (const Case &k : cases)
    {
        // A fresh slot per case keeps one case's output from satisfying the next.
        Slot s;
        s.parms.interpMode = k.mode;
        // Passed in as nulls; the call must point each entry at the matching derw plane.
        uint16_t *channels[3] = {};
        EXPECT_EQ(interpolateBandAt(*s.interp, s.arsd.data(), s.vh, s.vv, nullptr, nullptr,
                                    s.parms, channels, 0, k.t),
                  0);
        for (int c = 0; c < Slot::C; ++c)
        {
            EXPECT_EQ(channels[c], s.optf.derw[c]->fg.data());
            for (int r = 0; r < 4; ++r)
                for (int x = 0; x < Slot::W; ++x)
                {
                    const int a = s.source(0, c, x, 4 + r), b = s.source(1, c, x, 4 + r);
                    // Halves round up: 121 and 5036 give 5158 / 2 = 2579.
                    const int expected = k.expect == 0 ? a : k.expect == 1 ? b : (a + b + 1) / 2;
                    ASSERT_EQ(s.result(c, x, r), expected) << k.mode << " " << k.t;
                }
        }
        if (k.mode == 1)
        {
            EXPECT_FLOAT_EQ(s.optf.dtm, 0.5f);
            EXPECT_FLOAT_EQ(s.optf.dtp, 0.5f);
            EXPECT_FLOAT_EQ(s.optf.dtc, 0.0f);
        }
    }
}

// interpolateBand delivers every time of the list to the accumulators
// whose own times hold it within 0.00002.
TEST(FMBandSynthSlot, AccumulatorsReceiveTheirTimes)
{
    Slot s;
    // Mode 2 copies a single frame, so each delivered sample can be compared exactly.
    s.parms.interpMode = 2;
    s.parms.maxFramesPerInterval = 3;
    FM_BlurAccum acc[3];
    const float t = 0.25f;
    // The first time is 0.00001 from t and matches, the second is 0.00003 away and must not.
    const float held[3] = {t + 0.00001f, t + 0.00003f, 0.75f};
    for (int i = 0; i < 3; ++i)
    {
        initAccumulator(acc[i], Slot::C, Slot::W, 4);
        tlistAppend(acc[i].times, held[i]);
        acc[i].outputFrame = i;
    }
    FM_TimeList times;
    // An empty list synthesises and delivers nothing.
    s.optf.derw[0]->fg[0] = 4321;
    interpolateBand(*s.interp, s.arsd.data(), s.vh, s.vv, nullptr, times, acc, s.parms);
    EXPECT_EQ(s.optf.derw[0]->fg[0], 4321);
    EXPECT_EQ(acc[0].bandSamples + acc[1].bandSamples + acc[2].bandSamples, 0);

    tlistAppend(times, t);
    tlistAppend(times, 0.75f);
    interpolateBand(*s.interp, s.arsd.data(), s.vh, s.vv, nullptr, times, acc, s.parms);
    EXPECT_EQ(acc[0].bandSamples, 1);
    EXPECT_EQ(acc[1].bandSamples, 0);
    EXPECT_EQ(acc[2].bandSamples, 1);
    for (int c = 0; c < Slot::C; ++c)
        for (int r = 0; r < 4; ++r)
            for (int x = 0; x < Slot::W; ++x)
            {
                // Accumulator planes are indexed from the output band's top row, like derw.
                const size_t o = size_t(r) * Slot::W + x;
                // One delivery leaves the plain sample: the earlier frame's for 0.25, the later's
                // for 0.75.
                EXPECT_EQ(acc[0].planes[c][o], s.source(0, c, x, 4 + r));
                EXPECT_EQ(acc[1].planes[c][o], 0);
                EXPECT_EQ(acc[2].planes[c][o], s.source(1, c, x, 4 + r));
            }
}
} // namespace
