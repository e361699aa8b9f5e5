// Track-driven transforms: the parameter groups and menus, the readers of
// translation, rotation and scale from track points, the point menu, the
// flag rules and the "Temp Pre-comp" viewer output.

#include "COP_Network.h"
#include "COP_TestTransform.h"

#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_ActionViewerOutput.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the viewer-output requests it hears as "output,option".
class ViewerListener
{
public:
    ViewerListener() : myInterface(this) {}
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        // Messages of other classes or types are ignored, so heard holds viewer-output requests
        // alone, in the order they arrive.
        if (auto *action = dynamic_cast<OP_ActionViewerOutput *>(msg))
            if (action->getType() == OP_ACTION_VIEWER_OUTPUT)
                heard.push_back(std::to_string(action->getOutput()) + "," +
                                std::to_string(action->getOption()));
        return nullptr;
    }
    std::vector<std::string> heard;

private:
    MSG_OwnedInterface<ViewerListener> myInterface;
};

// Builds a project with two trackers of two points each, both fed by the source "plate", and the
// apply-track node "move" that the tests examine.
class COPApplyTrack : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        COPaddTestType<COP_TestSource>("src", "Source", 0, 0, 1, 1);
        OP_Creator *group = COP_Table::get()->find("group");
        ASSERT_TRUE(group);
        // The network has no parent, so it is the root from which paths such as "/track1" are
        // resolved.
        project.reset(new COP_Network("project1", nullptr, group->getOperator()));
        track1 = dynamic_cast<COP_Track *>(project->createChild("track", "track1"));
        track2 = dynamic_cast<COP_Track *>(project->createChild("track", "track2"));
        node = dynamic_cast<COP_ApplyTrack *>(project->createChild("matchmove", "move"));
        OP_Node *plate = project->createChild("src", "plate");
        // The casts above give null for a child of the wrong type as well as for one that was not
        // made, so this check covers both.
        ASSERT_TRUE(track1 && track2 && node && plate);
        // A tracker's first frame is its input's.
        ASSERT_TRUE(track1->setInput(0, plate) && track2->setInput(0, plate));
        COPaddTrackPoints(track1, 2);
        COPaddTrackPoints(track2, 2);
        // Discards anything reported during set-up, so that a later errors() holds only the test's
        // own messages.
        errors();
    }
    void TearDown() override
    {
        // The nodes must go before the base tear-down stops the layers they use. Left to the
        // member's destructor, they would be deleted only after that.
        project.reset();
        COP_Fixture::TearDown();
    }
    void set(const char *name, const char *text)
    {
        PRM_Parm *parm = node->getParm(name);
        ASSERT_TRUE(parm) << name;
        ASSERT_TRUE(parm->setString(text, UT_Frame(1.0f), true, true)) << name;
    }
    void setInt(const char *name, int value)
    {
        PRM_Parm *parm = node->getParm(name);
        ASSERT_TRUE(parm) << name;
        ASSERT_TRUE(parm->setInt(value, UT_Frame(1.0f), true, true)) << name;
    }
    // Point 1 of track1 from (x0, y0) at the first frame to (x1, y1) at 10.
    static void move(COP_Track *track, int point, float x0, float y0, float x1, float y1)
    {
        // Track and point are arguments, so this serves any point of either tracker. The tests
        // read at frame 10, which makes the first position the reference and the second the
        // current one.
        COPsetTrackPosition(track, point, UT_Frame(1.0f), x0, y0);
        COPsetTrackPosition(track, point, UT_Frame(10.0f), x1, y1);
    }
    bool enabled(const char *name)
    {
        return node->findParm(name)->getFlags() & PRM_Base::FLAG_ENABLED;
    }

    std::unique_ptr<COP_Network> project;
    COP_Track *track1 = nullptr, *track2 = nullptr;
    COP_ApplyTrack *node = nullptr;
    const UT_Frame at10{10.0f};
};

// Joins label and name of each item, so that one comparison checks texts, names and order
// together.
std::vector<std::string>
menuText(const PRM_NameList &items)
{
    std::vector<std::string> text;
    for (const PRM_Name &item : items)
        text.push_back(std::string(item.getLabel().buffer()) + "=" + item.getName().buffer());
    return text;
}

} // namespace

TEST_F(COPApplyTrack, GroupsAndMenus)
{
    PRM_DeclList decls;
    COP_ApplyTrack::addApplyTrackParms(&decls, true);
    // A null list is accepted, and the count that follows shows that this call added nothing to
    // decls.
    COP_ApplyTrack::addApplyTrackParms(nullptr, true);
    ASSERT_EQ(decls.entries(), 5);
    const char *groups[] = {"translationlist", "rotationlist", "scalelist", "filtops", "mbopts"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(decls(i).getName().buffer(), groups[i]);
    // The whole flag word is compared, so a single bit added or lost fails the test.
    EXPECT_EQ(decls(0).getFlags(), 0x8008000u);
    EXPECT_EQ(decls(1).getFlags(), 0x8000000u);
    const PRM_Decl *point = decls(1).find("pivot_point");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getBaseType(), PRM_TYPE_STRING);
    EXPECT_EQ(point->getFlags(), 0x80000000u);
    EXPECT_STREQ(point->getLabel().buffer(), "Pivot");

    // Defaults: translation on, rotation and scale off, offset (0, 0).
    int translation = -1, rotation = -1, scale = -1;
    float offset = -1;
    UT_CharString pointText;
    ASSERT_TRUE(node->evalInt("translationlist.translation", translation, UT_Frame(1.0f)));
    ASSERT_TRUE(node->evalInt("rotationlist.rotation", rotation, UT_Frame(1.0f)));
    ASSERT_TRUE(node->evalInt("scalelist.scale", scale, UT_Frame(1.0f)));
    ASSERT_TRUE(node->evalFloat("translationlist.offset.y", offset, UT_Frame(1.0f)));
    ASSERT_TRUE(node->evalString("translationlist.point", pointText, UT_Frame(1.0f)));
    EXPECT_EQ(translation, 1);
    EXPECT_EQ(rotation, 0);
    EXPECT_EQ(scale, 0);
    EXPECT_EQ(offset, 0.0f);
    EXPECT_TRUE(pointText.isEmpty());

    const struct
    {
        PRM_NameList *(*build)(bool);
        bool stabilize;
        std::vector<std::string> items;
    } menus[] = {
        {&COP_ApplyTrack::buildTranslationMenu, true,
         {"No Translation=no_translation", "Stabilize=stabilize"}},
        {&COP_ApplyTrack::buildTranslationMenu, false,
         {"No Translation=no_translation", "Match Move=match_move"}},
        {&COP_ApplyTrack::buildRotationMenu, true,
         {"No Rotation=no_rotation", "Undo Rotation=undo_rotation"}},
        {&COP_ApplyTrack::buildRotationMenu, false,
         {"No Rotation=no_rotation", "Match Rotation=match_rotation"}},
        {&COP_ApplyTrack::buildScaleMenu, true,
         {"No Scale=no_scale", "Undo Size Scale=undo_scale",
          "Undo Distance Scale=undo_dist_scale"}},
        {&COP_ApplyTrack::buildScaleMenu, false,
         {"No Scale=no_scale", "Match Size Scale=match_scale",
          "Match Distance Scale=match_dist_scale"}},
    };
    // Order matters as well as text, since the parameter holds an item's position: the Scale test
    // sets 1 for size and 2 for distance.
    for (const auto &m : menus)
    {
        // The builders return a list that the caller has to delete.
        std::unique_ptr<PRM_NameList> items(m.build(m.stabilize));
        EXPECT_EQ(menuText(*items), m.items);
    }
}

TEST_F(COPApplyTrack, TrackPointMenu)
{
    PRM_NameList items;
    // Two trackers with two points each give four items, grouped by tracker. An item's name is the
    // node's path, a colon and the point's parameter path, the same form that the other tests
    // store in the point parameters.
    COP_ApplyTrack::buildTrackPointMenu(items, &node->getAddress(), "translationlist.point");
    EXPECT_EQ(menuText(items),
              (std::vector<std::string>{"track1 Point1=/track1:points.Point1",
                                        "track1 Point2=/track1:points.Point2",
                                        "track2 Point1=/track2:points.Point1",
                                        "track2 Point2=/track2:points.Point2"}));
    unsigned count = 0;
    EXPECT_TRUE(COP_ApplyTrack::getPointCount(track1, count));
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(COP_ApplyTrack::getPointCount(nullptr, count));
    EXPECT_TRUE(COP_ApplyTrack::isTrackNode(track2));
    EXPECT_FALSE(COP_ApplyTrack::isTrackNode(node));

    // Only an apply-track owner gets items.
    for (const MSG_Address *owner : {&track1->getAddress(), (const MSG_Address *)nullptr})
    {
        PRM_NameList none;
        COP_ApplyTrack::buildTrackPointMenu(none, owner, "points");
        EXPECT_TRUE(none.empty());
    }
}

TEST_F(COPApplyTrack, Translation)
{
    move(track1, 1, 0.40f, 0.50f, 0.45f, 0.52f);
    set("translationlist.point", "/track1:points.Point1");
    // From frame 1 to frame 10 the point moves by 0.45 - 0.40 = 0.05 in x and 0.52 - 0.50 = 0.02
    // in y. Inverting negates this motion but not the offset: with an offset of 0.1 the inverted x
    // is -0.05 + 0.1 = 0.05, where negating the sum would give -0.15.
    const struct
    {
        bool invert;
        float offsetX;
        float dx, dy;
    } cases[] = {
        {false, 0.0f, 0.05f, 0.02f},
        {true, 0.0f, -0.05f, -0.02f},
        {false, 0.1f, 0.15f, 0.02f},
        {true, 0.1f, 0.05f, -0.02f},
    };
    for (const auto &t : cases)
    {
        SCOPED_TRACE(testing::Message() << "invert " << t.invert << " offset " << t.offsetX);
        ASSERT_TRUE(node->getParm("translationlist.offset.x")
                        ->setFloat(t.offsetX, UT_Frame(1.0f), true, true));
        bool on = false;
        float dx = 0, dy = 0;
        ASSERT_TRUE(node->getTranslation(t.invert, at10, on, dx, dy));
        EXPECT_TRUE(on);
        EXPECT_NEAR(dx, t.dx, 1e-5);
        EXPECT_NEAR(dy, t.dy, 1e-5);
    }
    // Off: nothing moves, the offset included.
    setInt("translationlist.translation", 0);
    // The variables start at values the reader must replace, so this also shows that it writes its
    // results when translation is off.
    bool on = true;
    float dx = 1, dy = 1;
    ASSERT_TRUE(node->getTranslation(false, at10, on, dx, dy));
    EXPECT_FALSE(on);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPApplyTrack, Rotation)
{
    // The pivot stays at (0.5, 0.5) while the reference point goes from 0.1 along x to 0.1 along y
    // from it. The direction turns from (0.1, 0) to (0, 0.1), which is a quarter turn, expected
    // below as +pi/2 radians.
    move(track1, 1, 0.5f, 0.5f, 0.5f, 0.5f);
    move(track1, 2, 0.6f, 0.5f, 0.5f, 0.6f);
    set("rotationlist.pivot_point", "/track1:points.Point1");
    set("rotationlist.reference_point", "/track1:points.Point2");
    bool on = true;
    float angle = 1, px = 0, py = 0;
    // Rotation is off by default, so the angle is reset to 0, yet the call succeeds and still
    // writes the pivot: px goes from 0 to 0.5.
    ASSERT_TRUE(node->getRotation(at10, on, angle, px, py));
    EXPECT_FALSE(on);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(px, 0.5f);
    setInt("rotationlist.rotation", 1);
    ASSERT_TRUE(node->getRotation(at10, on, angle, px, py));
    EXPECT_TRUE(on);
    EXPECT_NEAR(angle, 3.14159265f / 2, 1e-5);
    EXPECT_NEAR(px, 0.5f, 1e-6);
    EXPECT_NEAR(py, 0.5f, 1e-6);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPApplyTrack, Scale)
{
    set("scalelist.reference_a_point", "/track1:points.Point1");
    set("scalelist.reference_b_point", "/track2:points.Point1");
    // Size mode compares each axis: the x gap grows from 0.2 to 0.4, giving 2, and the y gap stays
    // 0.1, giving 1, about point a at frame 10. Distance mode compares straight lines: sqrt(0.4² +
    // 0.1²) = sqrt(0.17) over sqrt(0.2² + 0.1²) = sqrt(0.05), about 1.84 on both axes, around the
    // midpoint (0.4, 0.25).
    const struct
    {
        const char *what;
        // a and b are the two reference points, with 0 for frame 1 and 1 for frame 10.
        float a0[2], b0[2], a1[2], b1[2];
        int mode;
        float sx, sy, cx, cy;
    } cases[] = {
        {"size", {0.2f, 0.2f}, {0.4f, 0.3f}, {0.2f, 0.2f}, {0.6f, 0.3f}, 1, 2, 1, 0.2f, 0.2f},
        {"distance", {0.2f, 0.2f}, {0.4f, 0.3f}, {0.2f, 0.2f}, {0.6f, 0.3f}, 2,
         std::sqrt(0.17f) / std::sqrt(0.05f), std::sqrt(0.17f) / std::sqrt(0.05f), 0.4f, 0.25f},
        {"coincident size", {0.3f, 0.3f}, {0.3f, 0.3f}, {0.2f, 0.2f}, {0.6f, 0.3f}, 1, 1, 1,
         0.2f, 0.2f},
        {"coincident distance", {0.3f, 0.3f}, {0.3f, 0.3f}, {0.2f, 0.2f}, {0.6f, 0.3f}, 2, 1, 1,
         0.5f, 0.5f},
        {"collapsed distance", {0.2f, 0.2f}, {0.4f, 0.3f}, {0.5f, 0.5f}, {0.5f, 0.5f}, 2, 1, 1,
         0.5f, 0.5f},
    };
    // Points that coincide at frame 1 leave no gap to divide by, so the scale is 1. Distance mode
    // then uses the centre (0.5, 0.5) instead of the midpoint (0.4, 0.25), while size mode keeps
    // point a. Points that collapse at frame 10 also give 1, not 0.
    for (const auto &t : cases)
    {
        SCOPED_TRACE(t.what);
        // Every row keys the same two frames again, so it replaces the positions of the row
        // before. The references lie on different trackers, which shows that a scale can be read
        // across two nodes.
        move(track1, 1, t.a0[0], t.a0[1], t.a1[0], t.a1[1]);
        move(track2, 1, t.b0[0], t.b0[1], t.b1[0], t.b1[1]);
        setInt("scalelist.scale", t.mode);
        int mode = -1;
        float sx = 0, sy = 0, cx = 0, cy = 0;
        ASSERT_TRUE(node->getScale(at10, mode, sx, sy, cx, cy));
        EXPECT_EQ(mode, t.mode);
        EXPECT_NEAR(sx, t.sx, 1e-4);
        EXPECT_NEAR(sy, t.sy, 1e-4);
        EXPECT_NEAR(cx, t.cx, 1e-5);
        EXPECT_NEAR(cy, t.cy, 1e-5);
    }

    // Mode 0 leaves the scale as it was; a mode beyond the menu fails
    // without a report.
    setInt("scalelist.scale", 0);
    int mode = -1;
    // 7 is not a scale these points would give, so finding it afterwards shows that nothing was
    // written. The centre is written even so: cx goes from 0 to 0.5.
    float sx = 7, sy = 7, cx = 0, cy = 0;
    ASSERT_TRUE(node->getScale(at10, mode, sx, sy, cx, cy));
    EXPECT_EQ(sx, 7.0f);
    EXPECT_EQ(cx, 0.5f);
    setInt("scalelist.scale", 3);
    EXPECT_FALSE(node->getScale(at10, mode, sx, sy, cx, cy));
    EXPECT_EQ(errors(), "");
}

TEST_F(COPApplyTrack, UnresolvedPoints)
{
    // A real node of the wrong type, so that "/other" resolves and fails only because it is not a
    // tracker.
    OP_Node *other = project->createChild("matchmove", "other");
    ASSERT_TRUE(other);
    // Each entry fails at a different step: no text, no parameter part, a part too many, a node
    // that does not exist, a node of the wrong type, a point beyond the two that were added, and a
    // parameter of another kind.
    const char *references[] = {
        "",
        "/track1",
        "/track1:points.Point1:x",
        "/nothing:points.Point1",
        "/other:points.Point1",  // not a track node
        "/track1:points.Point9",
        "/track1:translationlist", // a parameter that is no point
    };
    for (const char *reference : references)
    {
        SCOPED_TRACE(reference);
        set("translationlist.point", reference);
        bool on = false;
        float dx = 0, dy = 0;
        EXPECT_FALSE(node->getTranslation(false, at10, on, dx, dy));
        // errors() also empties the list, so every reference has to produce its own message.
        EXPECT_NE(errors().find("Unable to get value for parameter"), std::string::npos);
    }
    OP_Node *found = nullptr;
    unsigned index = 9;
    set("translationlist.point", "/track2:points.Point2");
    ASSERT_TRUE(node->findTrackPoint("translationlist.point", at10, found, index));
    EXPECT_EQ(found, track2);
    // The index counts from 0 while the names count from 1, so "Point2" is 1.
    EXPECT_EQ(index, 1u);
}

TEST_F(COPApplyTrack, FlagRules)
{
    // With the defaults, translation is on and the other two are off, so only the translation
    // group's point and offset are enabled.
    node->updateParmFlags();
    EXPECT_TRUE(enabled("translationlist.point"));
    EXPECT_TRUE(enabled("translationlist.offset"));
    EXPECT_FALSE(enabled("rotationlist.pivot_point"));
    EXPECT_FALSE(enabled("scalelist.reference_b_point"));
    setInt("translationlist.translation", 0);
    setInt("scalelist.scale", 2);
    // Run by hand after the changes, so the checks do not depend on whether setting a value runs
    // the rules by itself.
    node->updateParmFlags();
    EXPECT_FALSE(enabled("translationlist.offset"));
    EXPECT_TRUE(enabled("scalelist.reference_a_point"));
    EXPECT_TRUE(enabled("scalelist.reference_b_point"));
    // The menu stays enabled when translation is off; otherwise it could not be switched on again.
    EXPECT_TRUE(enabled("translationlist.translation"));
    // The filter group's own rules are not run.
    EXPECT_TRUE(enabled("filtops.filttype"));

    // A deleted node (a track, say) runs the rules again.
    setInt("rotationlist.rotation", 1);
    // Cleared by hand although rotation is now on, so only a new run of the rules can set the flag
    // again.
    node->setParmFlag("rotationlist.pivot_point", PRM_Base::FLAG_ENABLED, false);
    OP_NotifyTarget deleted(track2->getAddress(), OP_NOTIFY_DELETED, track2->getAddress());
    // The notice is passed straight to the handler and track2 itself stays alive. A returned
    // message belongs to the caller, and deleting null does nothing.
    delete node->handleMessage(&deleted);
    EXPECT_TRUE(enabled("rotationlist.pivot_point"));
}

TEST_F(COPApplyTrack, TempPreCompOutput)
{
    ViewerListener viewer;
    // Has to be registered before the second input is connected, or the request made by that
    // connection would be missed.
    node->addListener(viewer.getAddress());
    OP_Node *plate = project->createChild("src", "plate2");
    ASSERT_TRUE(node->setInput(0, track1));

    int index = -1, kind = -1;
    UT_CharString label;
    // Input 0 alone gives no extra output, and the viewer default is then index 0 with kind 1.
    // Connecting input 1 is what adds the output and changes the default to index 1 with kind 2.
    EXPECT_EQ(node->getNumViewerOutputs(), 0);
    node->getViewerDefault(index, kind);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(kind, 1);

    ASSERT_TRUE(node->setInput(1, plate));
    // Requests are looked at only after the queue has been dispatched. The comparison with a
    // one-entry list also shows that the connection caused exactly one request.
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(viewer.heard, std::vector<std::string>{"2,0"});
    EXPECT_EQ(node->getNumViewerOutputs(), 1);
    node->getViewerDefault(index, kind);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(kind, 2);
    node->getViewerOutputLabel(0, label);
    EXPECT_STREQ(label.buffer(), "Temp Pre-comp");
    label = "kept";
    // Index 3 lies beyond the single output, so the label passed in must come back unchanged.
    node->getViewerOutputLabel(3, label);
    EXPECT_STREQ(label.buffer(), "kept");

    // Disabled, the output goes away.
    node->setDisabled(true);
    EXPECT_EQ(node->getNumViewerOutputs(), 0);
    node->getViewerOutputLabel(0, label);
    // While the node is disabled, output 0 gets a general label that replaces "kept", unlike the
    // index out of range above, which left the label alone.
    EXPECT_STREQ(label.buffer(), "Viewer Output 0");
    node->setDisabled(false);

    // Drops the earlier request, so the list checked below holds only what follows; disconnecting
    // input 1 must then ask for "1,0" once.
    viewer.heard.clear();
    ASSERT_TRUE(node->setInput(1, nullptr));
    MSG_Queue::get()->dispatch(0);
    EXPECT_EQ(viewer.heard, std::vector<std::string>{"1,0"});
    EXPECT_EQ(node->getNumViewerOutputs(), 0);
}
