// The morph node's overlay in process: the curve arithmetic of the
// connection handles, the view mask, the connect mode and the new
// connections it makes, dragging and deleting connection ends, and
// connections whose shapes are missing.

#include "CIV_HandleTestSupport.h"

#include "CIV_MorphBezierObject.h"
#include "CIV_MorphConObject.h"
#include "CIV_MorphMath.h"
#include "CIV_MorphOverlay.h"
#include "CIV_ShapeValues.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_Morph.h"
#include "IV_Notify.h"
#include "IV_OverlayObject.h"
#include "IV_ViewInfo.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_ActionKeyShape.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmSet.h"
#include "OP_ActionShapePoints.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyParmOneItem.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "RE_Event.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "UI_Action.h"
#include "UT_CharString.h"
#include "UT_ValueMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

typedef std::vector<std::pair<float, float>> Corners;
typedef std::vector<std::string> Lines;

// One point as a shape stores it. In a connection's points the same pair means something else: x
// is the place on the source curve and y the place on the target curve, as fractions of the way
// along.
UT_Value
xy(float x, float y)
{
    return CIVshapeValue(x, y);
}

// Corner points as a shape's control values, closed or open, with the
// tangents at the thirds of each straight edge (so that the curve
// parameter runs evenly along each edge).
CIV_MorphValues
shapeOf(const Corners &pts, bool closed)
{
    // Each edge adds its start point and two tangents, so n points give 3n values when closed and
    // 3n - 2 when open. The open line from (0, 0) to (1, 0) becomes (0, 0), (1/3, 0), (2/3, 0),
    // (1, 0): 4 values. A closed square has 12.
    CIV_MorphValues values;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
    {
        const auto &p = pts[i];
        values.push_back(xy(p.first, p.second));
        // An open shape ends with its last point; the tangents of an edge back to the start belong
        // to a closed one.
        if (i + 1 == n && !closed)
            break;
        // The remainder joins the last point to the first, so the closing edge gets its tangents
        // like the others.
        const auto &q = pts[(i + 1) % n];
        const float dx = q.first - p.first, dy = q.second - p.second;
        values.push_back(xy(p.first + dx / 3.0f, p.second + dy / 3.0f));
        values.push_back(xy(p.first + 2.0f * dx / 3.0f, p.second + 2.0f * dy / 3.0f));
    }
    return values;
}

// Repeats the first point at the end, so that the last edge of a closed curve has an end point in
// the list too: the square's 12 values become 13. The list must not be empty, as front() needs a
// value.
CIV_MorphValues
withClosingCopy(CIV_MorphValues values)
{
    values.push_back(values.front());
    return values;
}

// Makes connection points from plain pairs. Unlike shapeOf() it adds no tangents, so two pairs
// stay two values.
CIV_MorphValues
pairs(const Corners &values)
{
    CIV_MorphValues out;
    for (const auto &v : values)
        out.push_back(xy(v.first, v.second));
    return out;
}

} // namespace

// --- The arithmetic ----------------------------------------------------------

TEST(CIVMorphMath, References)
{
    // The name is what follows the first colon, so later colons belong to it. Text without a colon
    // counts as a name already, and null gives an empty name.
    EXPECT_EQ(CIVmorphReferenceName("/morph1:E"), "E");
    EXPECT_EQ(CIVmorphReferenceName("/a:b:c"), "b:c") << "the part after the first colon";
    EXPECT_EQ(CIVmorphReferenceName("E"), "E");
    EXPECT_EQ(CIVmorphReferenceName(nullptr), "");
    // The first part of the path is dropped when another follows it: /proj/group/morph1 becomes
    // /group/morph1. A path with a single part, as in the last line, is kept whole.
    EXPECT_EQ(CIVmorphReference("/proj/morph1", "E"), "/morph1:E");
    EXPECT_EQ(CIVmorphReference("/proj/group/morph1", "E"), "/group/morph1:E");
    EXPECT_EQ(CIVmorphReference("/morph1", "E"), "/morph1:E");
}

// On a closed curve t wraps by whole turns, on an open one it is clamped to 0 to 1. With four
// edges, t = -2.125 wraps to 0.875, and 0.875 * 4 = 3.5 is the middle of the fourth edge, from (0,
// 1) to (0, 0), hence (0, 0.5).
TEST(CIVMorphMath, PointOnCurve)
{
    const CIV_MorphValues open2 = shapeOf({{0.0f, 0.0f}, {1.0f, 0.0f}}, false);
    ASSERT_EQ(open2.size(), 4u);
    // A square of 4 points, 13 values with the closing copy: c = 4.
    const CIV_MorphValues square =
        withClosingCopy(shapeOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true));
    ASSERT_EQ(square.size(), 13u);
    struct Case
    {
        const char *name;
        const CIV_MorphValues *curve;
        bool closed;
        float t;
        bool placed;
        float x, y;
    };
    // A single cubic segment needs four values: two points and two tangents. Lists of none, one
    // and three values therefore have no segment to evaluate and must be refused.
    const CIV_MorphValues empty, one{xy(0.5f, 0.5f)},
        three{xy(0, 0), xy(0, 0), xy(1, 1)};
    const Case cases[] = {
        {"open, mid-segment", &open2, false, 0.5f, true, 0.5f, 0.0f},
        {"open, clamped below", &open2, false, -0.5f, true, 0.0f, 0.0f},
        {"open, clamped above", &open2, false, 1.7f, true, 1.0f, 0.0f},
        {"closed, a quarter", &square, true, 0.25f, true, 1.0f, 0.0f},
        {"closed, 1.25 wraps to 0.25", &square, true, 1.25f, true, 1.0f, 0.0f},
        {"closed, -0.25 wraps to 0.75", &square, true, -0.25f, true, 0.0f, 1.0f},
        {"closed, -2.125 wraps to 0.875", &square, true, -2.125f, true, 0.0f, 0.5f},
        {"no value", &empty, false, 0.5f, false, 0, 0},
        {"one value", &one, true, 0.5f, false, 0, 0},
        {"three values", &three, false, 0.5f, false, 0, 0},
        {"not a number", &open2, false, std::nanf(""), false, 0, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The outputs start at a value no case expects, so a refusing call that still wrote to
        // them would be noticed.
        float x = -7.0f, y = -7.0f;
        ASSERT_EQ(CIVmorphPointOnCurve(*c.curve, c.closed, c.t, x, y), c.placed);
        if (!c.placed)
        {
            EXPECT_EQ(x, -7.0f) << "nothing written";
            continue;
        }
        EXPECT_NEAR(x, c.x, 1e-5);
        EXPECT_NEAR(y, c.y, 1e-5);
    }
}

// A new connection gets four points, each a source and a target fraction. Open shapes use thirds
// from end to end; closed shapes start at their highest point and go round in quarter steps. The
// reversed flags say which of the two shapes is followed against its own direction, so that both
// are passed in the same sense.
TEST(CIVMorphMath, StartPointsAndInitialConnections)
{
    const float pi = 3.14159265f;
    // A chord is an open line of length 0.3 from the middle of the image at the given angle. The
    // angle between two chords decides whether the target is reversed, and it must be taken the
    // shorter way round: 10 and 200 degrees are 170 apart, while 350 and 10 are 20 apart and not
    // 340.
    auto chord = [&](float degrees) {
        const float a = degrees * pi / 180.0f;
        return shapeOf({{0.5f, 0.5f}, {0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a)}},
                       false);
    };
    struct Case
    {
        const char *name;
        CIV_MorphValues source, target;
        bool closed;
        const char *points;
        bool sourceReversed, targetReversed;
    };
    // Squares running counter-clockwise (y up) and clockwise; the top edge
    // has two points equally high, of which the leftmost starts.
    const Corners ccw{{0.2f, 0.2f}, {0.6f, 0.2f}, {0.6f, 0.6f}, {0.2f, 0.6f}};
    const Corners cw{{0.2f, 0.2f}, {0.2f, 0.6f}, {0.6f, 0.6f}, {0.6f, 0.2f}};
    const Corners peak{{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}};
    // In the first closed case the counter-clockwise square has its top left point at index 3, so
    // it starts at 3 / 4 = 0.75 and falls; the clockwise one has it at index 1, starts at 0.25 and
    // rises. The triangle's peak is index 2 of 3, so it starts at 0.667 and reaches -0.083 after
    // three steps: the values are not wrapped, which keeps them in order.
    const Case cases[] = {
        {"open chords at 10 and 200 degrees", chord(10), chord(200), false,
         "(0 1) (0.333 0.667) (0.667 0.333) (1 0)", false, true},
        {"open chords at 10 and 80 degrees", chord(10), chord(80), false,
         "(0 0) (0.333 0.333) (0.667 0.667) (1 1)", false, false},
        {"open chords at 350 and 10 degrees (340 apart)", chord(350), chord(10), false,
         "(0 0) (0.333 0.333) (0.667 0.667) (1 1)", false, false},
        {"closed: leftmost top point, both senses", shapeOf(ccw, true), shapeOf(cw, true), true,
         "(0.75 0.25) (0.5 0.5) (0.25 0.75) (0 1)", true, false},
        {"closed: a single top point", shapeOf(peak, true), shapeOf(ccw, true), true,
         "(0.667 0.75) (0.417 0.5) (0.167 0.25) (-0.083 0)", true, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        CIV_MorphValues points;
        // Both flags start as the opposite of what is expected, so a call that leaves one
        // unwritten fails the case.
        bool sr = !c.sourceReversed, tr = !c.targetReversed;
        CIVmorphInitialPoints(c.source, c.closed, c.target, points, sr, tr);
        EXPECT_EQ(CIVformatValues(points), c.points);
        EXPECT_EQ(sr, c.sourceReversed);
        EXPECT_EQ(tr, c.targetReversed);
    }

    // Ties within 0.00001 go to the leftmost; a higher point wins even
    // when it lies further right.
    float t = -1.0f;
    bool reversed = true;
    ASSERT_TRUE(CIVmorphFindStartPoint(
        shapeOf({{0.8f, 0.5f}, {0.7f, 0.500005f}, {0.3f, 0.5f}, {0.5f, 0.1f}}, true), t,
        reversed));
    // Here 0.500005 lies within the tolerance of 0.5, so three points tie and the one at x 0.3
    // wins: index 2 of 4 is 0.5. In the next call 0.5001 is clearly higher and wins alone: index 1
    // of 4 is 0.25.
    EXPECT_FLOAT_EQ(t, 0.5f);
    ASSERT_TRUE(CIVmorphFindStartPoint(
        shapeOf({{0.8f, 0.5f}, {0.7f, 0.5001f}, {0.3f, 0.5f}, {0.5f, 0.1f}}, true), t, reversed));
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_FALSE(CIVmorphFindStartPoint(CIV_MorphValues{xy(0, 0)}, t, reversed));
}

// CIVmorphMoveEnds() moves the selected ends along one curve and stops them at the nearest
// unselected neighbour, so that the order of the points never turns over. On a closed curve the
// neighbour of the last end is the first one, a turn further on: an end at 0.9 moved by 0.5 stops
// at 0.1 + 1 = 1.1 and not at 1.4.
TEST(CIVMorphMath, MovingEnds)
{
    struct Case
    {
        const char *name;
        Corners points;
        // One entry per point, not 0 for a selected end. With all of them selected on a closed
        // curve no fixed neighbour is left, so the whole set may travel on past 1.
        CIV_MorphSelection selection;
        float dx;
        // With reversed set, a positive dx makes the value smaller, since the values fall as the
        // index rises: 0.6 moved by 0.5 would go to 0.1 and is held at the next end, 0.3.
        bool reversed, cyclic;
        // 0 moves the source fractions and 1 the target fractions; the other half of each pair
        // stays as it is.
        int component;
        const char *after;
    };
    const Case cases[] = {
        {"open: the last end stops at 1", {{0.2f, 0}, {0.9f, 0}}, {0, 1}, 0.5f, false, false, 0,
         "(0.2 0) (1 0)"},
        {"open: stops at the next unselected end", {{0.2f, 0}, {0.5f, 0}, {0.8f, 0}},
         {1, 0, 0}, 0.6f, false, false, 0, "(0.5 0) (0.5 0) (0.8 0)"},
        {"open: down, stops at 0", {{0.2f, 0}, {0.5f, 0}}, {1, 0}, -0.6f, false, false, 0,
         "(0 0) (0.5 0)"},
        {"open, reversed: the values fall with the index", {{0, 1}, {0, 0.6f}, {0, 0.3f}},
         {0, 1, 0}, 0.5f, true, false, 1, "(0 1) (0 0.3) (0 0.3)"},
        {"open, reversed: the other way", {{0, 1}, {0, 0.6f}, {0, 0.3f}}, {0, 1, 0}, -0.2f, true,
         false, 1, "(0 1) (0 0.8) (0 0.3)"},
        {"closed: the last end wraps to the first, a turn on", {{0.1f, 0}, {0.9f, 0}},
         {0, 1}, 0.5f, false, true, 0, "(0.1 0) (1.1 0)"},
        {"closed: the first end wraps back to the last", {{0.1f, 0}, {0.9f, 0}}, {1, 0},
         -0.5f, false, true, 0, "(-0.1 0) (0.9 0)"},
        {"closed: all selected, no limit", {{0.1f, 0}, {0.6f, 0}}, {1, 1}, 0.7f, false, true, 0,
         "(0.8 0) (1.3 0)"},
        {"closed: an end below 0 stops at its neighbour at 0", {{0, -0.1f}, {0, 0}, {0, 0.5f}},
         {1, 0, 0}, 0.3f, false, true, 1, "(0 0) (0 0) (0 0.5)"},
        {"unselected ends stay; a tiny move writes nothing", {{0.2f, 0}, {0.5f, 0}}, {0, 1},
         0.000001f, false, false, 0, "(0.2 0) (0.5 0)"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        CIV_MorphValues points = pairs(c.points);
        CIVmorphMoveEnds(points, c.dx, c.selection, c.reversed, c.component, c.cyclic);
        EXPECT_EQ(CIVformatValues(points), c.after);
    }
    // A travel of more than half a turn is replaced by the shorter one the other way: 0.7 - 1 =
    // -0.3. Exactly half a turn is kept as it comes.
    EXPECT_NEAR(CIVmorphWrapTravel(0.7f), -0.3f, 1e-6);
    EXPECT_NEAR(CIVmorphWrapTravel(-0.7f), 0.3f, 1e-6);
    EXPECT_NEAR(CIVmorphWrapTravel(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(CIVmorphWrapTravel(-0.2f), -0.2f, 1e-6);
}

// --- The overlay -------------------------------------------------------------

namespace {

// What went to the node, a line per request: bloc begins with their
// labels, set values with their parameter's name, keyed shapes with their
// frame and values, point deletions with their index lists and list
// removals.
class Recorder : public CIV_LineRecorder
{
public:
    std::string name(const PRM_Id &id) const
    {
        // Named when the lines are taken: a new entry's parameters are
        // known only afterwards.
        return "#" + std::to_string(id.getValue()) + "#";
    }
    // Takes the lines from the base and puts the remembered parameter names in place of the
    // numbers. An id with no remembered name stays visible as its number, so the expected lines
    // fail to match instead of hiding it.
    Lines take()
    {
        Lines out = CIV_LineRecorder::take();
        for (std::string &line : out)
            for (const auto &n : names)
            {
                // The mark on both sides keeps short numbers apart from longer ones: #4# is not
                // found inside #42#.
                const std::string key = "#" + std::to_string(n.first) + "#";
                // Runs until the key is gone from the line, so a name must not contain its own key
                // or the loop would not end.
                for (size_t at; (at = line.find(key)) != std::string::npos;)
                    line.replace(at, key.size(), n.second);
            }
        return out;
    }
    // From a parameter's id to the name shown in the lines, filled by remember(). The same member
    // of two entries gets the same name, so a line tells the kind of parameter and not which entry
    // it belongs to.
    std::map<uint32_t, std::string> names;

protected:
    // Adds its words to what the line already holds, as the expected lines begin with send or
    // post. The order of the casts does not matter as long as no message is of two of these types;
    // false means that the message is not one of them.
    bool describe(const MSG_Message &msg, std::string &line) override
    {
        char frame[32];
        if (auto *key = dynamic_cast<const OP_ActionKeyShape *>(&msg))
        {
            // %g drops zeros after the point, so frame 1 reads @1 as the expected lines have it
            // and not @1.000000.
            std::snprintf(frame, sizeof(frame), "%g", float(key->getSample()));
            line += "addkeyshape " + name(key->getParmId()) + " @" + frame + " " +
                    CIVformatValues(key->getValues());
        }
        else if (auto *set = dynamic_cast<const OP_ActionParmSet *>(&msg))
        {
            const UT_Value &v = set->getValue();
            line += "setparm " + name(set->getParmId()) + " " +
                    (v.getType() == UT_Value::STRING ? std::string(v.getString())
                                                     : std::to_string(v.getInt()));
        }
        else if (auto *item = dynamic_cast<const OP_ActionParmOneItem *>(&msg))
            line += std::string("dellistparm ") + item->getParmName().buffer();
        else
            return false;
        return true;
    }
};

// A morph node "m1" shown in a viewer of 101 x 101, its overlay opened by
// open().
class CIVMorph : public CIV_HandleFixture<Recorder>
{
protected:
    CIVMorph() : CIV_HandleFixture(101, 101, false) {}
    void SetUp() override
    {
        CIV_HandleFixture::SetUp();
        if (HasFatalFailure())
            return;
        morph = dynamic_cast<COP_Morph *>(make("morph", "m1"));
        ASSERT_NE(morph, nullptr);
        state->setBufferNode(morph, 0);
        state->updateViewInfo(101, 101);
    }
    // The overlay is built on state, so it has to be released while state still exists.
    void dropObjects() override { overlay.reset(); }
    // Shapes and connections added before open() are found when the overlay is attached. What is
    // added directly to the node afterwards reaches it through nodeChanged() or a list message.
    void open()
    {
        overlay = std::make_unique<CIV_MorphOverlay>(state.get(), nullptr);
        overlay->setOverlayName("morph");
        ASSERT_TRUE(overlay->attachSource(nullptr));
    }
    // A press and release on the overlay with the pick value.
    void pick(uint32_t value)
    {
        // Press and release carry the same pick value, which is what the overlay goes by: the
        // position stays at the middle of the image whatever shape is meant.
        RE_Event p = event(RE_Event::LEFT_PRESS, 0.5f, 0.5f, 0, value);
        overlay->leftPress(p);
        RE_Event r = event(RE_Event::LEFT_RELEASE, 0.5f, 0.5f, 0, value);
        overlay->leftRelease(r);
    }
    PRM_NamedVarList *list(const char *name)
    {
        return dynamic_cast<PRM_NamedVarList *>(morph->getParmList(name));
    }
    // The newest entry, as new ones are added at the end. The list must not be empty: with no
    // entries the unsigned count minus one would wrap to a huge index.
    PRM_List *last(const char *name)
    {
        PRM_NamedVarList *l = list(name);
        return dynamic_cast<PRM_List *>(l->getParm(l->getNumParms() - 1));
    }
    // Has to be called before the lines are taken, since the names are filled in by take(). A
    // member that the entry does not have is passed over silently.
    void remember(PRM_List *entry, const char *member)
    {
        if (const PRM_Base *p = entry->findChild(member))
            recorder.names[p->getId().getValue()] = member;
    }
    void setInt(PRM_List *entry, const char *member, int value)
    {
        auto *parm = dynamic_cast<PRM_Parm *>(entry->findChild(member));
        ASSERT_NE(parm, nullptr) << member;
        parm->setValue(UT_Value(value), UT_Frame(1.0f), true, false);
    }
    void setText(PRM_List *entry, const char *member, const std::string &value)
    {
        auto *parm = dynamic_cast<PRM_Parm *>(entry->findChild(member));
        ASSERT_NE(parm, nullptr) << member;
        parm->setValue(UT_Value(value.c_str()), UT_Frame(1.0f), true, false);
    }
    // A "splines" entry; its name.
    std::string addShape(const Corners &corners, bool closed, int type = 0)
    {
        // The entry is made first and then found as the last of the list, so nothing else may add
        // a spline in between. The shape is set at frame 1 without a key, then its closing and its
        // type: 0 for a source, 1 for a target, 2 for a boundary.
        morph->addSpline(nullptr);
        PRM_List *entry = last("splines");
        auto *shape = dynamic_cast<PRM_Shape *>(entry->findChild("spline"));
        shape->setShapeAt(shapeOf(corners, closed), UT_Frame(1.0f), false);
        setInt(entry, "spline_closed", closed ? 1 : 0);
        setInt(entry, "spline_type", type);
        for (const char *member : {"spline_type", "spline_direction", "spline"})
            remember(entry, member);
        // The returned name is what connections refer to, by way of reference(); it is not an
        // index and stays valid when entries before it are removed.
        return list("splines")->getGroupName(list("splines")->getNumGroups() - 1);
    }
    // Built with the function under test in CIVMorphMath, so the text matches what the overlay
    // writes and reads, with the node's path before the colon.
    std::string reference(const std::string &name) const
    {
        return CIVmorphReference(morph->getFullPath().buffer(), name.c_str());
    }
    // A "connections" entry between two entries, with its points.
    PRM_List *addConnection(const std::string &from, const std::string &to, const Corners &pts)
    {
        // pts holds one pair for each connection point, the source fraction first. The two
        // references decide on which shapes the fractions are measured, so the shapes must have
        // been added before their names can be passed here.
        morph->addConnection(nullptr);
        PRM_List *entry = last("connections");
        setText(entry, "connection_spline_references.source", reference(from));
        setText(entry, "connection_spline_references.destination", reference(to));
        auto *points = dynamic_cast<PRM_Shape *>(entry->findChild("connection_points"));
        points->setShapeAt(pairs(pts), UT_Frame(1.0f), false);
        remember(entry, "connection_points");
        return entry;
    }
    // For entries made by the overlay itself, whose ids the test could not know before. It goes
    // through the whole list again, which is harmless for entries already remembered, as they get
    // the same names.
    void newConnections()
    {
        for (unsigned i = 0; i < list("connections")->getNumParms(); ++i)
        {
            auto *entry = dynamic_cast<PRM_List *>(list("connections")->getParm(i));
            remember(entry, "connection_points");
            remember(entry, "connection_spline_references.source");
            remember(entry, "connection_spline_references.destination");
        }
    }

    std::unique_ptr<CIV_MorphOverlay> overlay;
    COP_Morph *morph = nullptr;
};

// Both squares run counter-clockwise from their bottom left point, so the leftmost top point is
// index 3 and a connection between them starts at 0.75 on each.
const Corners theSquare{{0.2f, 0.2f}, {0.4f, 0.2f}, {0.4f, 0.4f}, {0.2f, 0.4f}};
const Corners theOtherSquare{{0.6f, 0.6f}, {0.8f, 0.6f}, {0.8f, 0.8f}, {0.6f, 0.8f}};

} // namespace

TEST_F(CIVMorph, ViewMaskAndRoles)
{
    // A value already there is kept; a fresh one is 255 and goes with the
    // overlay.
    state->getExtraValues().set("morph_view_mode", UT_Value(7), true);
    open();
    EXPECT_EQ(overlay->getViewMode(), 7);
    overlay.reset();
    // -99 is what tableInt() gives for a key that is not in the table: the overlay removed the
    // mask even though it had found it there and not made it.
    EXPECT_EQ(tableInt("morph_view_mode"), -99);
    open();
    EXPECT_EQ(overlay->getViewMode(), 255);
    EXPECT_EQ(tableInt("morph_view_mode"), 255);

    const std::string a = addShape(theSquare, true, 0);
    const std::string b = addShape(theOtherSquare, true, 1);
    addShape({{0.1f, 0.9f}, {0.9f, 0.9f}, {0.5f, 0.95f}}, true, 2);
    addConnection(a, b, {{0, 0}, {0.5f, 0.5f}});
    // The three shapes and the connection went straight into the node while the overlay was open,
    // so it is told to read the node again.
    overlay->nodeChanged();
    ASSERT_EQ(overlay->getShapes().size(), 3u);
    EXPECT_EQ(overlay->getConnections().size(), 1u);
    // Each role in its own colour of the gadget palette (at its defaults):
    // the source, destination and boundary colours.
    ASSERT_TRUE(SI_ColorPaletteOverlayGadget::start());
    SI_ColorPaletteOverlayGadget::get()->setProjectName("Morph");
    const UT_Color colours[] = {UT_Color(UT_Color::RGB, 0.8f, 0.2f, 0.2f),
                                UT_Color(UT_Color::RGB, 0.2f, 0.2f, 0.8f),
                                UT_Color(UT_Color::RGB, 0.2f, 0.8f, 0.2f)};
    for (int i = 0; i < 3; ++i)
    {
        auto *shape = dynamic_cast<CIV_MorphBezierObject *>(overlay->getShapes()[size_t(i)]);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->getSplineType(), i);
        UT_Color c = shape->getColor(0);
        // The shape may hand out its colour in another colour model; it is turned into RGB before
        // the components are compared.
        c.setType(UT_Color::RGB);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c[k], colours[i][k], 1e-4) << i;
    }
    SI_ColorPaletteOverlayGadget::stop();

    // Sources and targets only: no boundary shape, no connection.
    setTable("morph_view_mode", 3);
    EXPECT_EQ(overlay->getShapes().size(), 2u);
    EXPECT_EQ(overlay->getConnections().size(), 0u);
    // The mask is a set of bits: 1 for sources, 2 for targets and 8 for connections. 3 | 8 is 11,
    // which brings the connection back and still leaves out the boundary shape. The mask 2 further
    // down leaves one shape, the target.
    setTable("morph_view_mode", 3 | 8);
    EXPECT_EQ(overlay->getShapes().size(), 2u);
    ASSERT_EQ(overlay->getConnections().size(), 1u) << "the rebuild shows the connection";
    EXPECT_EQ(overlay->getConnections()[0]->getPoints().size(), 2u);
    setTable("morph_view_mode", 2);
    EXPECT_EQ(overlay->getShapes().size(), 1u);
    EXPECT_EQ(overlay->getShapes()[0]->getNumPoints(), 4);
}

// Connect mode has two stages. It waits for a first shape; once a click on one is complete it
// waits for a second that fits it, and that one makes the connection. Anything else at the second
// stage drops the first pick. The third shape is open and serves as the one that does not fit a
// closed first pick.
TEST_F(CIVMorph, ConnectModePicks)
{
    addShape(theSquare, true);
    addShape(theOtherSquare, true);
    addShape({{0.1f, 0.9f}, {0.5f, 0.9f}}, false);
    open();
    setTable("figure_mode", 7);
    ASSERT_EQ(overlay->getFigureMode(), 7);
    const uint32_t none = 0;

    // A press beside the shapes while the first is awaited does nothing.
    pick(none);
    EXPECT_TRUE(overlay->isPickingFirst());
    // The first pick: now the open shape cannot be picked, the other
    // closed one can.
    pick(CIV_MorphOverlay::shapePick(0));
    // The stage changes when the button is released, not at the press. The drag further down
    // depends on this, as it can still take a pressed shape back.
    EXPECT_FALSE(overlay->isPickingFirst());
    EXPECT_EQ(overlay->getFirstShape(), 0);
    EXPECT_TRUE(overlay->canPickShape(1));
    EXPECT_FALSE(overlay->canPickShape(2)) << "open after closed";
    // A press on it counts as one beside the shapes: it cancels, back to
    // the first pick, nothing made.
    pick(CIV_MorphOverlay::shapePick(2));
    EXPECT_TRUE(overlay->isPickingFirst());
    EXPECT_EQ(overlay->getFirstShape(), -1);
    EXPECT_TRUE(overlay->canPickShape(2));
    EXPECT_EQ(list("connections")->getNumParms(), 0u);

    // Dragging off the pressed shape withdraws the pick; the release then
    // keeps waiting for a first shape.
    RE_Event p = event(RE_Event::LEFT_PRESS, 0.3f, 0.2f, 0, CIV_MorphOverlay::shapePick(1));
    overlay->leftPress(p);
    // The shape is already noted at the press, so it can be shown as picked, but the pick counts
    // only if the pointer is on that same shape at the release.
    EXPECT_EQ(overlay->getFirstShape(), 1);
    RE_Event d = event(RE_Event::MOTION, 0.5f, 0.9f, 0, CIV_MorphOverlay::shapePick(2));
    overlay->leftDrag(d);
    EXPECT_EQ(overlay->getFirstShape(), -1);
    RE_Event back = event(RE_Event::MOTION, 0.3f, 0.2f, 0, CIV_MorphOverlay::shapePick(1));
    overlay->leftDrag(back);
    EXPECT_EQ(overlay->getFirstShape(), 1) << "back on it";
    overlay->leftDrag(d);
    RE_Event r = event(RE_Event::LEFT_RELEASE, 0.5f, 0.9f, 0, CIV_MorphOverlay::shapePick(2));
    overlay->leftRelease(r);
    EXPECT_TRUE(overlay->isPickingFirst());
    EXPECT_EQ(overlay->getFirstShape(), -1);
    EXPECT_EQ(list("connections")->getNumParms(), 0u);

    // Hovering in connect mode names the shape under the pointer.
    RE_Event m = event(RE_Event::MOTION, 0.3f, 0.2f, 0, CIV_MorphOverlay::shapePick(1));
    overlay->mouseMove(m);
    EXPECT_EQ(overlay->getHoverShape(), 1);
    RE_Event off = event(RE_Event::MOTION, 0.9f, 0.1f, 0, 0);
    overlay->mouseMove(off);
    // Moving to a place without a shape clears the hover again; -1 means none here, as it does for
    // the first pick.
    EXPECT_EQ(overlay->getHoverShape(), -1);
}

// Both clicks go through pick(), and the recorded lines are compared in full, order included: the
// bloc begins, the two references are set, then the points are keyed, then type and direction of
// the shapes follow, and the bloc ends. The cases share one node, so each adds its entry to those
// of the cases before it.
TEST_F(CIVMorph, NewConnections)
{
    const std::string a = addShape(theSquare, true);
    const std::string b = addShape(theOtherSquare, true);
    const std::string c = addShape({{0.1f, 0.9f}, {0.5f, 0.9f}}, false);
    const std::string d = addShape({{0.9f, 0.1f}, {0.6f, 0.05f}}, false);
    open();
    setTable("figure_mode", 7);
    recorder.take();

    struct Case
    {
        const char *name;
        int first, second;
        bool autoKey;
        // For shape 0 with itself both columns read 0.75 0.5 0.25 0, the start at the top left
        // point and three quarter steps back. The third case joins chords of 0 and about 189
        // degrees, roughly 171 apart, so the target fractions fall from 1 to 0 while the source's
        // rise.
        Lines writes;  // after the two references
    };
    const Case cases[] = {
        {"a shape to itself: a boundary, keyed at frame 1 only",
         0,
         0,
         false,
         {"send addkeyshape connection_points @1 (0.75 0.75) (0.5 0.5) (0.25 0.25) (0 0)",
          "send setparm spline_type 2", "send setparm spline_direction 1"}},
        {"two closed shapes, auto key on at frame 5: keyed there too",
         0,
         1,
         true,
         {"send addkeyshape connection_points @5 (0.75 0.75) (0.5 0.5) (0.25 0.25) (0 0)",
          "send addkeyshape connection_points @1 (0.75 0.75) (0.5 0.5) (0.25 0.25) (0 0)",
          "send setparm spline_direction 1", "send setparm spline_type 1",
          "send setparm spline_direction 1"}},
        {"open chords pointing apart: the target runs backwards",
         2,
         3,
         false,
         {"send addkeyshape connection_points @1 (0 1) (0.333 0.667) (0.667 0.333) (1 0)",
          "send setparm spline_type 1", "send setparm spline_direction 1"}},
    };
    const std::string names[] = {a, b, c, d};
    for (const Case &k : cases)
    {
        SCOPED_TRACE(k.name);
        state->setAutoKey(k.autoKey, 0);
        // Frame 5 is used with auto key so that the current frame differs from frame 1; at frame 1
        // the two keys of the second case could not be told apart.
        state->setCurrentTime(UT_Frame(k.autoKey ? 5.0f : 1.0f));
        const unsigned before = list("connections")->getNumParms();
        pick(CIV_MorphOverlay::shapePick(k.first));
        pick(CIV_MorphOverlay::shapePick(k.second));
        ASSERT_EQ(list("connections")->getNumParms(), before + 1);
        // Must come before take(), or the lines of the new entry would still show numbers in place
        // of connection_points and the two references.
        newConnections();
        Lines expected{"send begin new morph connection",
                       "send setparm connection_spline_references.source " +
                           reference(names[k.first]),
                       "send setparm connection_spline_references.destination " +
                           reference(names[k.second])};
        expected.insert(expected.end(), k.writes.begin(), k.writes.end());
        expected.push_back("send end");
        EXPECT_EQ(recorder.take(), expected);
        EXPECT_TRUE(overlay->isPickingFirst());
    }
}

// In connect mode a shape that another connection already joins to a second shape is no candidate,
// and a press on it is treated like one beside the shapes. Outside that mode the connection does
// not matter.
TEST_F(CIVMorph, ConnectedShapesCannotBePicked)
{
    const std::string a = addShape(theSquare, true);
    const std::string b = addShape(theOtherSquare, true);
    addShape({{0.1f, 0.1f}, {0.3f, 0.1f}, {0.2f, 0.3f}}, true);
    addConnection(a, b, {{0, 0}});
    open();
    EXPECT_TRUE(overlay->canPickShape(0)) << "outside connect mode the shapes are editable";
    setTable("figure_mode", 7);
    EXPECT_FALSE(overlay->canPickShape(0));
    EXPECT_FALSE(overlay->canPickShape(1));
    EXPECT_TRUE(overlay->canPickShape(2));
    pick(CIV_MorphOverlay::shapePick(0));
    EXPECT_TRUE(overlay->isPickingFirst()) << "a connected shape is no pick";
    // A shape added meanwhile is pickable, connected or not as it is.
    addShape({{0.5f, 0.5f}, {0.6f, 0.5f}, {0.6f, 0.6f}}, true);
    // The message names the list and the new entry, so the overlay can add one shape. The connect
    // rules must then be applied to this shape too, which the checks below look at together with
    // the old ones.
    OP_NotifyParmOneItem added(morph->getAddress(), OP_NOTIFY_LIST_ITEM_ADDED,
                               list("splines")->getId(), last("splines")->getId());
    delete overlay->handleMessage(&added);
    ASSERT_EQ(overlay->getShapes().size(), 4u);
    EXPECT_TRUE(overlay->canPickShape(3));
    EXPECT_TRUE(
        dynamic_cast<CIV_MorphBezierObject *>(overlay->getShapes()[3])->getConnectOverride());
    EXPECT_FALSE(overlay->canPickShape(0));
    // Leaving connect mode gives the shapes their own editability back.
    setTable("figure_mode", 3);
    // In connect mode the pick rules override a shape's own editability. Shape 0 was refused there
    // because of its connection, so it shows that the override is really lifted.
    EXPECT_TRUE(overlay->getShapes()[0]->isEditable());
}

// In a connection the pick kind 1 is a source end, 2 a target end and 3 the lines; the second
// number is the point. Both lines run from x 0.1 to 0.9, a length of 0.8, so a fraction is (x -
// 0.1) / 0.8 and x 0.5 is 0.5.
TEST_F(CIVMorph, DraggingEnds)
{
    // Two open horizontal lines, one above the other; the connection's
    // ends at thirds of both.
    const std::string a = addShape({{0.1f, 0.3f}, {0.9f, 0.3f}}, false);
    const std::string b = addShape({{0.1f, 0.7f}, {0.9f, 0.7f}}, false);
    addConnection(a, b, {{0, 0}, {0.5f, 0.5f}, {1, 1}});
    addConnection(a, b, {{0.25f, 0.25f}});
    addConnection(a, b, {{0.75f, 0.75f}});
    open();
    ASSERT_EQ(overlay->getConnections().size(), 3u);
    CIV_MorphConObject *first = overlay->getConnections()[0];
    CIV_MorphConObject *second = overlay->getConnections()[1];
    CIV_MorphConObject *locked = overlay->getConnections()[2];
    locked->setLocked(true);
    setTable("figure_mode", 8);
    recorder.take();

    // A press on the middle source end selects it alone; a drag moves it
    // along its curve and never past the next unselected end.
    RE_Event p = event(RE_Event::LEFT_PRESS, 0.5f, 0.3f, 0, IV_OverlayObject::makePick(1, 1));
    first->leftPress(p);
    EXPECT_EQ(first->getSourceSelection(), (CIV_MorphSelection{0, 1, 0}));
    RE_Event d = event(RE_Event::MOTION, 0.7f, 0.35f, 0, IV_OverlayObject::makePick(1, 1));
    first->leftDrag(d);
    // The pointer is at (0.7, 0.35), a little off the line, and the end takes the nearest place on
    // the curve: (0.7 - 0.1) / 0.8 = 0.75.
    EXPECT_NEAR(first->getPoints()[1].getFloatElement(0), 0.75f, 0.02f);
    EXPECT_NEAR(first->getPoints()[1].getFloatElement(1), 0.5f, 1e-6) << "the target end stays";
    RE_Event far = event(RE_Event::MOTION, 0.95f, 0.3f, 0, IV_OverlayObject::makePick(1, 1));
    first->leftDrag(far);
    EXPECT_NEAR(first->getPoints()[1].getFloatElement(0), 1.0f, 1e-3) << "stops at the end";
    RE_Event u = event(RE_Event::LEFT_RELEASE, 0.95f, 0.3f, 0, IV_OverlayObject::makePick(1, 1));
    first->leftRelease(u);
    // One write, of the one connection that moved, posted as frame 1's
    // value of the unanimated points.
    Lines lines = recorder.take();
    Lines writes;
    // Just the key shapes are counted, as the lines that begin and end the blocs are recorded too.
    for (const std::string &line : lines)
        if (line.find("addkeyshape") != std::string::npos)
            writes.push_back(line);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], "post addkeyshape connection_points @1 (0 0) (1 0.5) (1 1)");

    // A click on the lines selects every end of that connection; Shift
    // adds the other connection's end; a drag moves all selected ends by
    // the same fraction, the locked connection's not at all.
    RE_Event lp = event(RE_Event::LEFT_PRESS, 0.1f, 0.5f, 0, IV_OverlayObject::makePick(3, 0));
    second->leftPress(lp);
    EXPECT_EQ(second->getSourceSelection(), (CIV_MorphSelection{1}));
    EXPECT_EQ(second->getTargetSelection(), (CIV_MorphSelection{1}));
    EXPECT_EQ(first->getSourceSelection(), (CIV_MorphSelection{0, 0, 0}));
    // The box covers the whole image and true adds to the selection, so both movable connections
    // are now selected at all their ends. The locked one is left out even though its ends lie in
    // the box.
    overlay->selectPointsInBox(true, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(first->getSourceSelection(), (CIV_MorphSelection{1, 1, 1}));
    EXPECT_EQ(locked->getSourceSelection(), (CIV_MorphSelection{0})) << "locked";
    RE_Event p2 = event(RE_Event::LEFT_PRESS, 0.3f, 0.7f, 0, IV_OverlayObject::makePick(2, 0));
    second->leftPress(p2);
    RE_Event d2 = event(RE_Event::MOTION, 0.26f, 0.7f, 0, IV_OverlayObject::makePick(2, 0));
    second->leftDrag(d2);
    // The target end goes from x 0.3 to 0.26, which is -0.04 / 0.8 = -0.05 of the line, so 0.25
    // becomes 0.2. The press was on an end already selected, so it kept the selection, and the
    // same -0.05 reaches the source ends and the other connection, where 1 becomes 0.95.
    EXPECT_NEAR(second->getPoints()[0].getFloatElement(1), 0.2f, 1e-3);
    EXPECT_NEAR(second->getPoints()[0].getFloatElement(0), 0.2f, 1e-3) << "its source end too";
    EXPECT_NEAR(first->getPoints()[1].getFloatElement(0), 0.95f, 1e-3) << "another connection";
    // At 0 there is no room for the step of -0.05, so this end stays while the others of the same
    // drag move on.
    EXPECT_NEAR(first->getPoints()[0].getFloatElement(0), 0.0f, 1e-6) << "clamped at 0";
    EXPECT_NEAR(locked->getPoints()[0].getFloatElement(0), 0.75f, 1e-6) << "locked";
    RE_Event u2 = event(RE_Event::LEFT_RELEASE, 0.26f, 0.7f, 0, IV_OverlayObject::makePick(2, 0));
    second->leftRelease(u2);
    writes.clear();
    for (const std::string &line : recorder.take())
        if (line.find("addkeyshape") != std::string::npos)
            writes.push_back(line);
    EXPECT_EQ(writes.size(), 2u) << "one write per moved connection, none for the locked one";
}

TEST_F(CIVMorph, ClosedCurveDragTakesTheShorterWay)
{
    const std::string a = addShape(theSquare, true);
    const std::string b = addShape(theOtherSquare, true);
    addConnection(a, b, {{0.1f, 0.1f}});
    open();
    setTable("figure_mode", 8);
    CIV_MorphConObject *con = overlay->getConnections()[0];
    // The square's bottom edge is its first quarter: from 0.1 to 0.8 of
    // the way round is 0.7, the shorter way back 0.3.
    RE_Event p = event(RE_Event::LEFT_PRESS, 0.28f, 0.2f, 0, IV_OverlayObject::makePick(1, 0));
    // At the press the end is at 0.1 of the way round: (0.28 - 0.2) / 0.2 = 0.4 of the bottom
    // edge, and 0.4 / 4 = 0.1.
    con->leftPress(p);
    RE_Event d = event(RE_Event::MOTION, 0.2f, 0.36f, 0, IV_OverlayObject::makePick(1, 0));
    con->leftDrag(d);
    // The pointer's (0.2, 0.36) is a fifth down the left edge, 0.75 + 0.2 / 4 = 0.8. The travel of
    // 0.7 is turned into -0.3 and 0.1 - 0.3 = -0.2. That is the same place as 0.8, and the value
    // is kept below 0 and not wrapped.
    EXPECT_NEAR(con->getPoints()[0].getFloatElement(0), -0.2f, 0.01f);
    RE_Event u = event(RE_Event::LEFT_RELEASE, 0.2f, 0.36f, 0, IV_OverlayObject::makePick(1, 0));
    con->leftRelease(u);
}

TEST_F(CIVMorph, DeletingPoints)
{
    const std::string a = addShape({{0.1f, 0.3f}, {0.9f, 0.3f}}, false);
    const std::string b = addShape({{0.1f, 0.7f}, {0.9f, 0.7f}}, false);
    addConnection(a, b, {{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {1, 1}});
    open();
    setTable("figure_mode", 8);
    CIV_MorphConObject *con = overlay->getConnections()[0];
    // A source end of point 1 and a target end of point 3 are selected. One selected end is enough
    // for the whole point to go, so both halves of points 1 and 3 disappear and three of five
    // points are left.
    con->selectEnd(1, 1, true);
    con->selectEnd(2, 3, true);
    recorder.take();
    UI_Action del(MSG_Address(), UI_Action::DELETE);
    overlay->handleMessage(&del);
    EXPECT_EQ(CIVformatValues(con->getPoints()), "(0 0) (0.5 0.5) (1 1)");
    Lines lines = recorder.take();
    ASSERT_GE(lines.size(), 3u);
    // One undo step: the removed points, then the points left.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
              (Lines{"post begin morph connection change", "post points 1 3"}));
    EXPECT_EQ(lines.back(), "post end");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "post addkeyshape connection_points @1 (0 0) (0.5 0.5) (1 1)"),
              lines.end());
    EXPECT_EQ(overlay->getConnections().size(), 1u);

    // Every point: the connection's entry goes with its handles.
    overlay->selectPointsInBox(false, 0.0f, 1.0f, 0.0f, 1.0f);
    // deleteSelected() called directly leaves the object in place even with no point left, so it
    // can be given points again. The overlay's DELETE action goes further and removes the entry.
    EXPECT_TRUE(con->deleteSelected());
    con->setPoints(pairs({{0, 0}, {1, 1}}));
    overlay->selectPointsInBox(false, 0.0f, 1.0f, 0.0f, 1.0f);
    recorder.take();
    overlay->handleMessage(&del);
    EXPECT_EQ(overlay->getConnections().size(), 0u);
    // No key shape is written when nothing is left; the entry itself is removed in the same undo
    // step. con must not be used after this, as its handles are gone from the overlay.
    EXPECT_EQ(recorder.take(),
              (Lines{"post begin morph connection change", "post points 0 1",
                     "post dellistparm connections", "post end"}));
}

// The references are texts and can name a shape that does not exist. The connection then keeps its
// stored fractions, but the end without a curve has no position and so cannot be pressed or
// dragged, while the end on the other shape works as before.
TEST_F(CIVMorph, MissingShapes)
{
    const std::string a = addShape({{0.1f, 0.3f}, {0.9f, 0.3f}}, false);
    const std::string b = addShape({{0.1f, 0.7f}, {0.9f, 0.7f}}, false);
    PRM_List *entry = addConnection(a, b, {{0.5f, 0.5f}});
    open();
    setTable("figure_mode", 8);
    CIV_MorphConObject *con = overlay->getConnections()[0];
    float x, y;
    ASSERT_TRUE(con->endPosition(2, 0, x, y));
    EXPECT_NEAR(y, 0.7f, 1e-5);

    // The target names nothing now: that end has no curve and is not
    // there; the source end stays.
    setText(entry, "connection_spline_references.destination", reference("gone"));
    // The text was set directly on the parameter, so the object has to read the node again before
    // it knows the changed reference.
    con->loadFromNode();
    EXPECT_TRUE(con->getTargetCurve().empty());
    EXPECT_FALSE(con->endPosition(2, 0, x, y));
    EXPECT_TRUE(con->endPosition(1, 0, x, y));
    recorder.take();
    RE_Event p = event(RE_Event::LEFT_PRESS, 0.5f, 0.7f, 0, IV_OverlayObject::makePick(2, 0));
    con->leftPress(p);
    EXPECT_EQ(con->getTargetSelection(), (CIV_MorphSelection{0})) << "nothing pressed";
    EXPECT_NE(con->getGrabFeel(), con);
    RE_Event d = event(RE_Event::MOTION, 0.2f, 0.7f, 0, IV_OverlayObject::makePick(2, 0));
    con->leftDrag(d);
    // The press did not grab anything, so the drag after it must change neither the fraction nor
    // the node.
    EXPECT_NEAR(con->getPoints()[0].getFloatElement(1), 0.5f, 1e-6);
    EXPECT_TRUE(recorder.take().empty());

    // Back under its name, it shows again.
    setText(entry, "connection_spline_references.destination", reference(b));
    con->loadFromNode();
    EXPECT_TRUE(con->endPosition(2, 0, x, y));
    // A shape connected to itself shows no lines, only its ends.
    setText(entry, "connection_spline_references.destination", reference(a));
    con->loadFromNode();
    EXPECT_TRUE(con->isSameShape());
}

// An animated connection may be changed on one of its keys, or at any frame with auto key on.
// Between keys without auto key there is no key to hold the change, so the drag must leave no
// trace in the node.
TEST_F(CIVMorph, CommitsAndKeys)
{
    const std::string a = addShape({{0.1f, 0.3f}, {0.9f, 0.3f}}, false);
    const std::string b = addShape({{0.1f, 0.7f}, {0.9f, 0.7f}}, false);
    PRM_List *entry = addConnection(a, b, {{0.5f, 0.5f}});
    auto *points = dynamic_cast<PRM_Shape *>(entry->findChild("connection_points"));
    // Two keys make the points animated. Frame 10 is then a key and frame 5 lies between the two.
    ASSERT_TRUE(points->setKey(pairs({{0.5f, 0.5f}}), UT_Frame(1.0f), false, 0));
    ASSERT_TRUE(points->setKey(pairs({{0.5f, 0.5f}}), UT_Frame(10.0f), false, 0));
    open();
    CIV_MorphConObject *con = overlay->getConnections()[0];
    EXPECT_TRUE(con->isAnimated());
    struct Case
    {
        const char *name;
        float frame;
        bool autoKey;
        bool canChange;
        Lines writes;
    };
    const Case cases[] = {
        {"animated, on a key", 10, false, true,
         {"post addkeyshape connection_points @10 (0.6 0.5)"}},
        {"animated, between keys: nothing written", 5, false, false, {}},
        {"animated, between keys with auto key", 5, true, true,
         {"post addkeyshape connection_points @5 (0.6 0.5)"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        state->setCurrentTime(UT_Frame(c.frame));
        state->setAutoKey(c.autoKey, 0);
        // Read again after the frame and auto key have changed, so that the case starts from the
        // node's points and not from the last drag.
        con->loadFromNode();
        EXPECT_EQ(con->canChangeNow(), c.canChange);
        recorder.take();
        // The source end from the middle to 0.6 of its line.
        RE_Event p = event(RE_Event::LEFT_PRESS, 0.5f, 0.3f, 0, IV_OverlayObject::makePick(1, 0));
        con->leftPress(p);
        // On the line from 0.1 to 0.9, x 0.58 is (0.58 - 0.1) / 0.8 = 0.6, the source value in the
        // expected lines.
        RE_Event d = event(RE_Event::MOTION, 0.58f, 0.3f, 0, IV_OverlayObject::makePick(1, 0));
        con->leftDrag(d);
        RE_Event u = event(RE_Event::LEFT_RELEASE, 0.58f, 0.3f, 0, IV_OverlayObject::makePick(1, 0));
        con->leftRelease(u);
        Lines writes;
        Lines lines = recorder.take();
        for (const std::string &line : lines)
            if (line.find("addkeyshape") != std::string::npos)
                writes.push_back(line);
        EXPECT_EQ(writes, c.writes);
        // The bloc is opened even when no key follows. In that case too the object ends up
        // unmodified, so the dragged points do not linger as a change still to be written.
        EXPECT_EQ(lines.front(), "post begin morph connection change");
        EXPECT_FALSE(con->isModified());
    }
}

// A shape drawn over input 0 becomes a source and one drawn over input 1 a target. The viewer's
// source is set before the drag, as the overlay takes the role from the image shown.
TEST_F(CIVMorph, NewShapesTakeTheRoleOfTheImageShown)
{
    open();
    struct Case
    {
        const char *name;
        int kind, index;  // the viewer's source for the buffer
        const char *type;
    };
    const Case cases[] = {
        {"the source image", 0, 0, "send setparm spline_type 0"},
        {"the target image (input 1)", 0, 1, "send setparm spline_type 1"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        state->setViewerSource(c.kind, c.index, false, false, 0);
        setTable("figure_mode", 2);
        recorder.take();
        const unsigned before = list("splines")->getNumParms();
        RE_Event p = event(RE_Event::LEFT_PRESS, 0.2f, 0.2f);
        overlay->leftPress(p);
        RE_Event d = event(RE_Event::MOTION, 0.4f, 0.5f);
        overlay->leftDrag(d);
        RE_Event r = event(RE_Event::LEFT_RELEASE, 0.4f, 0.5f);
        overlay->leftRelease(r);
        ASSERT_EQ(list("splines")->getNumParms(), before + 1);
        // The drag made the entry, so its ids can be named only now, and this must happen before
        // take().
        remember(last("splines"), "spline_type");
        remember(last("splines"), "spline_closed");
        const Lines lines = recorder.take();
        // Four bloc begins come first, and the closing and the type follow somewhere after them;
        // their order is left open, which is why they are searched for.
        ASSERT_GE(lines.size(), 6u);
        // One undo step: the shape, its closing and its role inside the
        // new entry.
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
                  (Lines{"send begin new shape", "send begin new morph shape",
                         "send begin morph change", "send begin shape created"}));
        EXPECT_NE(std::find(lines.begin(), lines.end(), "send setparm spline_closed 1"),
                  lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.type), lines.end());
        auto *shape = dynamic_cast<CIV_MorphBezierObject *>(overlay->getShapes().back());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->getSplineType(), c.index ? 1 : 0);
    }
}

TEST_F(CIVMorph, ContinuousDragsAndBoxSelection)
{
    const std::string a = addShape({{0.1f, 0.3f}, {0.9f, 0.3f}}, false);
    const std::string b = addShape({{0.1f, 0.7f}, {0.9f, 0.7f}}, false);
    addConnection(a, b, {{0.25f, 0.25f}, {0.5f, 0.5f}});
    addConnection(a, b, {{0.75f, 0.75f}});
    open();
    ASSERT_EQ(overlay->getConnections().size(), 2u);
    CIV_MorphConObject *first = overlay->getConnections()[0];
    CIV_MorphConObject *second = overlay->getConnections()[1];
    EXPECT_EQ(first->getSubsamples(), 50) << "read, though not drawn";
    setTable("figure_mode", 8);

    // A box dragged by the pointer over the overlay round the first
    // connection's source ends; Shift adds the other's target end.
    auto band = [&](float u0, float v0, float u1, float v1, unsigned keys) {
        RE_Event p = event(RE_Event::LEFT_PRESS, u0, v0, keys);
        overlay->leftPress(p);
        RE_Event d = event(RE_Event::MOTION, u1, v1, keys);
        overlay->leftDrag(d);
        RE_Event r = event(RE_Event::LEFT_RELEASE, u1, v1, keys);
        overlay->leftRelease(r);
    };
    band(0.2f, 0.2f, 0.6f, 0.4f, 0);
    // The source ends at 0.25 and 0.5 lie at x 0.3 and 0.5 on the lower line, y 0.3, inside the
    // box. The target ends have the same x but y 0.7, which is above it.
    EXPECT_EQ(first->getSourceSelection(), (CIV_MorphSelection{1, 1}));
    EXPECT_EQ(first->getTargetSelection(), (CIV_MorphSelection{0, 0}));
    band(0.6f, 0.6f, 0.8f, 0.8f, RE_Event::SHIFT_KEY);
    // The second connection's target end at 0.75 is at (0.7, 0.7), inside this box. The first
    // connection's target end at 0.5 is at x 0.5 and stays outside, so it is not added.
    EXPECT_EQ(second->getTargetSelection(), (CIV_MorphSelection{1}));
    EXPECT_EQ(first->getSourceSelection(), (CIV_MorphSelection{1, 1})) << "kept with Shift";
    band(0.6f, 0.6f, 0.8f, 0.8f, 0);
    EXPECT_EQ(first->getSourceSelection(), (CIV_MorphSelection{0, 0})) << "without Shift";
    EXPECT_EQ(second->getTargetSelection(), (CIV_MorphSelection{1}));

    // In continuous update every step writes, inside one drag bloc, at
    // most once for each connection that has a selected end.
    env->incrementViewerUpdates();
    recorder.take();
    RE_Event p = event(RE_Event::LEFT_PRESS, 0.7f, 0.7f, 0, IV_OverlayObject::makePick(2, 0));
    second->leftPress(p);
    // The three steps take the target end from 0.75 to 0.775, 0.8 and 0.85, as 0.8 of x makes one
    // full line.
    for (float u : {0.72f, 0.74f, 0.78f})
    {
        RE_Event d = event(RE_Event::MOTION, u, 0.7f, 0, IV_OverlayObject::makePick(2, 0));
        second->leftDrag(d);
    }
    RE_Event r = event(RE_Event::LEFT_RELEASE, 0.78f, 0.7f, 0, IV_OverlayObject::makePick(2, 0));
    second->leftRelease(r);
    // Undoes the increment above, so that the count of continuous updates is balanced again before
    // the lines are looked at.
    env->decrementViewerUpdates();
    const Lines lines = recorder.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "post begin morph change");
    EXPECT_EQ(lines.back(), "post end");
    int writes = 0;
    for (const std::string &line : lines)
        if (line.find("addkeyshape") != std::string::npos)
        {
            ++writes;
            EXPECT_EQ(line.find("(0.75 0.75)"), std::string::npos) << "it moved: " << line;
        }
    EXPECT_EQ(writes, 3) << "one per step, none at the release: nothing left to write";
    EXPECT_NEAR(second->getPoints()[0].getFloatElement(1), 0.85f, 0.01f);
    // The source half of the point was not selected by the box or the press, so the steps leave it
    // alone.
    EXPECT_NEAR(second->getPoints()[0].getFloatElement(0), 0.75f, 1e-6);
}

// Picks are indices into the list of shapes, and the list can change between two clicks or while
// connections are shown. The overlay has to follow the list messages so that an index it remembers
// goes on naming the same shape.
TEST_F(CIVMorph, PicksAndConnectionsFollowTheLists)
{
    addShape(theSquare, true);
    const std::string b = addShape(theOtherSquare, true);
    const std::string c = addShape({{0.1f, 0.1f}, {0.3f, 0.1f}, {0.2f, 0.3f}}, true);
    open();
    setTable("figure_mode", 7);
    pick(CIV_MorphOverlay::shapePick(1));
    ASSERT_EQ(overlay->getFirstShape(), 1);

    // The first shape in the list goes between the two clicks: the first
    // pick still names the same shape, now the first in the list.
    PRM_NamedVarList *splines = list("splines");
    // The id is copied before the entry is removed, as the message sent afterwards still needs it.
    const PRM_Id gone = splines->getParm(0)->getId();
    ASSERT_TRUE(splines->removeGroup(gone));
    OP_NotifyParmOneItem removed(morph->getAddress(), OP_NOTIFY_LIST_ITEM_REMOVED,
                                 splines->getId(), gone);
    delete overlay->handleMessage(&removed);
    ASSERT_EQ(overlay->getShapes().size(), 2u);
    // The picked shape was at index 1, and with index 0 removed it is now at 0. Without the shift
    // the first pick would name the last shape, and the click below on index 1 would join that
    // shape to itself.
    EXPECT_EQ(overlay->getFirstShape(), 0);
    recorder.take();
    pick(CIV_MorphOverlay::shapePick(1));
    const Lines lines = recorder.take();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(lines[1].rfind(' ') + 1), reference(b)) << "the source";
    EXPECT_EQ(lines[2].substr(lines[2].rfind(' ') + 1), reference(c)) << "the destination";

    // A connection entry added, hidden, shown, locked and removed.
    setTable("figure_mode", 8);
    PRM_List *entry = addConnection(b, c, {{0, 0}});
    OP_NotifyParmOneItem added(morph->getAddress(), OP_NOTIFY_LIST_ITEM_ADDED,
                               list("connections")->getId(), entry->getId());
    // Counted after the clicks above, so the checks hold whatever they left in the list of
    // connections.
    const size_t before = overlay->getConnections().size();
    delete overlay->handleMessage(&added);
    ASSERT_EQ(overlay->getConnections().size(), before + 1);
    CIV_MorphConObject *object = overlay->getConnections().back();
    EXPECT_EQ(object->getPointsParm(), entry->findChild("connection_points")->getId());
    entry->setFlag(PRM_Base::FLAG_LOCKED, true);
    OP_NotifyParmFlag locked(morph->getAddress(), OP_NOTIFY_FLAG_CHANGED, entry->getId(),
                             PRM_Base::FLAG_LOCKED);
    delete overlay->handleMessage(&locked);
    EXPECT_TRUE(object->isLocked());
    entry->setFlag(PRM_Base::FLAG_VISIBLE, false);
    OP_NotifyParmFlag hidden(morph->getAddress(), OP_NOTIFY_FLAG_CHANGED, entry->getId(),
                             PRM_Base::FLAG_VISIBLE);
    delete overlay->handleMessage(&hidden);
    EXPECT_EQ(overlay->getConnections().size(), before);
    entry->setFlag(PRM_Base::FLAG_VISIBLE, true);
    // The message is the same as for hiding; the overlay finds the present state of the flag in
    // the entry, which is set before it is sent.
    delete overlay->handleMessage(&hidden);
    ASSERT_EQ(overlay->getConnections().size(), before + 1);
    ASSERT_TRUE(list("connections")->removeGroup(entry->getId()));
    // The message gives 0 and not the id of the removed entry, so the overlay has to find out from
    // the list itself which connection is gone.
    OP_NotifyParmOneItem out(morph->getAddress(), OP_NOTIFY_LIST_ITEM_REMOVED,
                             list("connections")->getId(), PRM_Id(0));
    delete overlay->handleMessage(&out);
    EXPECT_EQ(overlay->getConnections().size(), before);
}
