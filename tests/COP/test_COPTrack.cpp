// The tracker node: its points and their settings, the reference frame,
// prediction, precision and boxes of a tracking step, the step's image
// chain, and the cook that passes the input on.

#include "COP_TestNodeTypes.h"
#include "COP_TestTransform.h"

#include "COP_ParmStd.h"
#include "COP_Track.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_Combine.h"
#include "IM_TrackCentroid.h"
#include "IM_TrackCorrelation.h"
#include "PRM_Base.h"
#include "PRM_Parm.h"
#include "UT_Value.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Fixture for a two-node network in which "src" feeds the tracker "t", whose single point is
// Point1. The helpers set that point's parameters, and stepAt() turns them into a tracking step
// whose operation and inputs the tests inspect.
class COPTrack : public COP_NodeTypesFixture
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, since read(), setSource() and get() come from it.
        // A fatal assertion further down in SetUp keeps the test body from running, so the tests
        // use track without checking it.
        COP_NodeTypesFixture::SetUp();
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nt = track( src )\n{\n}\n\n"));
        // Positions are fractions of this 200 by 100 image: 0.5 in both directions is pixel (100,
        // 50).
        setSource("src", 200, 100, 0, 4);
        track = get<COP_Track>("t");
        ASSERT_TRUE(track);
        // Creates the point that parm() addresses by name as Point1 and stepAt() by index as 0.
        COPaddTrackPoints(track, 1);
        errors();
    }
    PRM_Parm *parm(const std::string &member)
    {
        // ASSERT macros can only be used in functions returning void, so this lookup reports a
        // missing member with EXPECT and still returns the pointer.
        PRM_Parm *p = track->getParm(("points.Point1." + member).c_str());
        EXPECT_TRUE(p) << member;
        return p;
    }
    void key(const std::string &member, float frame, float value)
    {
        // A fatal failure here leaves only this helper; the calling test carries on and shows the
        // failure under the member's name.
        ASSERT_TRUE(parm(member)->setKey(UT_Value(value), UT_Frame(frame), true)) << member;
    }
    void keyInt(const std::string &member, float frame, int value)
    {
        ASSERT_TRUE(parm(member)->setKey(UT_Value(value), UT_Frame(frame), true)) << member;
    }
    void setInt(const std::string &member, int value)
    {
        ASSERT_TRUE(parm(member)->setInt(value, true, true)) << member;
    }
    // The tracking operation of the step at the frame, null without one.
    IM_Track *stepAt(EXEC_ProcessList &list, float frame, bool forward,
                     EXEC_ProcessNode **step = nullptr)
    {
        EXEC_ProcessNode *s = track->buildTrackStep(0, output(frame), list, forward);
        if (step)
            *step = s;
        // Null has two causes: no step was built, or its operation is not an IM_Track. A caller
        // that has to tell them apart passes the step argument.
        return s ? dynamic_cast<IM_Track *>(s->getOp()) : nullptr;
    }
    // Steps are built and looked up with this same context, so findStep() can find the step that
    // the source made for a given frame.
    static IM_Context output(float frame)
    {
        IM_Context context{UT_Frame(frame)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return context;
    }

    COP_Track *track = nullptr;
};

} // namespace

// A marked reference depends on the direction. Forward takes the last key at or before t, so keys
// 10 and 20 give 10 at t 15. Backward takes the first key strictly after t, giving 20 there. A key
// exactly at t therefore serves forward only. Modes outside the menu find nothing.
TEST(COPTrackArithmetic, ReferenceFrame)
{
    const std::vector<float> none, ten{10}, twoKeys{10, 20};
    const struct
    {
        int mode;
        const std::vector<float> &keys;
        float t;
        bool forward;
        bool found;
        float frame;
    } cases[] = {
        {COP_Track::REFERENCE_MARKED, none, 11, true, false, 0},
        {COP_Track::REFERENCE_MARKED, ten, 11, true, true, 10},
        {COP_Track::REFERENCE_MARKED, ten, 10, true, true, 10},
        {COP_Track::REFERENCE_MARKED, ten, 9, false, true, 10},
        {COP_Track::REFERENCE_MARKED, ten, 9, true, false, 0},
        {COP_Track::REFERENCE_MARKED, ten, 10, false, false, 0},
        {COP_Track::REFERENCE_MARKED, twoKeys, 25, true, true, 20},
        {COP_Track::REFERENCE_MARKED, twoKeys, 15, true, true, 10},
        {COP_Track::REFERENCE_MARKED, twoKeys, 15, false, true, 20},
        {COP_Track::REFERENCE_MARKED, twoKeys, 5, false, true, 10},
        {COP_Track::REFERENCE_BELOW, twoKeys, 25, true, true, 20},
        {COP_Track::REFERENCE_ABOVE, twoKeys, 5, false, true, 10},
        // The previous frame, whatever the direction and keys.
        {COP_Track::REFERENCE_PREVIOUS, none, 7, true, true, 6},
        {COP_Track::REFERENCE_PREVIOUS, twoKeys, 7, false, true, 6},
        {4, twoKeys, 15, true, false, 0},
        {-1, twoKeys, 15, true, false, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " keys " << c.keys.size()
                                        << " t " << c.t << " forward " << c.forward);
        // No case expects -99, so a call that returns true without writing the frame fails the
        // comparison below.
        float frame = -99;
        EXPECT_EQ(COP_Track::findReferenceFrame(c.mode, c.keys, c.t, c.forward, frame), c.found);
        // The frame is compared only on success; what the function leaves in it otherwise is not
        // part of the test.
        if (c.found)
        {
            EXPECT_EQ(frame, c.frame);
        }
    }
}

TEST(COPTrackArithmetic, PredictionStepAndBoxes)
{
    // Positions 10, 12, 15 three, two and one frames back; 30 at the frame.
    const struct
    {
        int mode;
        float predicted;
    } predictions[] = {
        {COP_Track::PREDICT_USER, 30}, {COP_Track::PREDICT_LAST, 15},
        {COP_Track::PREDICT_VELOCITY, 18}, {COP_Track::PREDICT_ACCEL, 19}, {7, 30},
    };
    // Velocity repeats the last move: 15 + (15 - 12) = 18. Acceleration also adds the change
    // between the last two moves, 3 - 2 = 1, giving 19. The unknown mode 7 falls back to the
    // user's position, 30.
    for (const auto &p : predictions)
        EXPECT_EQ(COP_Track::predict(p.mode, 30, 15, 12, 10), p.predicted) << p.mode;

    // Each precision level halves the step, from a whole pixel at 0 to 1/64 at 6. These are exact
    // powers of two, so plain equality is enough.
    const float steps[] = {1, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f};
    for (int precision = 0; precision <= 6; ++precision)
        EXPECT_EQ(COP_Track::getSearchStep(precision), steps[precision]) << precision;
    // Values outside 0 to 6, on either side, get the finest step.
    EXPECT_EQ(COP_Track::getSearchStep(9), 0.015625f);
    EXPECT_EQ(COP_Track::getSearchStep(-1), 0.015625f);

    // The box is the requested size plus one pixel on every side, so 16 becomes 18. Its corner is
    // floor(centre - size / 2 + 0.5) - 1: for 100.5 and 16 that is floor(93) - 1 = 92, for 100 it
    // is floor(92.5) - 1 = 91. The last case needs a true floor: -31.5 goes to -32 and the corner
    // to -33, where truncation would give -32.
    const struct
    {
        float x, y;
        int width, height;
        IM_Region box;
    } boxes[] = {
        {100.5f, 50.5f, 16, 16, IM_Region(18, 18, 92, 42)},
        {100.0f, 50.0f, 16, 16, IM_Region(18, 18, 91, 41)},
        {100.0f, 50.0f, 15, 5, IM_Region(17, 7, 92, 47)},
        {0.0f, 0.0f, 64, 64, IM_Region(66, 66, -33, -33)},
    };
    for (const auto &b : boxes)
    {
        const IM_Region box = COP_Track::placeBox(b.x, b.y, b.width, b.height);
        EXPECT_EQ(box.getX(), b.box.getX()) << b.x;
        EXPECT_EQ(box.getY(), b.box.getY()) << b.y;
        EXPECT_EQ(box.getWidth(), b.box.getWidth()) << b.width;
        EXPECT_EQ(box.getHeight(), b.box.getHeight()) << b.height;
    }
}

TEST_F(COPTrack, PointsAndDefaults)
{
    EXPECT_TRUE(track->getAutoKey());
    EXPECT_EQ(track->getNumPoints(), 1u);
    UT_CharString name("kept");
    track->getPointName(0, name);
    EXPECT_STREQ(name.buffer(), "Point1");
    name = "kept";
    // Point1 is the only point, so index 1 is out of range and must leave the caller's string as
    // it was.
    track->getPointName(1, name);
    EXPECT_STREQ(name.buffer(), "kept");

    const struct
    {
        const char *member;
        float value;
    } defaults[] = {
        {"method_list.method", 0},      {"method_list.reference", 0},
        {"method_list.threshold", 0.1f}, {"method_list.ref_frame", 1},
        {"method_list.precision", 3},   {"channel", 0},
        {"prediction", 0},              {"overlay_color_index", 0},
        {"position.x", 0.5f},           {"position.y", 0.5f},
        {"offset.x", 0},                {"error", 0},
        {"ftr_size.x", 16},             {"ftr_size.y", 16},
        {"search_offset.y", 0},         {"search_size.x", 48},
        {"search_size.y", 48},
    };
    for (const auto &d : defaults)
    {
        UT_Value value;
        EXPECT_TRUE(track->evalValue(("points.Point1." + std::string(d.member)).c_str(), value,
                                     UT_Frame(1.0f)))
            << d.member;
        EXPECT_FLOAT_EQ(COP_ParmStd::getFloatValue(value), d.value) << d.member;
    }

    key("position.x", 5, 0.25f);
    key("position.x", 9, 0.75f);
    float x = 0, y = 0;
    track->getPosition(0, UT_Frame(5.0f), x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    // Only x has keys, so y still has its default.
    EXPECT_FLOAT_EQ(y, 0.5f);
    track->getPosition(0, UT_Frame(9.0f), x, y);
    EXPECT_FLOAT_EQ(x, 0.75f);
    // With -1 in both, the checks show that an index beyond the points writes neither coordinate.
    x = y = -1;
    track->getPosition(3, UT_Frame(9.0f), x, y);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, -1.0f);

}

TEST_F(COPTrack, CookPassesTheInputStepOn)
{
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("t", list, output(1.0f));
    ASSERT_TRUE(step);
    // Comparing pointers proves that the cook returns the source's own step and not a new one
    // wrapped around it.
    EXPECT_EQ(step, list.findStep(node("src")->getAddress(), output(1.0f)));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPTrack, CorrelationStep)
{
    // The feature is keyed at 10 (reference) and tracked forward at 14,
    // predicted from 11, 12 and 13 by acceleration.
    keyInt("method_list.ref_frame", 10, 1);
    // The reference is the frame of the ref_frame key, 10, and not the value 1 stored in it.
    // Position and offset at that frame give the reference centre.
    key("position.x", 10, 0.5f);
    key("position.y", 10, 0.5f);
    key("offset.x", 10, 0.0025f);
    key("offset.y", 10, 0.005f);
    key("position.x", 11, 0.50f);
    key("position.x", 12, 0.52f);
    key("position.x", 13, 0.55f);
    key("position.y", 11, 0.5f);
    key("position.y", 13, 0.5f);
    setInt("prediction", COP_Track::PREDICT_ACCEL);
    setInt("method_list.precision", 6);
    setInt("channel", 2);

    EXEC_ProcessList list;
    EXEC_ProcessNode *step = nullptr;
    IM_Track *op = stepAt(list, 14, true, &step);
    ASSERT_TRUE(dynamic_cast<IM_TrackCorrelation *>(op)) << errors();
    EXPECT_EQ(op->getPrecision(), 1.0f / 64.0f);

    // Reference centre (0.5025 x 200, 0.505 x 100) = (100.5, 50.5).
    float x = 0, y = 0;
    op->getReferencePosition(x, y);
    EXPECT_FLOAT_EQ(x, 100.5f);
    EXPECT_FLOAT_EQ(y, 50.5f);
    EXPECT_EQ(op->getReferenceRegion().getX(), 92);
    EXPECT_EQ(op->getReferenceRegion().getY(), 42);
    // The 16 pixel pattern with its one pixel border; getPatternSize() below reports 16, without
    // the border.
    EXPECT_EQ(op->getReferenceRegion().getWidth(), 18);
    // Prediction 0.55 + 0.03 + 0.01 = 0.59, plus the offset at 14.
    op->getStartPosition(x, y);
    // The prediction is a chain of float sums and is scaled to pixels, so a small tolerance
    // replaces equality.
    EXPECT_NEAR(x, (0.59f + 0.0025f) * 200, 1e-3);
    EXPECT_NEAR(y, 50.5f, 1e-3);
    const IM_Region &search = op->getSearchRegion();
    // The search box spans the search size plus the pattern size, so the pattern can lie partly
    // outside the 48 pixels, and then the border: 48 + 16 + 2 = 66.
    EXPECT_EQ(search.getWidth(), 48 + 16 + 2);
    EXPECT_EQ(search.getHeight(), 48 + 16 + 2);
    // Half of 48 + 16 is 32. The start is near 118.5, where x - 32 + 0.5 is about 87 and a tiny
    // float error changes the floor, so the expected corner is worked out from the returned x
    // instead of a fixed number.
    EXPECT_EQ(search.getX(), int(std::floor(x - 32 + 0.5f)) - 1);
    int w = 0, h = 0;
    op->getPatternSize(w, h);
    EXPECT_EQ(w, 16);
    op->getReferenceSize(w, h);
    EXPECT_EQ(h, 16);

    // Both images: the green channel as float, at 14 and at 10.
    ASSERT_EQ(step->getNumInputs(), 2);
    const float frames[] = {14, 10};
    // Input 0 is the tracked frame and input 1 the reference. Going up each chain, the depth
    // conversion reads the channel selection, which reads the source's step for that frame.
    for (int i = 0; i < 2; ++i)
    {
        EXEC_ProcessNode *image = step->getInput(i);
        ASSERT_TRUE(image);
        auto *lut = dynamic_cast<IM_ApplyLUT *>(image->getOp());
        ASSERT_TRUE(lut);
        EXPECT_EQ(lut->getBitDepth(), IM_BitDepth::FLOAT32);
        auto *combine = dynamic_cast<IM_Combine *>(image->getInput(0)->getOp());
        ASSERT_TRUE(combine);
        EXPECT_EQ(combine->getChannels(), std::vector<int>{IM_Combine::CHANNEL_A + 1});
        EXPECT_EQ(image->getInput(0)->getInput(0),
                  list.findStep(node("src")->getAddress(), output(frames[i])));
    }
    EXPECT_EQ(step->getNotifyAddresses(), std::vector<MSG_Address>{track->getAddress()});
    EXPECT_EQ(errors(), "");
}

TEST_F(COPTrack, CentroidStepAndThreshold)
{
    // The previous frame serves as reference without any key, even when tracking backward, so this
    // test sets no ref_frame.
    setInt("method_list.reference", COP_Track::REFERENCE_PREVIOUS);
    setInt("method_list.method", 1);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = nullptr;
    IM_Track *op = stepAt(list, 5, false, &step);
    ASSERT_TRUE(dynamic_cast<IM_TrackCentroid *>(op));
    EXPECT_EQ(op->getPrecision(), 0.125f);
    ASSERT_EQ(step->getNumInputs(), 2);
    // The centroid step keeps the second input slot but leaves it empty: it gets no reference
    // image.
    EXPECT_EQ(step->getInput(1), nullptr);
    auto *combine = dynamic_cast<IM_Combine *>(step->getInput(0)->getInput(0)->getOp());
    ASSERT_TRUE(combine);
    // Channel 0, the default, selects luminance, while the correlation test's 2 selects green.
    EXPECT_EQ(combine->getChannels(), std::vector<int>{IM_Combine::LUMINANCE_A});

    // The threshold is stored only.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    op->getStartPosition(x0, y0);
    const IM_Region before = op->getSearchRegion();
    ASSERT_TRUE(parm("method_list.threshold")->setFloat(0.9f, UT_Frame(5.0f), true, true));
    // An empty list holds nothing from the first build, so this step has to be built with the
    // threshold at 0.9.
    EXEC_ProcessList again;
    IM_Track *after = stepAt(again, 5, false);
    ASSERT_TRUE(after);
    after->getStartPosition(x1, y1);
    EXPECT_EQ(x0, x1);
    EXPECT_EQ(y0, y1);
    EXPECT_EQ(after->getSearchRegion().getX(), before.getX());
    EXPECT_EQ(after->getSearchRegion().getWidth(), before.getWidth());
}

// Each case spoils one setting and expects no step. The case without a key must come first,
// because the others add a ref_frame key that stays; the default value of ref_frame alone does not
// mark a reference.
TEST_F(COPTrack, NoStep)
{
    const struct
    {
        const char *what;
        const char *member;
        int value;
    } cases[] = {
        {"no reference key", nullptr, 0},
        {"method beyond the menu", "method_list.method", 2},
        {"channel beyond the menu", "channel", 4},
        {"reference mode beyond the menu", "method_list.reference", 7},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.member)
        {
            keyInt("method_list.ref_frame", 1, 1);
            setInt(c.member, c.value);
        }
        EXEC_ProcessList list;
        EXPECT_EQ(stepAt(list, 5, true), nullptr);
        if (c.member)
        {
            // Putting the member back to 0 must bring the step back, which proves that this value
            // alone prevented it and leaves a working setup for the next case.
            setInt(c.member, 0);
            EXEC_ProcessList list;
            EXPECT_NE(stepAt(list, 5, true), nullptr);
        }
    }
    // A point beyond the list, and a tracker without its input.
    EXEC_ProcessList list;
    EXPECT_EQ(track->buildTrackStep(3, output(5), list, true), nullptr);
    // This comes last because the cases above need the input. The key is set and the members are
    // back at 0, so the missing input is the only reason left for a null result.
    track->setInput(0, nullptr);
    EXPECT_EQ(stepAt(list, 5, true), nullptr);
    EXPECT_EQ(errors().find("Unable"), std::string::npos);
}
