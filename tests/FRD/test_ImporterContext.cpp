// The importer context turns a file-importer plug-in's calls into the
// calls the grammar makes for a project text.

#include "FRD_ImporterContext.h"
#include "FRD_TestReaders.h"

#include <gtest/gtest.h>

#include <string>

using frdtest::Log;
using frdtest::NodeLog;
using frdtest::PrefLog;
using frdtest::WindowLog;

namespace
{

// The lone format passes its argument through, so a report reads back from errors() in the exact
// words the context used. The count given to registerErrorTable has to match the number of entries
// here.
const char *const thePluginFormats[] = {"%s"};

// Collects the plug-in errors the context reports.
class ImporterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        UT_ErrorMgr::registerErrorTable("PI", thePluginFormats, 1);
        // Reports go to the list on top of the manager's stack. TearDown pops it again, because
        // myErrors dies with the fixture and the manager must not keep a pointer to it.
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override { UT_ErrorMgr::get()->popErrorList(); }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < myErrors.getNumErrors(); ++i)
        {
            UT_CharString message;
            myErrors.getError(i)->getMessage(message);
            // An empty message may have a null buffer, and building a std::string from null is
            // undefined, so null becomes "".
            out.push_back(message.buffer() ? message.buffer() : "");
        }
        return out;
    }

    // One log serves all three readers, so a test sees the order of calls across them and not just
    // within each. It is declared first because members are built in declaration order and the
    // readers bind to it.
    Log myLog;
    NodeLog myNode{myLog};
    PrefLog myPref{myLog};
    WindowLog myWindow{myLog};
    FRD_ImporterContext myContext{&myNode, &myPref, &myWindow};
    UT_ErrorList myErrors;
};

} // namespace

TEST_F(ImporterTest, NodesParametersAndFlags)
{
    // The inputs carry no count: the array ends at its null entry. A null array, as for the second
    // node, means no inputs and is logged as "()".
    const char *const inputs[] = {"read1", nullptr};
    myContext.startNode("blur1", "blur", inputs);
    myContext.startNode("n", "t", nullptr);
    myContext.startParm("size");
    myContext.setParmInt(3);
    myContext.endParm();
    // A dot in the name opens nested parameters, here filter and then size. The single endParm has
    // to close both, so the context must remember how many levels startParm opened.
    myContext.startParm("filter.size");
    myContext.setParmString("box");
    // setParmFlags takes three lists: flags turned on, flags turned off, and flags with a value.
    // This call fills the second, enableParmFlag the first and the spare parameters below the
    // third.
    myContext.disableParmFlag("locked");
    myContext.endParm();
    // The empty part between the two dots opens nothing, so only a and b are begun and two levels
    // are closed.
    myContext.startParm("a..b");
    myContext.enableParmFlag("on");
    myContext.setParmShape(0, nullptr);
    myContext.endParm();
    // A spare parameter is declared with its type and then opened and closed at once to receive
    // its default and range as valued flags. The string variant has no range, so it sends only the
    // default.
    myContext.createSpareInt("gain", 1, 0, 10);
    myContext.createSpareFloat("mix", 0.5f, 0, 1);
    myContext.createSpareString("label", "a b");
    myContext.setNodeLocation(1, 2);
    myContext.setNodeSize(3, 4);
    myContext.setNodeThumbnail(true);
    myContext.endNode();
    // Unlike a parameter name, a preference path is not split: "x/y" reaches the reader whole.
    myContext.setPrefFloat("x/y", 1.5f);
    myContext.setPrefString("x/z", "t");
    myContext.startView("v", "viewer", 1, 2, 3, 4, 5);
    myContext.createMenuBar("a", "b", "c");
    myContext.endView();

    EXPECT_EQ(myLog, (Log{
        "beginNode blur1 blur ((read1))",
        "beginNode n t ()",
        "beginParm size", "setParmValue (3)", "endParm",
        "beginParm filter", "beginParm size", "setParmValue (box)",
        "setParmFlags ((), (locked), ())", "endParm", "endParm",
        "beginParm a", "beginParm b", "setParmFlags ((on), (), ())",
        "setParmValue ()", "endParm", "endParm",
        "addSpareParm integer gain", "beginParm gain",
        "setParmFlags ((), (), ((default, 1), (min, 0), (max, 10)))", "endParm",
        "addSpareParm float mix", "beginParm mix",
        "setParmFlags ((), (), ((default, 0.5), (min, 0), (max, 1)))", "endParm",
        "addSpareParm string label", "beginParm label",
        "setParmFlags ((), (), ((default, a b)))", "endParm",
        "setNodePosition 1 2", "setNodeSize 3 4", "setThumbnail 1",
        "endNode",
        "setFloat x/y 1.5", "setString x/z t",
        "createView v viewer 1 2 3 4 5",
        "createToolBar a b c 0",
        "endView"}));
    EXPECT_TRUE(errors().empty());
}

// Keys and interpolations become one curve value of the form the curve
// loader reads: (before, body, after) with (value, time) keys in time
// order and the segments between them.
TEST_F(ImporterTest, AnimatedCurves)
{
    // Keys are given as (time, value) but written as (value, time), and sorted: times 10, 0, 5
    // come out as 0, 5, 10. With n keys there are n + 1 interpolations: index 0 lies before the
    // first key, index n after the last, and index i between keys i - 1 and i. So index 2 puts the
    // bezier between times 5 and 10.
    myContext.startParm("mix");
    myContext.addFloatKeypoint(10, 3);
    myContext.addFloatKeypoint(0, 1.5f);
    myContext.addFloatKeypoint(5, 2);
    myContext.setConstantInterp(0);
    myContext.setBezierInterp(2, 1, 2, 3, 4);
    myContext.setLinearInterp(1);
    myContext.setConstantInterp(3);
    myContext.endParm();

    myContext.startParm("text");
    myContext.addStringKeypoint(0, "a");
    myContext.addIntKeypoint(1, 7);
    myContext.setEaseInterp(0);
    myContext.setExpressionInterp(1, "$F * 2");
    // At either end of the curve only the interpolation's name is written, so the two numbers
    // given here do not appear in the value.
    myContext.setCubicInterp(2, 0.5f, 0.25f);
    myContext.endParm();

    const float shapeA[] = {0, 0, 1, 2};
    const float shapeB[] = {3, 4, 5, 6, 7};  // the odd last number is no point
    myContext.startParm("shape");
    // The last argument counts numbers, not points: 4 numbers make the two points (0, 0) and (1,
    // 2).
    myContext.addShapeKeypoint(0, shapeA, 4);
    myContext.addShapeKeypoint(1, shapeB, 5);
    myContext.setEaseInInterp(0);
    myContext.setQuinticInterp(1, 1, 2, 3, 4);
    myContext.setEaseOutInterp(2);
    myContext.endParm();

    EXPECT_EQ(myLog, (Log{
        "beginParm mix",
        "setParmValue (constant, ((1.5, 0), (linear), (2, 5), "
        "(bezier, (1, 2, 3, 4)), (3, 10)), constant)",
        "endParm",
        "beginParm text",
        "setParmValue (ease, ((a, 0), (expression, ($F * 2)), (7, 1)), cubic)",
        "endParm",
        "beginParm shape",
        "setParmValue (easein, ((((0, 0), (1, 2)), 0), (quintic, (1, 2, 3, 4)), "
        "(((3, 4), (5, 6)), 1)), easeout)",
        "endParm"}));
    EXPECT_TRUE(errors().empty());
    // Closing the parameter empties both sets, so the next one starts without leftover keys.
    EXPECT_EQ(myContext.getNumKeys(), 0);
    EXPECT_EQ(myContext.getNumInterps(), 0);
}

TEST_F(ImporterTest, MisusedCallsAreReported)
{
    myContext.startParm("a");
    // The first key turns the open parameter into a curve. From then on each plain setter is
    // refused with a report that names it, and the keys stay as they are.
    myContext.addFloatKeypoint(0, 1);
    myContext.setParmFloat(2.5f);
    myContext.setParmInt(1);
    myContext.setParmString("x");
    myContext.setParmShape(0, nullptr);
    myContext.addFloatKeypoint(5, 1);
    // Keys are unique by time whatever their type, so this integer at time 5 is dropped and the
    // earlier float stays.
    myContext.addIntKeypoint(5, 2);
    myContext.setLinearInterp(1);
    myContext.setLinearInterp(1);
    EXPECT_EQ(myContext.getNumKeys(), 2);
    EXPECT_EQ(myContext.getNumInterps(), 1);
    // Two keys with one interpolation: no value, the parameter still closes.
    myContext.endParm();

    // One key with two interpolations: the same.
    myContext.startParm("b");
    // Time 0 was also used in parameter "a". No duplicate is reported, so endParm drops the keys
    // even when it could not build a value. Two interpolations are the right number for one key,
    // yet a single key still yields no value.
    myContext.addFloatKeypoint(0, 1);
    myContext.setConstantInterp(0);
    myContext.setConstantInterp(1);
    myContext.endParm();

    EXPECT_EQ(myLog, (Log{"beginParm a", "endParm", "beginParm b", "endParm"}));
    // Six reports for six refused calls: closing a parameter whose curve cannot be built adds
    // none.
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "Cannot call setParmFloat when an animated curve is started",
                            "Cannot call setParmInt when an animated curve is started",
                            "Cannot call setParmString when an animated curve is started",
                            "Cannot call setParmShape when an animated curve is started",
                            "Attempting to add a duplicate keyframe.",
                            "Attempting to set a duplicate interp"}));
}

// Without readers nothing reaches anyone; the interpolation setters still
// record, and the keys stay until a node reader closes the parameter.
TEST_F(ImporterTest, MissingReaders)
{
    FRD_ImporterContext empty(nullptr, nullptr, nullptr);
    UT_CharString name;
    EXPECT_FALSE(empty.getNodeName(name));
    empty.startNode("n", "t", nullptr);
    empty.startParm("a.b");
    empty.addFloatKeypoint(0, 1);
    empty.setLinearInterp(0);
    empty.setPrefInt("x", 1);
    empty.startView("v", "viewer", 1, 2, 3, 4, 0);
    empty.endParm();
    empty.endNode();
    EXPECT_EQ(empty.getNumKeys(), 1);
    EXPECT_EQ(empty.getNumInterps(), 1);
    EXPECT_TRUE(myLog.empty());
    EXPECT_TRUE(errors().empty());
}
