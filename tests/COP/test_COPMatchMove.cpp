// The match-move and stabilize node types: the matrices of tracked
// translation, rotation and scale, their inversion, the identity with
// every mode off, and COP error 7 while a point is missing.

#include "COP_TestNodeTypes.h"
#include "COP_TestTransform.h"

#include "COP_MatchMove.h"
#include "COP_Stabilize.h"
#include "COP_Track.h"
#include "IM_Transform.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "UT_Matrix3.h"
#include "UT_PopupHelpMgr.h"

#include <string>

namespace {

// Rebuilds a small project for each case, keys tracked points at frames 1 and 10, and compares
// what the node under test computes at frame 10 with worked pixel results. Each test calls make()
// first, since it sets the track pointer that move() writes through, then evaluates with the
// at10() context. The matrices are asked of the node directly, while the error cases go through a
// full cook.
class COPMatchMove : public COP_NodeTypesFixture
{
protected:
    // A 200 x 100 source (frames 1 to 100), a tracker "t" on it with four
    // points, and a node "n" of the type with the statements.
    void make(const std::string &type, const std::string &statements)
    {
        resetProject();
        // An ASSERT in this helper returns from make() alone and the calling test runs on, which
        // is why tests check the node or step they get before using it.
        ASSERT_TRUE(read("src = src( )\n{\n}\n\nt = track( src )\n{\n}\n\nn = " + type +
                         "( src )\n{\n" + statements + "}\n\n"));
        setSource("src", 200, 100, 0, 4);
        track = get<COP_Track>("t");
        ASSERT_TRUE(track);
        // The points are added after "n" has been read, so its statements name points that do not
        // exist until this call.
        COPaddTrackPoints(track, 4);
        // Called for its effect, with the result dropped: messages left by the set-up must not
        // show up in a test's own errors() check.
        errors();
    }
    // The point (from 1) at the first frame and at frame 10.
    void move(int point, float x0, float y0, float x1, float y1)
    {
        // Positions are fractions of the image: on 200 x 100, 0.05 in x is 10 pixels and 0.1 in y
        // is also 10 pixels.
        COPsetTrackPosition(track, point, UT_Frame(1.0f), x0, y0);
        COPsetTrackPosition(track, point, UT_Frame(10.0f), x1, y1);
    }
    static IM_Context at10()
    {
        // The same frame as the second key in move(), so the motion seen is exactly the difference
        // between its two positions.
        IM_Context context{UT_Frame(10.0f)};
        context.setReferenceKind(IM_Context::OUTPUT);
        context.setReferenceIndex(0);
        return context;
    }

    // Set again by every make(), which rebuilds the project; a copy kept from before that call
    // must not be used afterwards.
    COP_Track *track = nullptr;
};

// Leaves the translation mode alone and relies on it being on by default.
const char *const theTranslate = "  translationlist.point: \"/t:points.Point1\";\n";
// Turns translation off so that the rotation is measured alone.
const char *const theRotate = "  translationlist.translation: 0;\n  rotationlist.rotation: 1;\n"
                              "  rotationlist.pivot_point: \"/t:points.Point2\";\n"
                              "  rotationlist.reference_point: \"/t:points.Point3\";\n";
// Names the two points only; a case must add scalelist.scale itself, 1 for size or 2 for distance.
const char *const theScale = "  scalelist.reference_a_point: \"/t:points.Point3\";\n"
                             "  scalelist.reference_b_point: \"/t:points.Point4\";\n";

} // namespace

// Two positions are mapped because one cannot separate the effects: (100, 50) is the image centre,
// which rotation and distance scale leave in place, so a shift there comes from translation or
// from a pivot elsewhere. The offset is not inverted by stabilize: 110 - 10 + 20 gives 120.
TEST_F(COPMatchMove, Matrices)
{
    const std::string noTranslate = "  translationlist.translation: 0;\n";
    struct Case
    {
        const char *what;
        std::string statements;
        // Where (110, 50) and (100, 50) go, for match-move and stabilize.
        float match[4], stabilize[4];
    } cases[] = {
        // Point 1 moves from (0.40, 0.50) to (0.45, 0.50): 10 pixels.
        {"translation", theTranslate, {120, 50, 110, 50}, {100, 50, 90, 50}},
        {"translation and offset", std::string(theTranslate) + "  translationlist.offset.x: 0.1;\n",
         {140, 50, 130, 50}, {120, 50, 110, 50}},
        // Point 3 turns about point 2 (fixed at the centre) by 90 degrees.
        {"rotation", theRotate, {100, 60, 100, 50}, {100, 40, 100, 50}},
        // Points 3 and 4 twice as far apart about (0.5, 0.5).
        {"distance scale", noTranslate + theScale + "  scalelist.scale: 2;\n",
         {120, 50, 100, 50}, {105, 50, 100, 50}},
        // ... with the translation of point 1 (10 pixels) appended after
        // the scale, divided by the factor: 5 pixels, and -20 for the
        // stabilize's -10 pixels at 0.5.
        {"distance scale and translation",
         std::string(theTranslate) + theScale + "  scalelist.scale: 2;\n",
         {125, 50, 105, 50}, {85, 50, 80, 50}},
        // Size scale: x twice as large, y unchanged, about point 3 at t,
        // (0.4, 0.5).
        {"size scale", noTranslate + theScale + "  scalelist.scale: 1;\n",
         {140, 50, 120, 50}, {95, 50, 90, 50}},
        {"every mode off", noTranslate, {110, 50, 100, 50}, {110, 50, 100, 50}},
    };
    for (const Case &c : cases)
        for (const char *type : {"matchmove", "stabilize"})
        {
            SCOPED_TRACE(std::string(c.what) + " " + type);
            make(type, c.statements);
            move(1, 0.40f, 0.50f, 0.45f, 0.50f);
            move(2, 0.5f, 0.5f, 0.5f, 0.5f);
            // Only the "rotation" case matches, as "translation" does not contain that word. Point
            // 3 then goes from 20 pixels right of the centre to 10 above it; the changed distance
            // must not scale the result, so (110, 50) lands on (100, 60).
            if (std::string(c.what).find("rotation") != std::string::npos)
                move(3, 0.6f, 0.5f, 0.5f, 0.6f);
            else
                move(3, 0.45f, 0.5f, 0.4f, 0.5f);
            // With point 3 this widens the gap from 0.1 to 0.2, a factor of 2, and keeps the
            // midpoint at 0.5.
            move(4, 0.55f, 0.5f, 0.6f, 0.5f);
            UT_Matrix3 m;
            // Fetched through the base class, so one loop serves both node types.
            auto *node = get<COP_ApplyTrack>("n");
            ASSERT_TRUE(node);
            ASSERT_TRUE(node->computeTransform(m, at10(), 1.0f)) << errors();
            // The first letter tells "matchmove" from "stabilize".
            const float *want = *type == 'm' ? c.match : c.stabilize;
            float x = 110, y = 50, x0 = 100, y0 = 50;
            m.transform(x, y);
            m.transform(x0, y0);
            EXPECT_NEAR(x, want[0], 1e-3);
            EXPECT_NEAR(y, want[1], 1e-3);
            EXPECT_NEAR(x0, want[2], 1e-3);
            EXPECT_NEAR(y0, want[3], 1e-3);
            EXPECT_EQ(errors(), "");
        }
}

// Each axis is inverted on its own: a factor of 0.000001 is kept while the other goes from 0.5 to
// 2. A negative factor keeps its sign, -4 becoming -0.25.
TEST(COPMatchMoveArithmetic, StabilizeInvertsScaleAndRotation)
{
    const struct
    {
        int mode;
        float sx, sy;
        float ix, iy;
    } cases[] = {
        {2, 2.0f, 2.0f, 0.5f, 0.5f},
        {1, -4.0f, 1.0f, -0.25f, 1.0f},
        // Too small to invert: kept.
        {1, 0.000001f, 0.5f, 0.000001f, 2.0f},
        {0, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const auto &c : cases)
    {
        COP_TrackMotion motion;
        motion.scaleMode = c.mode;
        motion.sx = c.sx;
        motion.sy = c.sy;
        motion.angle = 0.5f;
        motion.tx = 0.1f;
        const COP_TrackMotion inverse = COPinvertTrackMotion(motion);
        EXPECT_FLOAT_EQ(inverse.sx, c.ix) << c.sx;
        EXPECT_FLOAT_EQ(inverse.sy, c.iy) << c.sy;
        EXPECT_EQ(inverse.angle, -0.5f);
        // The translation passes through unchanged, so the reversed shift of a stabilize has to be
        // applied outside this function.
        EXPECT_EQ(inverse.tx, 0.1f);
    }
}

// The tracker has four points, so Point9 cannot be found. In the offset case the point exists and
// only the expression "1/(" fails; its segment spans frames -10000 to 10000 and so covers frame
// 10.
TEST_F(COPMatchMove, MissingPointsAreParameterErrors)
{
    const struct
    {
        const char *what;
        std::string statements;
    } cases[] = {
        {"a new node", ""},
        {"a point that is gone", "  translationlist.point: \"/t:points.Point9\";\n"},
        {"a rotation without its pivot",
         "  translationlist.translation: 0;\n  rotationlist.rotation: 1;\n"},
        {"a scale mode beyond the menu", "  translationlist.translation: 0;\n"
                                         "  scalelist.scale: 5;\n"},
        {"an offset that cannot be evaluated",
         std::string(theTranslate) + "  translationlist.offset.x: constant 0@-10000 "
                                     "expression( \"1/(\" ) 0@10000 constant;\n"},
    };
    for (const auto &c : cases)
        for (const char *type : {"matchmove", "stabilize"})
        {
            SCOPED_TRACE(std::string(c.what) + " " + type);
            make(type, c.statements);
            errors();
            EXEC_ProcessList list;
            EXPECT_EQ(cook("n", list, at10()), nullptr);
            // Searched for rather than compared whole, because other messages, such as a parse
            // error from the expression, may stand beside it.
            EXPECT_NE(errors().find("Unable to get value for parameter"), std::string::npos);
        }

    // With every mode off the identity transform still cooks.
    make("stabilize", "  translationlist.translation: 0;\n");
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = cook("n", list, at10());
    ASSERT_TRUE(step) << errors();
    // The step must be a transform of its own even when it changes nothing, not the source's step
    // handed through.
    auto *op = dynamic_cast<IM_Transform *>(step->getOp());
    ASSERT_TRUE(op);
    // A position away from both the origin and the centre, so a stray scale about either would
    // move it.
    float x = 37, y = 11;
    op->getMatrix().transform(x, y);
    EXPECT_FLOAT_EQ(x, 37);
    EXPECT_FLOAT_EQ(y, 11);
}

TEST_F(COPMatchMove, TypesAndHelp)
{
    make("matchmove", "");
    for (const char *type : {"matchmove", "stabilize"})
    {
        OP_Creator *creator = COP_Table::get()->find(type);
        ASSERT_TRUE(creator) << type;
        const OP_Operator *op = creator->getOperator();
        EXPECT_EQ(op->getMinInputs(), 1u);
        EXPECT_EQ(op->getMaxInputs(), 2u);
    }
    // The help tables of the tracking and shape types.
    UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
    ASSERT_TRUE(help);
    for (const char *key : {"matchmove", "matchmove.track_node", "stabilize.scalelist.scale",
                            "stabilize.filtops.kaisa", "track.points.point.search_size.y",
                            "roto.add_alpha"})
        EXPECT_TRUE(help->find(key)) << key;
    EXPECT_STREQ(help->getPopupText("track.points"), "<left> to add a new track point");
    EXPECT_STREQ(help->getPopupText("roto.splines.spline_template.spline_channel_select"),
                 "Controls what channels in the image are modified");
    // A parameter without help text must give an empty string, not null; EXPECT_STREQ tells the
    // two apart.
    EXPECT_STREQ(help->getPopupText("matchmove.translationlist.point"), "");

    // The stabilize flavour's menus.
    make("stabilize", "  translationlist.translation: \"stabilize\";\n"
                      "  rotationlist.rotation: \"undo_rotation\";\n"
                      "  scalelist.scale: \"undo_dist_scale\";\n");
    // Zero is none of the expected values, so an evaluation that reports success without writing
    // its result still fails below.
    int translation = 0, rotation = 0, scale = 0;
    auto *n = get<COP_Stabilize>("n");
    ASSERT_TRUE(n);
    ASSERT_TRUE(n->evalInt("translationlist.translation", translation, UT_Frame(1.0f)));
    ASSERT_TRUE(n->evalInt("rotationlist.rotation", rotation, UT_Frame(1.0f)));
    ASSERT_TRUE(n->evalInt("scalelist.scale", scale, UT_Frame(1.0f)));
    EXPECT_EQ(translation, 1);
    EXPECT_EQ(rotation, 1);
    // The same number that selects distance scale in the Matrices cases.
    EXPECT_EQ(scale, 2);
    // A new node has run the flag rules: only the translation's point is
    // enabled.
    OP_Node *fresh = get<COP_Node>("n")->getParentNode()->createChild("matchmove", "fresh");
    ASSERT_TRUE(fresh);
    // No statements were read into this node, so its flags follow from the defaults: translation
    // on, rotation off.
    EXPECT_TRUE(fresh->findParm("translationlist.point")->getFlags() & PRM_Base::FLAG_ENABLED);
    EXPECT_FALSE(fresh->findParm("rotationlist.pivot_point")->getFlags() &
                 PRM_Base::FLAG_ENABLED);
}
