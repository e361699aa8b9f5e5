// The morph node: the steps and samples along splines, the warps, dissolve
// and matte it builds, its source fallback with a warning, and the upkeep
// of connections when splines are renamed or removed.

#include "COP_TestNodeTypes.h"

#include "COP_Morph.h"
#include "COP_ParmStd.h"
#include "IM_Combine.h"
#include "IM_DissolveMask.h"
#include "IM_FeatureSurface.h"
#include "IM_FeatureWarp.h"
#include "IM_MeshWarp.h"
#include "IM_Polygon.h"
#include "MSG_Undo.h"
#include "OP_Action.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmRename.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A straight open spline from (0, 0) to (1, 0): one cubic segment.
COP_Morph::Spline
line(bool closed = false)
{
    COP_Morph::Spline spline;
    // The four control points are evenly spaced, so x equals the parameter along the curve.
    // Expected pixel positions follow directly: 0.5 at width 40 gives 40 * 0.5 - 0.5 = 19.5.
    const float xs[4] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (float x : xs)
    {
        const float p[2] = {x, 0.0f};
        spline.points.push_back(UT_Value(2, p));
    }
    spline.closed = closed;
    return spline;
}

// A step is measured along a spline whose parameter wraps at 1. Going up from 0.9 to 0.1 passes
// the seam, 0.1 + 0.1 = 0.2, while going down covers the plain difference, -0.8. Equal ends give a
// full turn in the chosen direction, 1 or -1, and not a step of zero.
TEST(COPMorphArithmetic, StepsBetweenConnectionPoints)
{
    struct Case
    {
        float from, to;
        bool negative;
        float delta;
    } cases[] = {
        {0.9f, 0.1f, false, 0.2f},  {0.9f, 0.1f, true, -0.8f}, {0.1f, 0.9f, false, 0.8f},
        {0.1f, 0.9f, true, -0.2f},  {0.5f, 0.5f, false, 1.0f}, {0.5f, 0.5f, true, -1.0f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(COP_Morph::step(c.from, c.to, c.negative), c.delta, 1e-6f)
            << c.from << " to " << c.to << (c.negative ? " negative" : " positive");
}

TEST(COPMorphArithmetic, SamplesAndWrapping)
{
    // Three connection points with two samples between: 9 on a closed
    // spline (back to the first), 7 on an open one, the points alone at 0.
    const std::vector<float> at = {0.0f, 0.25f, 0.5f};
    // With P points and n samples between, a closed spline has P gaps and gives P * (n + 1)
    // positions, 3 * 3 = 9. An open one has P - 1 gaps plus its last point, 2 * 3 + 1 = 7. With n
    // = 0 both come down to the 3 points.
    struct Case
    {
        bool closed;
        int n;
        size_t count;
    } cases[] = {{true, 2, 9}, {false, 2, 7}, {true, 0, 3}, {false, 0, 3}};
    for (const Case &c : cases)
    {
        std::vector<COP_Morph::Position> out;
        COP_Morph::sample(line(c.closed), at, c.n, 40, 20, out);
        EXPECT_EQ(out.size(), c.count) << c.closed << " " << c.n;
    }
    // Pixel positions (W x - 0.5, H y - 0.5); an open spline stops at its
    // ends, a closed one wraps.
    struct Point
    {
        bool closed;
        float u, x;
    } points[] = {{false, 0.5f, 19.5f}, {false, 1.5f, 39.5f}, {false, -0.5f, -0.5f},
                  {true, 1.25f, 9.5f},  {true, -0.25f, 29.5f}};
    for (const Point &p : points)
    {
        const COP_Morph::Position pos = COP_Morph::evaluate(line(p.closed), p.u, 40, 20);
        EXPECT_NEAR(pos.first, p.x, 1e-4f) << p.closed << " " << p.u;
        EXPECT_NEAR(pos.second, -0.5f, 1e-4f);
    }
    // The seam: 0.9 to 0.1 runs forward through 1 in 0.2.
    std::vector<COP_Morph::Position> seam;
    COP_Morph::sample(line(true), {0.9f, 0.1f}, 2, 40, 20, seam);
    ASSERT_EQ(seam.size(), 6u);
    // 39.5 is the pixel position of parameter 1, 40 * 1 - 0.5, so the second sample is expected on
    // the seam itself. A run going down from 0.9 would put it below 35.5 instead.
    EXPECT_NEAR(seam[1].first, 39.5f, 1e-3f);
}

TEST(COPMorphArithmetic, ReferenceNames)
{
    // The name is what follows the first colon, so later colons stay part of it. Text without a
    // colon is returned whole, and a null pointer gives an empty string.
    EXPECT_EQ(COP_Morph::referenceName("m:S1"), "S1");
    EXPECT_EQ(COP_Morph::referenceName("S1"), "S1");
    EXPECT_EQ(COP_Morph::referenceName("a:b:c"), "b:c");
    EXPECT_EQ(COP_Morph::referenceName(nullptr), "");
}

// A closed square outline as shape text, straight sides.
std::string
square(float x0, float y0, float x1, float y1)
{
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::string text = "constant [";
    // Each corner is written three times, 12 points in all. Four consecutive points then touch at
    // most two neighbouring corners, so each cubic segment stays on one straight side.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            text += " < " + std::to_string(corners[i][0]) + " " + std::to_string(corners[i][1]) +
                    " >";
    return text + " ]@1 constant";
}

std::string
spline(const char *name, const std::string &shape, bool closed)
{
    return std::string("    ") + name + "\n    {\n      spline: " + shape + ";\n" +
           (closed ? "      spline_closed: 1;\n" : "") + "    }\n";
}

// Splines a (source square) and b (a larger target square), and connection
// c joining them at three points with two samples between.
std::string
project(bool target, const std::string &extra, bool closed, const char *to,
        const std::string &distortion)
{
    // Both source nodes are written empty, since make() gives them their size and channels after
    // the text is read. "tgt" is declared even when it is not wired into the morph, so make() can
    // set it up either way.
    std::string text = "src = src( )\n{\n}\n\ntgt = src( )\n{\n}\n\n";
    // The extra statements land inside the morph's own block ahead of its spline list, so they
    // must be complete parameter lines.
    text += std::string("m = morph( src") + (target ? ", tgt" : "") + " )\n{\n" + extra;
    text += "  splines: a b\n  {\n" + spline("a", square(0.25f, 0.25f, 0.75f, 0.75f), closed) +
            spline("b", square(0.125f, 0.125f, 0.875f, 0.875f), closed) + "  }\n";
    // Each pair of connection points holds the same number twice, joining equal positions on the
    // two splines. The destination name is not checked against the splines here, which lets a test
    // point it at one that does not exist.
    text += "  connections: c\n  {\n    c\n    {\n"
            "      connection_points: constant [ < 0 0 > < 0.25 0.25 > < 0.5 0.5 > ]@1 "
            "constant;\n      connection_subsamples: 2;\n      distortion: " +
            distortion + ";\n"
            "      dissolve: 0.25;\n"
            "      connection_spline_references\n      {\n        source: \"m:a\";\n"
            "        destination: \"m:" +
            std::string(to) + "\";\n      }\n    }\n  }\n}\n\n";
    return text;
}

// Each test calls make() first, which reads a project, fills its sources and fetches the morph.
// Tests then cook "m" and walk the resulting steps from the last one back through their inputs, or
// change the parameters and look at the lists again.
class COPMorph : public COP_NodeTypesFixture
{
protected:
    // This has to return void because the ASSERT macros leave the function with a bare return. The
    // defaults give a closed four-channel morph of a into b with distortion halfway.
    void make(bool target, const std::string &extra = "", int channels = 4, bool closed = true,
              const char *to = "b", const std::string &distortion = "0.5")
    {
        // Some tests call make() more than once and the text uses the same node names each time,
        // so the previous project is cleared first.
        resetProject();
        ASSERT_TRUE(read(project(target, extra, closed, to, distortion))) << errors();
        setSource("src", 40, 40, 0, channels);
        setSource("tgt", 40, 40, 0, channels);
        morph = get<COP_Morph>("m");
        ASSERT_TRUE(morph);
        // Reading out the messages here drops those left from loading, so a later errors() in a
        // test reports what that test caused.
        errors();
    }
    // The defaults ask for the node's final output; USER_DEFINED with an index asks for one viewer
    // output instead. High quality is set because the expectations about bilinear sampling and the
    // lattice are stated for it.
    static IM_Context at(int kind = IM_Context::OUTPUT, int index = 0)
    {
        IM_Context context{UT_Frame(1.0f)};
        context.setReferenceKind(kind);
        context.setReferenceIndex(index);
        context.setQuality(IM_Context::HIGH);
        return context;
    }
    // The feature warp under a mesh-warp step.
    static IM_FeatureWarp *mapOf(EXEC_ProcessNode *step)
    {
        // A null step, a step of another kind and an empty map input all give null. Tests can
        // therefore check the structure and fetch the warp with one call, and a null step from a
        // failed cook is accepted.
        if (!step || !dynamic_cast<IM_MeshWarp *>(step->getOp()) || !step->getInput(1))
            return nullptr;
        return dynamic_cast<IM_FeatureWarp *>(step->getInput(1)->getOp());
    }
    PRM_NamedVarList *list(const char *name)
    {
        return dynamic_cast<PRM_NamedVarList *>(morph->getParmList(name));
    }
    std::string names(const char *name)
    {
        // The names are joined by single spaces in list order, so one comparison checks both
        // content and order. A list that is not found gives the same empty string as a list
        // without entries.
        std::string out;
        PRM_NamedVarList *items = list(name);
        for (unsigned i = 0; items && i < items->getNumGroups(); ++i)
            out += std::string(out.empty() ? "" : " ") + items->getGroupName(i);
        return out;
    }

    // Null until make() has run, and fetched again by each make(), since the project is rebuilt.
    COP_Morph *morph = nullptr;
};

TEST_F(COPMorph, SourceWarpedDissolvedWithTarget)
{
    make(true);
    EXEC_ProcessList steps;
    EXEC_ProcessNode *step = cook("m", steps, at());
    ASSERT_TRUE(step) << errors();
    // The last step is the dissolve. Its inputs are, in order, the warped source, the warped
    // target and the surface that says how much of each to show.
    ASSERT_TRUE(dynamic_cast<IM_DissolveMask *>(step->getOp()));
    IM_FeatureWarp *source = mapOf(step->getInput(0));
    IM_FeatureWarp *target = mapOf(step->getInput(1));
    auto *surface = dynamic_cast<IM_FeatureSurface *>(step->getInput(2)->getOp());
    ASSERT_TRUE(source && target && surface);
    // 9 samples a side; intermediates halfway (distortion 0.5).
    ASSERT_EQ(source->getSources().size(), 9u);
    ASSERT_EQ(target->getSources().size(), 9u);
    for (size_t j = 0; j < 9; ++j)
    {
        // Both warps lead to the same intermediate shape, the average of the paired samples at
        // distortion 0.5. For the first pair, x is 9.5 in the source and 4.5 in the target, so
        // both images move to 7.
        const auto &s = source->getSources()[j], &t = target->getSources()[j];
        EXPECT_NEAR(source->getResults()[j].first, (s.first + t.first) / 2, 1e-4f);
        EXPECT_NEAR(target->getResults()[j].second, (s.second + t.second) / 2, 1e-4f);
    }
    // The first sample: corner (0.25, 0.25) of a at 40 x 40.
    EXPECT_NEAR(source->getSources()[0].first, 9.5f, 1e-4f);
    // The target square starts at 0.125, and 40 * 0.125 - 0.5 = 4.5.
    EXPECT_NEAR(target->getSources()[0].first, 4.5f, 1e-4f);
    // Regions: the data windows grown by one pixel.
    EXPECT_EQ(source->getRegion(), IM_Region(42, 42, -1, -1));
    // A 40 x 40 window grown by one pixel on each side is 42 x 42 with its corner at (-1, -1). The
    // dissolve surface must cover the same region as the warps.
    EXPECT_EQ(surface->getRegion(), IM_Region(42, 42, -1, -1));
    EXPECT_FALSE(source->getStopAtFineLattice());
    EXPECT_TRUE(dynamic_cast<IM_MeshWarp *>(step->getInput(0)->getOp())->getBilinear());
    EXPECT_EQ(errors(), "");

    // The viewer outputs: each part alone.
    EXPECT_EQ(morph->getNumViewerOutputs(), 3);
    UT_CharString label;
    morph->getViewerOutputLabel(2, label);
    EXPECT_STREQ(label.buffer(), "Dissolve Image");
    // Each cook gets its own process list, so the steps of one viewer output are kept apart from
    // those of the full morph.
    EXEC_ProcessList one, two;
    EXPECT_TRUE(mapOf(cook("m", one, at(IM_Context::USER_DEFINED, 1))));
    EXEC_ProcessNode *alone = cook("m", two, at(IM_Context::USER_DEFINED, 2));
    ASSERT_TRUE(alone);
    EXPECT_TRUE(dynamic_cast<IM_FeatureSurface *>(alone->getOp()));
}

TEST_F(COPMorph, DistortionEndsAndNoTarget)
{
    // Distortion 0 keeps the source samples, 1 moves them onto the target.
    for (int distortion : {0, 1})
    {
        make(true, "", 4, true, "b", std::to_string(distortion));
        EXEC_ProcessList steps;
        EXEC_ProcessNode *step = cook("m", steps, at());
        ASSERT_TRUE(step) << errors();
        ASSERT_TRUE(dynamic_cast<IM_DissolveMask *>(step->getOp())) << errors();
        IM_FeatureWarp *source = mapOf(step->getInput(0));
        IM_FeatureWarp *target = mapOf(step->getInput(1));
        ASSERT_TRUE(source && target);
        // The source warp's results are compared with its own samples at 0, where the image stays
        // put, and with the target's samples at 1, where it reaches the target shape completely.
        const auto &want = distortion ? target->getSources() : source->getSources();
        for (size_t j = 0; j < 9; ++j)
            EXPECT_NEAR(source->getResults()[j].first, want[j].first, 1e-5f) << distortion;
    }
    // Without a target: the warped source alone, no viewer outputs, the
    // source input shown by default.
    make(false);
    EXEC_ProcessList steps;
    // The mesh warp is now the last step itself, with no dissolve above it; otherwise mapOf()
    // would return null.
    EXPECT_TRUE(mapOf(cook("m", steps, at())));
    EXPECT_EQ(morph->getNumViewerOutputs(), 0);
    int index = -1, kind = -1;
    morph->getViewerDefault(index, kind);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(kind, int(IM_Context::INPUT));
    // Dissolves need a target.
    ASSERT_TRUE(morph->getParm("dissolve"));
    EXPECT_FALSE(morph->getParm("dissolve")->hasFlag(PRM_Base::FLAG_ENABLED));
    auto *c = dynamic_cast<PRM_List *>(list("connections")->getParm(0));
    ASSERT_TRUE(c && c->findChild("dissolve"));
    EXPECT_FALSE(c->findChild("dissolve")->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPMorph, UnequalSampleListsAndShapeMatte)
{
    // An open target spline: 7 target samples against 9, 7 pairs formed.
    make(true, "", 4, true);
    // Opening b alone leaves a with 9 samples while b gives (3 - 1) * 3 + 1 = 7. Pairs are formed
    // up to the shorter list, so the last two source samples have no partner.
    setParms("m", "  splines: a b\n  {\n    b\n    {\n      spline_closed: 0;\n    }\n  }\n");
    EXEC_ProcessList steps;
    EXEC_ProcessNode *step = cook("m", steps, at());
    ASSERT_TRUE(step) << errors();
    ASSERT_TRUE(mapOf(step->getInput(0)));
    EXPECT_EQ(mapOf(step->getInput(0))->getSources().size(), 7u);

    // The matte of two closed splines on RGB: a fourth channel set to 0,
    // then the intermediate contour filled into it alone.
    make(true, "  alpha: shape_matte;\n", 3);
    EXEC_ProcessList matte;
    step = cook("m", matte, at());
    ASSERT_TRUE(step) << errors();
    // The steps are checked from the last one back: the polygon fill, below it the channel
    // combine, and below that the usual dissolve. The fill needs the combine first, because a
    // three-channel image has no fourth channel to draw into.
    auto *polygon = dynamic_cast<IM_Polygon *>(step->getOp());
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->getContours().size(), 1u);
    EXPECT_EQ(polygon->getContours()[0].points.size(), 18u);
    EXPECT_EQ(polygon->getSubsampleBits(), 8);
    auto *combine = dynamic_cast<IM_Combine *>(step->getInput(0)->getOp());
    ASSERT_TRUE(combine);
    ASSERT_EQ(combine->getChannels().size(), 4u);
    EXPECT_EQ(combine->getChannels()[3], int(IM_Combine::ZERO));
    EXPECT_TRUE(dynamic_cast<IM_DissolveMask *>(step->getInput(0)->getInput(0)->getOp()));
}

TEST_F(COPMorph, MissingSplineGivesTheSourceAndAWarning)
{
    make(true, "", 4, true, "nowhere");
    EXEC_ProcessList steps, plain;
    EXEC_ProcessNode *step = cook("m", steps, at());
    EXEC_ProcessNode *source = cook("src", plain, at());
    ASSERT_TRUE(step && source);
    // The two cooks use separate lists, so the types of the operations are compared and not the
    // step pointers. Matching types show that the morph handed on the source step without a warp
    // or dissolve.
    EXPECT_EQ(typeid(*step->getOp()), typeid(*source->getOp()));
    EXPECT_FALSE(dynamic_cast<IM_DissolveMask *>(step->getOp()));
    EXPECT_NE(errors().find("nowhere"), std::string::npos);
}

TEST_F(COPMorph, RenameAndRemoveCarryTheConnections)
{
    make(true);
    PRM_NamedVarList *connections = list("connections");
    ASSERT_TRUE(connections);
    // A second connection on a alone: a boundary.
    morph->addConnection("d");
    auto *d = dynamic_cast<PRM_List *>(connections->getParm(1));
    ASSERT_TRUE(d);
    // Naming the same spline as source and destination is what makes the connection a boundary.
    for (const char *member :
         {"connection_spline_references.source", "connection_spline_references.destination"})
    {
        auto *parm = dynamic_cast<PRM_Parm *>(d->findChild(member));
        ASSERT_TRUE(parm) << member;
        ASSERT_TRUE(parm->setValue(UT_Value("m:a"), UT_Frame(1.0f), true, true));
    }
    // A boundary connection has no distortion to set.
    morph->updateParmFlags();
    EXPECT_TRUE(morph->getParm("dissolve")->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_TRUE(dynamic_cast<PRM_List *>(connections->getParm(0))
                    ->findChild("distortion")
                    ->hasFlag(PRM_Base::FLAG_ENABLED));
    EXPECT_FALSE(d->findChild("distortion")->hasFlag(PRM_Base::FLAG_ENABLED));
    // The message addresses the spline by its position in the list: entry 0 is a, which becomes
    // S3.
    OP_ActionParmRename rename(MSG_Address(), OP_ACTION_RENAME_LIST_PARM, "splines", 0u, "S3",
                               true);
    // A reply from handleMessage() belongs to the caller, so it is deleted here; deleting null
    // does nothing if there is none.
    delete morph->handleMessage(&rename);
    EXPECT_EQ(names("splines"), "S3 b");
    // Renaming a spline also renames the connections that use it, built from the spline names at
    // their ends: c becomes S3_to_b and the boundary d becomes S3_boundary.
    EXPECT_EQ(names("connections"), "S3_to_b S3_boundary");
    UT_CharString ref;
    ASSERT_TRUE(morph->evalString(dynamic_cast<PRM_List *>(connections->getParm(0)),
                                  "connection_spline_references.source", ref, UT_Frame(1.0f)));
    // The node prefix of the reference is kept and only the spline part changes. Had the old name
    // stayed, the cook below would find no such spline and give the plain source instead of a
    // dissolve.
    EXPECT_STREQ(ref.buffer(), "m:S3");
    // The morph still cooks after the rename.
    EXEC_ProcessList steps;
    EXEC_ProcessNode *step = cook("m", steps, at());
    ASSERT_TRUE(step);
    EXPECT_TRUE(dynamic_cast<IM_DissolveMask *>(step->getOp()));

    // Removing S3 removes both its connections in one undo block.
    MSG_Undo *undo = MSG_Undo::get();
    ASSERT_TRUE(undo);
    const int before = undo->getNumUndoBlocks();
    // Deletion names the entry by its id and not its position, so the id is read from the list
    // just before.
    OP_ActionParmOneItem remove(MSG_Address(), OP_ACTION_DELETE_LIST_PARM, "splines",
                                list("splines")->getParm(0)->getId());
    delete morph->handleMessage(&remove);
    EXPECT_EQ(undo->getNumUndoBlocks(), before + 1);
    EXPECT_EQ(names("splines"), "b");
    // The first connection goes too, although its other end b still exists: a connection cannot
    // stand with one of its splines gone.
    EXPECT_EQ(names("connections"), "");
    EXPECT_EQ(errors(), "");
}

TEST_F(COPMorph, CopiedConnectionTravelsWithItsSplines)
{
    make(true);
    // This spline belongs to no connection, so it shows that the copy takes just the splines the
    // connection refers to and not the whole list.
    morph->addSpline("lone");
    auto *c = dynamic_cast<PRM_List *>(list("connections")->getParm(0));
    ASSERT_TRUE(c);
    // The connection alone is selected. Saving has to bring in a and b by following its
    // references, since pasting it without them would leave those references without splines.
    c->setFlag(PRM_Base::FLAG_SELECTED, true);
    UT_StrStream text;
    EXPECT_TRUE(morph->saveSelectedParms(0, text));
    // The stream may hold no string, and building a std::string from null is undefined, so that
    // case becomes empty text.
    const std::string written = text.getString() ? text.getString() : "";
    EXPECT_NE(written.find("splines: a b\n"), std::string::npos) << written;
    EXPECT_NE(written.find("connections: c\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("lone"), std::string::npos) << written;
    // The marks are taken off again.
    for (unsigned i = 0; i < list("splines")->getNumGroups(); ++i)
        EXPECT_FALSE(list("splines")->getParm(i)->hasFlag(PRM_Base::FLAG_SELECTED));
}

TEST_F(COPMorph, DissolvesRampOverTheRange)
{
    // 0 up to the first frame of the project's range, 1 from its last.
    make(true);
    // The shared parameter helper may already be running. It is started here only if absent, and
    // the flag makes sure that the end of the test stops only what this test started.
    const bool started = !COP_ParmStd::get() && COP_ParmStd::start();
    ASSERT_TRUE(COP_ParmStd::get());
    COP_ParmStd::get()->setProjectRange("ramp", UT_FrameRange(UT_Frame(1.0f), 100.0f));
    auto *c = dynamic_cast<PRM_List *>(list("connections")->getParm(0));
    ASSERT_TRUE(c && c->findChild("distortion") && morph->getParm("dissolve"));
    for (const PRM_Base *parm : {static_cast<PRM_Base *>(morph->getParm("dissolve")), c->findChild("distortion"),
                                 c->findChild("dissolve")})
    {
        // The declared default is examined, not the current value, because the project text
        // already gives c a distortion and dissolve of its own. It comes back as text describing a
        // curve, worked out for the named project's range.
        const UT_Value value = parm->getDecl()->getDefault().getValue("ramp");
        ASSERT_EQ(value.getType(), UT_Value::STRING);
        EXPECT_STREQ(value.getString(),
                     "\"float\" \"constant\" {{1} {0}} \"linear\" {{100} {1}} \"constant\"");
    }
    if (started)
        COP_ParmStd::stop();
}

} // namespace
