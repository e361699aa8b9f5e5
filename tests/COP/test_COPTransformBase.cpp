// Transform nodes: matrices by order code and pixel aspect, the motion-blur
// sample search, the steps of a cook and the parameter flags.

#include "COP_Error.h"
#include "COP_TestTransform.h"

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_Combine.h"
#include "IM_MotionBlurXForm.h"
#include "IM_MultiplyFilter.h"
#include "IM_Over.h"
#include "IM_Region.h"
#include "IM_Transform.h"
#include "IM_TransformFiltered.h"
#include "IM_TransformPointSample.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

const float thePi = 3.14159265f;

// Each test gets a new fixture with a transform node wired to one 100 x 50 source. The 200 x 80
// reference is built as well but left unconnected, so a test that composites has to connect it to
// input 1 itself.
class COPTransformBase : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        mySourceOp.reset(new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
        PRM_DeclList templates = COP_TestTransform::makeTemplates();
        // The templates give this operator its parameter groups, such as mbopts and filtops, which
        // the tests reach through member(). The source operator above has none.
        myOp.reset(new OP_Operator("xform", "Transform", &templates, nullptr, "", 1, 2, 1, 1, 0));
        source.reset(new COP_TestSource("source", nullptr, mySourceOp.get()));
        reference.reset(new COP_TestSource("reference", nullptr, mySourceOp.get()));
        node.reset(new COP_TestTransform("xform", nullptr, myOp.get()));
        // The two sizes differ so that a test can tell from a width of 100 or 200 which input the
        // node took its size from.
        setSource(*source, 4, 100, 50, 1.0f);
        setSource(*reference, 4, 200, 80, 1.0f);
        ASSERT_TRUE(node->setInput(0, source.get()));
    }
    void TearDown() override
    {
        // The node goes first because it was given raw pointers to its sources and its operator.
        // The sources follow, then the operators they were built on, and the base fixture is torn
        // down last.
        node.reset();
        source.reset();
        reference.reset();
        myOp.reset();
        mySourceOp.reset();
        COP_Fixture::TearDown();
    }
    // Gives a source a new image description and marks all its frames changed. The stamp has to
    // follow the description, or a node that has cooked before could keep using the old one. Depth
    // 0 is 8-bit, 1 is 16-bit and 2 is float, as the rescale factors in CookWithMotionBlur show.
    static void setSource(COP_TestSource &src, int channels, int w, int h, float aspect,
                          int depth = 0)
    {
        IM_ImgDesc desc(IM_Region(w, h), depth, channels);
        desc.setPixelAspect(aspect);
        src.setDesc(desc);
        src.setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    }
    // Looks the parameter up by group and then by name. The result is null when the group is
    // absent, the name is absent or the child is not a PRM_Parm, so callers pass names that exist
    // in the templates.
    PRM_Parm *member(const char *group, const char *name)
    {
        PRM_List *list = node->getParmList(group);
        return list ? dynamic_cast<PRM_Parm *>(list->findChild(name)) : nullptr;
    }
    // Writes all three parameters on every call, so leaving out the last arguments puts speed back
    // to 1 and phase back to 0. Speed comes before phase here, while getMotionBlurParms returns
    // phase before speed. A failed assertion leaves this helper but not the test that called it.
    void setBlur(bool on, float speed = 1.0f, float phase = 0.0f)
    {
        ASSERT_TRUE(member("mbopts", "motionblur")->setInt(on ? 1 : 0, UT_Frame(1.0f), true, true));
        ASSERT_TRUE(member("mbopts", "shutter_speed")->setFloat(speed, UT_Frame(1.0f), true, true));
        ASSERT_TRUE(member("mbopts", "shutter_phase")->setFloat(phase, UT_Frame(1.0f), true, true));
    }
    // Moves the image right by speed pixels per frame.
    void moveBy(float speed)
    {
        // The speed is captured by value because the script runs later, during a search or a cook.
        // At 40 pixels per frame, frame 9.5 gives an offset of 380 and frame 10 gives 400.
        node->script = [speed](COP_TestTransform &, UT_Matrix3 &m, const IM_Context &c, float) {
            m.translate(speed * float(c.getFrame()), 0.0f);
            return true;
        };
    }
    // The counts of the search's passes, told apart by their first frame.
    std::vector<int> passes(float first) const
    {
        // The first frame of a pass opens a new count at 0 and every later frame adds one, so a
        // count is the number of steps and not of samples: a pass of 10 logs 11 frames. The
        // comparison is exact, which holds because the passes start from the same value. With a
        // step of 0 all frames would look like starts.
        std::vector<int> counts;
        for (float f : node->frames)
            if (f == first)
                counts.push_back(0);
            else if (!counts.empty())
                ++counts.back();
        return counts;
    }
    bool enabled(const char *group, const char *name)
    {
        return member(group, name)->getFlags() & PRM_Base::FLAG_ENABLED;
    }

    // Members are destroyed in reverse order of declaration, so the operators stand before the
    // nodes that use them and the transform node stands last.
    std::unique_ptr<OP_Operator> mySourceOp, myOp;
    std::unique_ptr<COP_TestSource> source, reference;
    std::unique_ptr<COP_TestTransform> node;
    const IM_Context at1{UT_Frame(1.0f)};
};

// The point mapped by the order's steps written out, in square pixels
// when the aspect is not 1: S scales, R rotates, both about the pivot c,
// and t is the offset.
void
expectedPoint(int order, float a, float x, float y, float cx, float cy, float tx, float ty,
              float theta, float sx, float sy, float &ox, float &oy)
{
    // Only horizontal values are scaled by the aspect; y, cy and ty are already in square pixels.
    // The division by the aspect at the end takes x back to the pixel grid.
    x *= a;
    cx *= a;
    tx *= a;
    auto S = [&](float &u, float &v) { u *= sx; v *= sy; };
    auto R = [&](float &u, float &v) {
        const float c = std::cos(theta), s = std::sin(theta);
        // The new u is kept aside because the next line still needs the old one.
        const float nu = u * c - v * s;
        v = u * s + v * c;
        u = nu;
    };
    // From here on the point is relative to the pivot. In orders 2 to 5 the offset is added before
    // some of the other steps, so those steps scale or rotate it too. With the values of the test
    // below at aspect 1, (17, 41) is (-13, 11) from the pivot; order 0 ends near (14.73, 11.76),
    // order 2 near (24.55, 27.43).
    float u = x - cx, v = y - cy;
    // There is no default branch: callers pass 0 to 5, and any other order would return the point
    // unmoved.
    switch (order)
    {
    case 0: S(u, v); R(u, v); u += tx; v += ty; break;
    case 1: R(u, v); S(u, v); u += tx; v += ty; break;
    case 2: u += tx; v += ty; S(u, v); R(u, v); break;
    case 3: u += tx; v += ty; R(u, v); S(u, v); break;
    case 4: S(u, v); u += tx; v += ty; R(u, v); break;
    case 5: R(u, v); u += tx; v += ty; S(u, v); break;
    }
    ox = (u + cx) / a;
    oy = v + cy;
}

} // namespace

TEST_F(COPTransformBase, LabelsAndGroup)
{
    EXPECT_STREQ(node->getInputLabel(0), "Input Image");
    EXPECT_STREQ(node->getInputLabel(1), "Reference Image");
    // Index 7 lies past the two inputs and still gets the reference's label.
    EXPECT_STREQ(node->getInputLabel(7), "Reference Image");
    // The values start at -1, which none of the expected defaults equals, so an evaluation that
    // leaves its output untouched is noticed.
    int on = -1;
    float phase = -1, speed = -1;
    ASSERT_TRUE(node->evalInt(node->getParmList("mbopts"), "motionblur", on, UT_Frame(1.0f)));
    ASSERT_TRUE(node->evalFloat("mbopts.shutter_phase", phase, UT_Frame(1.0f)));
    ASSERT_TRUE(node->evalFloat("mbopts.shutter_speed", speed, UT_Frame(1.0f)));
    EXPECT_EQ(on, 0);
    EXPECT_EQ(phase, 0.0f);
    EXPECT_EQ(speed, 1.0f);
    // Clamped ranges: phase -1 to 1, speed at least 0 and open above 2.
    setBlur(true, -3.0f, 5.0f);
    bool blur = false;
    // The speed of -3 comes back as 0 and the phase of 5 as 1.
    ASSERT_TRUE(node->getMotionBlurParms(at1, blur, phase, speed));
    EXPECT_TRUE(blur);
    EXPECT_EQ(phase, 1.0f);
    EXPECT_EQ(speed, 0.0f);
    setBlur(true, 3.0f, -5.0f);
    ASSERT_TRUE(node->getMotionBlurParms(at1, blur, phase, speed));
    EXPECT_EQ(phase, -1.0f);
    EXPECT_EQ(speed, 3.0f);

    // Without the group: off, 0 and 1.
    OP_Operator bare("bare", "Bare", nullptr, nullptr, "", 1, 2, 1, 1, 0);
    // The operator has no templates, so this node has no mbopts group to read.
    COP_TestTransform plain("plain", nullptr, &bare);
    // A missing group is not a failure. The variables still hold true, -1 and 3 from the call
    // above, so the checks below also show that all three are overwritten.
    ASSERT_TRUE(plain.getMotionBlurParms(at1, blur, phase, speed));
    EXPECT_FALSE(blur);
    EXPECT_EQ(phase, 0.0f);
    EXPECT_EQ(speed, 1.0f);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPTransformBase, BuildTransformByOrderAndAspect)
{
    // Node and input 100 x 50: pivot (0.3, 0.6) is (30, 30), offset
    // (0.1, -0.2) is (10, -10).
    const float pivots[] = {0.3f, 0.6f}, offsets[] = {0.1f, -0.2f};
    // Unequal scales and an angle that is no multiple of 90 degrees keep scaling and rotation from
    // commuting, so a mix-up of two orders shows in the results.
    const float rotate = 30.0f, sx = 2.0f, sy = 0.5f;
    // Three points that do not lie on one line fix an affine map completely, so agreement on these
    // covers the whole matrix.
    const float points[][2] = {{0, 0}, {100, 50}, {17, 41}};
    for (float aspect : {1.0f, 2.0f})
        for (int order = 0; order < 6; ++order)
        {
            SCOPED_TRACE(testing::Message() << "order " << order << " aspect " << aspect);
            UT_Matrix3 m;
            ASSERT_TRUE(node->buildTransform(m, at1, order, offsets[0], offsets[1], pivots[0],
                                             pivots[1], rotate, sx, sy, aspect));
            for (const auto &p : points)
            {
                float x = p[0], y = p[1], ex, ey;
                m.transform(x, y);
                // The pivot and offset go in as pixels, 0.3 * 100 = 30 and 0.6 * 50 = 30, while
                // buildTransform takes fractions of the full size. It also takes degrees, so the
                // angle is converted to radians here.
                expectedPoint(order, aspect, p[0], p[1], 30, 30, 10, -10, rotate * thePi / 180,
                              sx, sy, ex, ey);
                EXPECT_NEAR(x, ex, 1e-3) << p[0] << "," << p[1];
                EXPECT_NEAR(y, ey, 1e-3) << p[0] << "," << p[1];
            }
        }

    // An offset of 0.5 at aspect 2 moves by W pixels in square pixels,
    // W / 2 on the pixel grid.
    UT_Matrix3 half;
    ASSERT_TRUE(node->buildTransform(half, at1, 0, 0.5f, 0, 0, 0, 0, 1, 1, 2.0f));
    float x = 0, y = 0;
    half.transform(x, y);
    EXPECT_NEAR(x, 50.0f, 1e-4);
    EXPECT_NEAR(y, 0.0f, 1e-4);

    // An unknown order fails; the aspect's scale appended first stays.
    for (int order : {6, -1})
    {
        UT_Matrix3 bad;
        // A failed call may therefore have changed the matrix already, and a caller must not use
        // it as if it were untouched.
        EXPECT_FALSE(node->buildTransform(bad, at1, order, 0, 0, 0, 0, 0, 1, 1, 2.0f));
        EXPECT_FLOAT_EQ(bad(0, 0), 2.0f);
    }
    UT_Matrix3 square;
    // At aspect 1 that scale changes nothing, so the matrix is still the identity after the
    // failure.
    EXPECT_FALSE(node->buildTransform(square, at1, 6, 0, 0, 0, 0, 0, 1, 1, 1.0f));
    EXPECT_TRUE(square.isIdentity());

    // Without an input there is no full size to take fractions of.
    ASSERT_TRUE(node->setInput(0, nullptr));
    UT_Matrix3 none;
    EXPECT_FALSE(node->buildTransform(none, at1, 0, 0, 0, 0, 0, 0, 1, 1, 1.0f));
}

TEST_F(COPTransformBase, MotionBlurSampleSearch)
{
    const IM_Region window(100, 50);
    const IM_Context at10{UT_Frame(10.0f)};
    // The shutter opens at frame + phase - speed / 2 and the search covers half the speed from
    // there: speed 1 and phase 0.25 at frame 10 give 9.75 to 10.25. The passes column lists the
    // step counts tried in turn, and the last three columns are the results handed back.
    const struct
    {
        const char *what;
        float speed, phase, pixelsPerFrame;
        bool stepped;
        std::vector<int> passes;
        int count;
        float first, step;
    } cases[] = {
        // Still: 10 -> 5 -> 3 -> 2 -> 1 ends with 2.
        {"still", 1.0f, 0.0f, 0.0f, false, {10, 5, 3, 2}, 2, 9.5f, 0.25f},
        {"phase", 1.0f, 0.25f, 0.0f, false, {10, 5, 3, 2}, 2, 9.75f, 0.25f},
        // A closed shutter samples one time only.
        {"speed 0", 0.0f, 0.25f, 0.0f, false, {}, 2, 10.25f, 0.0f},
        // Two pixels a sample: the count doubles its step, then narrows
        // back with halved steps to one pixel a sample.
        {"2 pixels", 1.0f, 0.0f, 40.0f, false, {10, 20, 10, 15, 19, 27, 19, 23, 21, 20, 19},
         20, 9.5f, 0.5f / 19},
        // A jump inside the shutter keeps doubling until the bound.
        {"stepped", 1.0f, 0.0f, 0.0f, true, {10, 20, 40, 80, 160}, 256, 9.5f, 0.5f / 256},
    };
    for (const auto &t : cases)
    {
        SCOPED_TRACE(t.what);
        setBlur(true, t.speed, t.phase);
        if (t.stepped)
            node->script = [](COP_TestTransform &, UT_Matrix3 &m, const IM_Context &c, float) {
                // The image jumps 5 pixels at frame 9.77. However fine the steps, one pair of
                // neighbouring samples still has the whole jump between them, so more samples
                // never reduce the largest displacement. After 160 steps the next doubling would
                // be 320, and the expected count is 256.
                m.translate(float(c.getFrame()) >= 9.77f ? 5.0f : 0.0f, 0.0f);
                return true;
            };
        else
            moveBy(t.pixelsPerFrame);
        // The node logs the frames it is asked for, so the log is emptied to hold this search
        // alone.
        node->frames.clear();
        int count = -1;
        UT_Frame first;
        float step = -1;
        ASSERT_TRUE(node->getMotionBlurSamples(at10, window, 1.0f, count, first, step));
        EXPECT_EQ(count, t.count);
        EXPECT_FLOAT_EQ(float(first), t.first);
        EXPECT_FLOAT_EQ(step, t.step);
        // With speed 0 all samples fall on the same frame and passes() cannot separate them, so
        // that case checks the total instead. Each pass logs one frame more than its steps: 11 + 6
        // + 4 + 3 = 24.
        if (t.speed > 0)
        {
            EXPECT_EQ(passes(t.first), t.passes);
            // The first pass samples half the shutter in ten steps.
            ASSERT_GE(node->frames.size(), 11u);
            // Index 10 is the eleventh frame, the end of the first pass. For speed 1 and phase 0
            // it is 9.5 + 0.5 = 10.
            EXPECT_FLOAT_EQ(node->frames[10], t.first + 0.5f * t.speed);
        }
        else
            EXPECT_EQ(node->frames.size(), 24u); // passes of 10, 5, 3 and 2
    }

    // Off: no samples and no transform asked for.
    setBlur(false);
    node->frames.clear();
    int count = -1;
    UT_Frame first;
    float step = -1;
    // With blur off the call still succeeds. A count of 0 tells the caller that there is nothing
    // to blur, and the first frame is the requested one.
    ASSERT_TRUE(node->getMotionBlurSamples(at10, window, 1.0f, count, first, step));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(float(first), 10.0f);
    EXPECT_TRUE(node->frames.empty());

    // A transform that fails ends the search with a failure.
    setBlur(true);
    // The first pass runs from 9.5 to 10 in steps of 0.05, so its early samples succeed and a
    // later one fails.
    node->script = [](COP_TestTransform &, UT_Matrix3 &, const IM_Context &c, float) {
        return float(c.getFrame()) < 9.8f;
    };
    // The search reports the failure through its return value and adds no error text of its own.
    EXPECT_FALSE(node->getMotionBlurSamples(at10, window, 1.0f, count, first, step));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPTransformBase, EdgeDisplacement)
{
    // A new matrix is the identity, so still leaves the window where it is.
    UT_Matrix3 still, right, grow;
    right.translate(2.6f, 0.0f);
    grow.scale(1.0f, 1.5f);
    const IM_Region window(10, 10, 5, 5);
    EXPECT_EQ(COP_TransformBase::getEdgeDisplacement(window, still, still), 0);
    // The window spans 5 to 15. Moved by 2.6, its left edge at 7.6 rounds down to 7 and its right
    // edge at 17.6 rounds up to 18, so the edges move by 2 and 3 and the larger counts. Swapping
    // the two matrices gives the same distance.
    EXPECT_EQ(COP_TransformBase::getEdgeDisplacement(window, still, right), 3);
    EXPECT_EQ(COP_TransformBase::getEdgeDisplacement(window, right, still), 3);
    // Bottom at 7.5 rounds down to 7, top at 22.5 up to 23.
    EXPECT_EQ(COP_TransformBase::getEdgeDisplacement(window, still, grow), 8);
}

TEST_F(COPTransformBase, CookOneTransform)
{
    node->script = [](COP_TestTransform &n, UT_Matrix3 &m, const IM_Context &c, float a) {
        // The aspect passed to the script goes on to buildTransform, which is what allows for
        // pixels that are not square.
        return n.buildTransform(m, c, 0, 0.1f, 0, 0.5f, 0.5f, 0, 2, 2, a);
    };
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = node->getOutputOp(at1, list);
    ASSERT_TRUE(step);
    auto *op = dynamic_cast<IM_Transform *>(step->getOp());
    ASSERT_TRUE(op);
    ASSERT_EQ(step->getNumInputs(), 1);
    // Asking the source again with the same list has to return the step already in it, so
    // comparing pointers shows that the transform reads the source directly.
    EXPECT_EQ(step->getInput(0), source->getOutputOp(at1, list));
    // Scale 2 about (50, 25), then 10 pixels right.
    float x = 0, y = 0;
    // The corner (0, 0) is (-50, -25) from the pivot and (-100, -50) after scaling. Adding the
    // pivot and the offset of 10 gives (-40, -25).
    op->getMatrix().transform(x, y);
    EXPECT_NEAR(x, -40.0f, 1e-4);
    EXPECT_NEAR(y, -25.0f, 1e-4);

    EXPECT_TRUE(dynamic_cast<IM_TransformFiltered *>(op));

    // The filter settings follow the request: low quality point-samples.
    IM_Context low(at1);
    low.setQuality(IM_Context::LOW);
    // Each cook here gets its own list, so no step from an earlier request can be found and
    // returned.
    EXEC_ProcessList lowList;
    step = node->getOutputOp(low, lowList);
    ASSERT_TRUE(step);
    EXPECT_TRUE(dynamic_cast<IM_TransformPointSample *>(step->getOp()));

    // The node's transform failing, or its filter choice, gives no step.
    node->script = [](COP_TestTransform &, UT_Matrix3 &, const IM_Context &, float) {
        return false;
    };
    // Replacing the script is not a parameter change that the node could notice, so it is marked
    // out of date by hand.
    node->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXEC_ProcessList failed;
    EXPECT_FALSE(node->getOutputOp(at1, failed));
    node->script = nullptr;
    // Setting the value 9 succeeds although the menu has no such item; the mistake comes to light
    // when the node cooks.
    ASSERT_TRUE(member("filtops", "filter")->setInt(9, UT_Frame(1.0f), true, true));
    EXEC_ProcessList badFilter;
    EXPECT_FALSE(node->getOutputOp(at1, badFilter));
    // This is the whole error text, so the failed transform above added nothing to it.
    EXPECT_EQ(errors(), "Parameter 'filtops.filter' of node 'xform' has no menu item 9");
}

// Motion blur: a motion-blurred transform of every sample's matrix, then
// for integer inputs the rescale from code values to the input's depth.
TEST_F(COPTransformBase, CookWithMotionBlur)
{
    setBlur(true);
    moveBy(40.0f);
    IM_Context at10{UT_Frame(10.0f)};
    // The factor is one over the largest code value of the depth. Float input needs no rescale,
    // and its 0 is not read.
    struct Case { int depth; float factor; };
    for (const Case &c : {Case{0, 1.0f / 255.0f}, Case{1, 1.0f / 65535.0f}, Case{2, 0.0f}})
    {
        SCOPED_TRACE(c.depth);
        setSource(*source, 4, 100, 50, 1.0f, c.depth);
        node->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        node->frames.clear();
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = node->getOutputOp(at10, list);
        ASSERT_TRUE(step) << errors();
        EXEC_ProcessNode *blurStep = step;
        // For integer depths the last step is the rescale and the blur is its input. For float the
        // last step is the blur itself.
        if (c.depth != 2)
        {
            auto *lut = dynamic_cast<IM_ApplyLUT *>(step->getOp());
            ASSERT_TRUE(lut);
            EXPECT_EQ(lut->getBitDepth(), c.depth);
            ASSERT_EQ(lut->getFilters().size(), 1u);
            auto *multiply = dynamic_cast<IM_MultiplyFilter *>(lut->getFilters()[0]);
            ASSERT_TRUE(multiply);
            // Every slot carries the same factor, so no channel is scaled differently from the
            // others.
            for (int slot = 0; slot < IM_LUT_SLOTS; ++slot)
                EXPECT_EQ(multiply->getFactor(slot), c.factor);
            blurStep = step->getInput(0);
        }
        auto *blur = dynamic_cast<IM_MotionBlurXForm *>(blurStep->getOp());
        ASSERT_TRUE(blur);
        EXPECT_EQ(blurStep->getInput(0), source->getOutputOp(at10, list));
        // One matrix per sample, asked for after the search, in time
        // order from frame 9.5.
        const std::vector<UT_Matrix3> &matrices = blur->getMatrices();
        ASSERT_GE(matrices.size(), 2u);
        ASSERT_GE(node->frames.size(), matrices.size());
        // The log holds the frames of the search first and those of the final matrices last, so
        // the matrices match its tail. With 20 matrices, the last 20 entries are theirs.
        const size_t first = node->frames.size() - matrices.size();
        EXPECT_FLOAT_EQ(node->frames[first], 9.5f);
        for (size_t i = 0; i < matrices.size(); ++i)
        {
            float x = 0.0f, y = 0.0f;
            matrices[i].transform(x, y);
            // The script's offset is 40 times the frame, so the offset found in a matrix tells
            // which frame it was made for: 380 belongs to 9.5.
            EXPECT_FLOAT_EQ(x, 40.0f * node->frames[first + i]);
        }
    }
    EXPECT_EQ(errors(), "");

    // Over a reference image the blur receives the merged depth: a float
    // reference makes the 8-bit input float, and nothing rescales it.
    ASSERT_TRUE(node->setInput(1, reference.get()));
    IM_Context viewer(at10);
    viewer.setReferenceKind(IM_Context::USER_DEFINED);
    for (int depth : {0, 2})
    {
        SCOPED_TRACE(depth);
        // The loop above ended with a float source, so it is set back to 8-bit here.
        setSource(*source, 4, 100, 50, 1.0f, 0);
        setSource(*reference, 4, 200, 80, 1.0f, depth);
        node->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = node->getOutputOp(viewer, list);
        ASSERT_TRUE(step) << errors();
        ASSERT_TRUE(dynamic_cast<IM_Over *>(step->getOp()));
        EXEC_ProcessNode *moved = step->getInput(0);
        // With both images 8-bit the rescale sits between the blur and the Over. With a float
        // reference it is absent, and the blur feeds the Over directly.
        auto *lut = dynamic_cast<IM_ApplyLUT *>(moved->getOp());
        EXPECT_EQ(lut != nullptr, depth == 0);
        EXPECT_TRUE(dynamic_cast<IM_MotionBlurXForm *>((lut ? moved->getInput(0) : moved)->getOp()));
    }
    ASSERT_TRUE(node->setInput(1, nullptr));
    EXPECT_EQ(errors(), "");

    // A sample whose transform fails ends the cook without a step.
    node->script = [](COP_TestTransform &, UT_Matrix3 &m, const IM_Context &c, float) {
        m.translate(40.0f * float(c.getFrame()), 0.0f);
        // The shutter runs from 9.5 to 10, so the first pass of the search already meets a failing
        // sample, at 9.95.
        return float(c.getFrame()) < 9.9f;
    };
    node->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    EXEC_ProcessList failed;
    EXPECT_FALSE(node->getOutputOp(at10, failed));
}

TEST_F(COPTransformBase, ReferenceCompositing)
{
    ASSERT_TRUE(node->setInput(1, reference.get()));
    IM_Context viewer(at1);
    viewer.setReferenceKind(IM_Context::USER_DEFINED);

    // Output requests transform only, yet take the reference's size.
    int w = 0, h = 0;
    // The node is 200 x 80 although its first input is 100 x 50.
    ASSERT_TRUE(node->getFullSize(w, h, at1));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 80);
    EXEC_ProcessList plain;
    EXEC_ProcessNode *step = node->getOutputOp(at1, plain);
    ASSERT_TRUE(step);
    EXPECT_TRUE(dynamic_cast<IM_Transform *>(step->getOp()));

    // Viewer requests put the result over the reference.
    const struct
    {
        // The first three columns describe the inputs. The flags after them say whether an Over is
        // expected, and which of the two images needs an alpha channel added first.
        int channels0, channels1, premultiplied;
        bool over, alpha0, alpha1;
    } cases[] = {
        {4, 4, 1, true, false, false},
        {3, 4, 1, true, true, false},
        {4, 2, 0, true, false, true},
        {2, 4, 1, false, false, false}, // too few channels: no compositing
    };
    for (const auto &t : cases)
    {
        SCOPED_TRACE(testing::Message() << t.channels0 << " over " << t.channels1);
        IM_ImgDesc d0(IM_Region(100, 50), 0, t.channels0), d1(IM_Region(200, 80), 0, t.channels1);
        // The premultiplied flag is why the descriptions are built here and not through setSource,
        // which has no argument for it. Both sources are then marked out of date by hand.
        d0.setPremultiplied(t.premultiplied);
        source->setDesc(d0);
        reference->setDesc(d1);
        source->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        reference->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        EXEC_ProcessList list;
        EXEC_ProcessNode *result = node->getOutputOp(viewer, list);
        ASSERT_TRUE(result);
        auto *over = dynamic_cast<IM_Over *>(result->getOp());
        // Two channels in the moved image rule out compositing, while two in the reference do not.
        EXPECT_EQ(over != nullptr, t.over);
        if (!over)
            continue;
        // The Over has to multiply the foreground by its alpha exactly when the input says this
        // has not been done.
        EXPECT_EQ(over->getPremultiplyA(), t.premultiplied == 0);
        EXEC_ProcessNode *moved = result->getInput(0), *back = result->getInput(1);
        ASSERT_TRUE(dynamic_cast<IM_Transform *>(moved->getOp()));
        // The added alpha is an input of the transform, so it is moved together with the colours.
        // The reference does not move, and its Combine feeds the Over directly.
        auto *alpha0 = dynamic_cast<IM_Combine *>(moved->getInput(0)->getOp());
        auto *alpha1 = dynamic_cast<IM_Combine *>(back->getOp());
        EXPECT_EQ(alpha0 != nullptr, t.alpha0);
        EXPECT_EQ(alpha1 != nullptr, t.alpha1);
        if (alpha0)
        {
            // Three channels are passed through and a constant one becomes the fourth, so the
            // image counts as opaque.
            EXPECT_EQ(alpha0->getChannels(),
                      (std::vector<int>{IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_A | 1,
                                        IM_Combine::CHANNEL_A | 2, IM_Combine::ONE}));
        }
        if (alpha1)
        {
            // The reference has two channels: they are kept, the missing third is filled with zero
            // and the alpha with one.
            EXPECT_EQ(alpha1->getChannels(),
                      (std::vector<int>{IM_Combine::CHANNEL_A | 0, IM_Combine::CHANNEL_A | 1,
                                        IM_Combine::ZERO, IM_Combine::ONE}));
        }
    }

    // A disabled node sizes by its input again.
    node->setDisabled(true);
    // The size was asked for above and came out as 200, so the caches are dropped to have it
    // worked out again.
    node->invalidateCaches();
    ASSERT_TRUE(node->getFullSize(w, h, at1));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPTransformBase, AlphaChannelOfOneChannel)
{
    EXEC_ProcessList list;
    // The last argument sets how many channels are read. It is 1 here although the source has
    // four, so channel 0 is repeated as all three colours and the alpha is one.
    EXEC_ProcessNode *step = node->addAlphaChannel(source->getOutputOp(at1, list), list, 1);
    auto *combine = dynamic_cast<IM_Combine *>(step->getOp());
    ASSERT_TRUE(combine);
    const int grey = IM_Combine::CHANNEL_A | 0;
    EXPECT_EQ(combine->getChannels(), (std::vector<int>{grey, grey, grey, IM_Combine::ONE}));
}

TEST_F(COPTransformBase, SampleRangeAndFlags)
{
    source->setRange(UT_FrameRange(UT_Frame(3.0f), UT_Frame(8.0f)));
    ASSERT_TRUE(node->setInput(1, reference.get()));
    UT_FrameRange range;
    ASSERT_TRUE(node->getSampleRange(range, IM_Context::OUTPUT, 0));
    // The start of 3 comes from the source on input 0, even with a reference connected.
    EXPECT_EQ(float(range.getStart()), 3.0f);

    // The flags are worked out in this call, so it has to be repeated after each parameter change
    // before they are read.
    node->updateParmFlags();
    EXPECT_TRUE(enabled("filtops", "filter"));
    EXPECT_FALSE(enabled("filtops", "filttype"));
    setBlur(true);
    node->updateParmFlags();
    // Motion blur turns off even the filter menu, which was enabled a moment ago.
    for (const char *name : {"filter", "filttype", "kaisa"})
        EXPECT_FALSE(enabled("filtops", name)) << name;
    // Off again: the group comes back with the filter rules.
    setBlur(false);
    node->updateParmFlags();
    EXPECT_TRUE(enabled("filtops", "filter"));
    EXPECT_FALSE(enabled("filtops", "filttype"));
}
