/*
 * Checks that the fpi host functions forward to whichever evaluation, importer or render context
 * the plug-in manager holds, and what they answer when it holds none. A fake evaluation context
 * supplies parameter values, while two recording classes turn importer and drawing calls into
 * strings that are compared as one ordered list. The tests install a context through the manager,
 * call the host functions and take the context away again before it goes out of scope. Many
 * failures are told on stdout as well as by the return value, so the output is captured and
 * compared to the letter.
 */
#include "PI_FakeEvalContext.h"
#include "PI_HostFunctions.h"
#include "PI_ImporterContext.h"
#include "PI_PluginMgr.h"
#include "PI_RenderContext.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// Runs the call with stdout captured and returns what it printed. Googletest allows one stdout
// capture at a time, so the call itself must not start another.
std::string
printed(const std::function<void()> &call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

// Records every call as its name and arguments.
class RecordingImporter : public PI_ImporterContext
{
public:
    // One entry per recorded call, in call order; comparing the whole vector catches missing,
    // extra and swapped calls alike.
    std::vector<std::string> calls;
    void add(const std::string &call) { calls.push_back(call); }
    // Building a std::string from a null pointer is undefined, so null text is recorded as a
    // visible mark instead.
    static std::string s(const char *text) { return text ? text : "(null)"; }
    // Ints, floats and bools all convert to double here, and std::to_string prints six decimals: 7
    // is recorded as 7.000000 and true as 1.000000. Expected strings have to be written in that
    // form.
    static std::string n(double value) { return std::to_string(value); }

    // inputs may be null, or an array that ends with a null pointer; {"a", "b", nullptr} adds " a
    // b" to the entry. Without that end the loop would read past the array.
    void startNode(const char *name, const char *type, const char *const *inputs) override
    {
        std::string call = "startNode " + s(name) + " " + s(type);
        for (int i = 0; inputs && inputs[i]; ++i)
            call += " " + s(inputs[i]);
        add(call);
    }
    void endNode() override { add("endNode"); }
    // Answers a fixed name and records nothing, so a name query leaves no entry in calls.
    bool getNodeName(UT_CharString &out) override
    {
        out = "Blur1";
        return true;
    }
    void disableNode() override { add("disableNode"); }
    void cloneNode(const char *name) override { add("cloneNode " + s(name)); }
    void exportInput(const char *name, int index) override
    {
        add("exportInput " + s(name) + " " + n(index));
    }
    void exportOutput(const char *name, int index) override
    {
        add("exportOutput " + s(name) + " " + n(index));
    }
    void importParm(const char *node, const char *parm, const char *asName) override
    {
        add("importParm " + s(node) + " " + s(parm) + " " + s(asName));
    }
    void setNodeLocation(float x, float y) override { add("location " + n(x) + " " + n(y)); }
    void setNodeSize(float w, float h) override { add("size " + n(w) + " " + n(h)); }
    void setNodeThumbnail(bool on) override { add("thumbnail " + n(on)); }
    void setNodeIcon(bool on) override { add("icon " + n(on)); }
    void setNodeVisibleInTimeline(bool on) override { add("timeline " + n(on)); }
    void setNodeAutoKeyState(bool on) override { add("autokey " + n(on)); }
    void createSpareInt(const char *name, int d, int mn, int mx) override
    {
        add("spareInt " + s(name) + " " + n(d) + " " + n(mn) + " " + n(mx));
    }
    // The three floats are left out of the entry, so it can't show whether they arrived in the
    // right order.
    void createSpareFloat(const char *name, float, float, float) override
    {
        add("spareFloat " + s(name));
    }
    void createSpareString(const char *name, const char *d) override
    {
        add("spareString " + s(name) + " " + s(d));
    }
    void startParm(const char *name) override { add("startParm " + s(name)); }
    void endParm() override { add("endParm"); }
    void enableParmFlag(const char *flag) override { add("enableFlag " + s(flag)); }
    void disableParmFlag(const char *flag) override { add("disableFlag " + s(flag)); }
    void setParmInt(int v) override { add("parmInt " + n(v)); }
    void setParmFloat(float v) override { add("parmFloat " + n(v)); }
    void setParmString(const char *v) override { add("parmString " + s(v)); }
    // The shape data is an opaque pointer, so just the count goes into the entry.
    void setParmShape(int count, const void *) override { add("parmShape " + n(count)); }
    void addIntKeypoint(float t, int v) override { add("intKey " + n(t) + " " + n(v)); }
    void addFloatKeypoint(float t, float v) override { add("floatKey " + n(t) + " " + n(v)); }
    void addStringKeypoint(float t, const char *v) override { add("stringKey " + n(t) + " " + s(v)); }
    void addShapeKeypoint(float t, int, const void *) override { add("shapeKey " + n(t)); }
    // The interpolation calls record the key index and, for expressions, the text; their float
    // arguments are dropped.
    void setBezierInterp(int i, float, float, float, float) override { add("bezier " + n(i)); }
    void setConstantInterp(int i) override { add("constant " + n(i)); }
    void setCubicInterp(int i, float, float) override { add("cubic " + n(i)); }
    void setEaseInterp(int i) override { add("ease " + n(i)); }
    void setEaseInInterp(int i) override { add("easein " + n(i)); }
    void setEaseOutInterp(int i) override { add("easeout " + n(i)); }
    void setExpressionInterp(int i, const char *e) override { add("expr " + n(i) + " " + s(e)); }
    void setLinearInterp(int i) override { add("linear " + n(i)); }
    void setQuinticInterp(int i, float, float, float, float) override { add("quintic " + n(i)); }
    void setTimeRange(float a, float b) override { add("timeRange " + n(a) + " " + n(b)); }
    void setCurrentTime(float t) override { add("time " + n(t)); }
    void setPrefInt(const char *name, int v) override { add("prefInt " + s(name) + " " + n(v)); }
    void setPrefFloat(const char *name, float) override { add("prefFloat " + s(name)); }
    void setPrefString(const char *name, const char *v) override
    {
        add("prefString " + s(name) + " " + s(v));
    }
    // The first and last of the five ints are recorded. The test passes 1 to 5, so the entry must
    // end in 1 and 5, and an argument shifted on its way to either place would change it.
    void startView(const char *name, const char *type, int a, int, int, int, int e) override
    {
        add("startView " + s(name) + " " + s(type) + " " + n(a) + " " + n(e));
    }
    void endView() override { add("endView"); }
    void createMenuBar(const char *name, const char *type, const char *side) override
    {
        add("menuBar " + s(name) + " " + s(type) + " " + s(side));
    }
};

// Records the calls that the tests look at; the empty overrides swallow theirs without a trace, so
// an expectation about circles, polygons or colours needs the matching override to record first.
// Integers go straight to std::to_string, so an id of 3 reads "object 3" with no decimals, unlike
// the importer's entries.
class RecordingRender : public PI_RenderContext
{
public:
    std::vector<std::string> calls;
    void startNewObject(int id) override { calls.push_back("object " + std::to_string(id)); }
    void drawLine(float, float, float, float) override { calls.push_back("line"); }
    void drawRect(float, float, float, float) override { calls.push_back("rect"); }
    void drawFilledRect(float, float, float, float) override { calls.push_back("filledRect"); }
    void drawCircle(float, float, float) override {}
    void drawFilledCircle(float, float, float) override {}
    void drawEllipse(float, float, float, float) override {}
    void drawFilledEllipse(float, float, float, float) override {}
    void drawArc(float, float, float, float, float) override {}
    void drawFilledArc(float, float, float, float, float) override {}
    void beginLine() override {}
    void lineVertex(float, float) override {}
    void endLine() override {}
    void beginPoly() override {}
    void beginFilledPoly() override {}
    void polyVertex(float, float) override {}
    void endPoly() override {}
    void beginBezier() override {}
    void bezierVertex(float, float) override {}
    void endBezier() override {}
    // text is appended as it stands, so it must not be null here.
    void drawText(int alignment, float, float, float, float, const char *text) override
    {
        calls.push_back("text " + std::to_string(alignment) + " " + text);
    }
    void setColor(float, float, float) override {}
    void startLineStyle(int) override {}
    void endLineStyle() override {}
    void doRedraw() override {}
    void setSelectLock(bool lock) override { calls.push_back("lock " + std::to_string(lock)); }
};

// Starts the manager for each test and stops it afterwards. TearDown captures what the stop prints
// and drops it, so it doesn't reach the test log. mgr is fetched after the start and is good until
// the stop.
class PIHostContexts : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        mgr = PI_PluginMgr::get();
    }
    void TearDown() override
    {
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
    }

    PI_PluginMgr *mgr = nullptr;
};
} // namespace

TEST_F(PIHostContexts, WithoutAContextEachFunctionPrintsItsMessage)
{
    // The values 7 and "keep" are marks: calls below get pointers to these variables, and the
    // checks after the loop show that i and buffer were left alone.
    float f = 7;
    int i = 7, j = 7;
    char buffer[8] = "keep";
    CPI_ImageDesc desc{};
    CPI_Image image{};
    // One row per host function: the call, the result it must return and the exact text on stdout.
    // Several parameter calls print two lines, because a missing context is then also reported as
    // invalid parms, although the arguments are good. Silence doesn't mean failure or success:
    // fpiGetNumInputs returns 1 and fpiAddInput returns 0, both without text.
    struct Case
    {
        std::function<int()> call;
        int result;
        const char *message;
    } cases[] = {
        {[&] { return fpiGetFloat(&f, "x", 1); }, 0,
         "cpiGetFloat called when not able to call\nInvalid parms passed\n"},
        {[&] { return fpiGetInteger(&i, "x", 1); }, 0,
         "cpiGetInteger called when not able to call\nInvalid parms passed\n"},
        {[&] { return fpiGetString(buffer, 8, "x", 1); }, 0,
         "cpiGetString called when not able to call\nInvalid parms passed\n"},
        {[&] { return fpiSetString("v", "x", 1, 0); }, 0,
         "cpiSetString called when not able to call\nInvalid parms passed\n"},
        {[&] { return fpiGetChannelSelect(&i); }, 0,
         "cpiGetInteger called when not able to call\nInvalid parms passed\n"},
        {[&] { return fpiGetSequenceParmRange(&i, &j); }, 0,
         "cpiGetSequenceParmRange called when not able to call\n"},
        {[&] { return fpiIsParmUserSet("x"); }, 0,
         "cpiIsParmUserSet called when not able to call\n"
         "Invalid parms passed to cpiIsParmUserSet!\n"},
        {[&] {
             // The function gives no result to compare, so the lambda returns a fixed 0 and the
             // row tests the message alone. Later rows with a fixed 0 work the same way.
             fpiEnableParameter("x", 1);
             return 0;
         },
         0,
         "cpiEnableParameter called when not able to call\n"
         "Invalid parms passed to cpiEnableParameter!\n"},
        {[&] { return fpiCanSetParameter("x", 1); }, 0,
         "cpiCanSetParameter called when not able to call!"},
        {[&] { return fpiGetNumInputs(&i); }, 1, ""},
        {[&] { return fpiAddInput(); }, 0, ""},
        {[&] { return fpiGetInputContext(&desc, 0, 1); }, 0,
         "Trying to use a NULL input context!\n"},
        {[&] { return fpiGetInputRange(&i, &j, 0); }, 0,
         "Trying to use a NULL start or end value!\n"},
        {[&] { return int(fpiGetCurrentXScale()); }, 1,
         "cpiGetCurrentXScale called when not able to call\n"},
        {[&] { return int(fpiGetImageViewerTime()); }, 0,
         "cpiGetCurrentTime called when not able to call\n"},
        {[&] { return fpiSetImageViewerTime(3); }, 0,
         "cpiSetCurrentTime called when not able to call\n"},
        {[&] { return fpiGetSourceImage(1, &image); }, 0,
         "cpiGetSourceImage called when not able to call\n"},
        {[&] { return fpiCompute(1); }, 0, "cpiCompute called when not able to call!\n"},
        {[&] { return fpiMergeRegions(desc, desc, &desc); }, 0,
         "cpiMergeRegions called when not able to call!\n"},
        {[&] {
             // Importer calls look for the context set by setImporterContext. Their messages end
             // without a newline, which the expected text has to match.
             fpiStartNode("n", "Blur", nullptr);
             return 0;
         },
         0, "Cannot start node because no context provided"},
        {[&] {
             fpiSetNodeThumbnail(1);
             return 0;
         },
         0, "Cannot set node thumbnail because no context set"},
        {[&] {
             // Not every importer call complains: a keypoint without a context is dropped without
             // any text.
             fpiAddStringKeypoint(1, "v");
             return 0;
         },
         0, ""},
        {[&] { return fpiGetNodeName(buffer, 8); }, 0,
         "Cannot get node name because no context provided"},
        {[&] {
             // Without a render context a drawing call prints nothing.
             fpiDrawFilledRect(0, 0, 1, 1);
             return 0;
         },
         0, ""},
    };
    for (const Case &c : cases)
    {
        // No row expects -1, so a call that never stored its result would fail. printed ends its
        // capture before the comparison, so a failure report still reaches the log.
        int result = -1;
        EXPECT_EQ(printed([&] { result = c.call(); }), c.message);
        EXPECT_EQ(result, c.result) << c.message;
    }
    EXPECT_EQ(i, 7);
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(PIHostContexts, ValuesGoThroughTheCurrentContext)
{
    // Pushed by address, so it has to live until the matching popContext at the end of the test.
    FakeEvalContext ctx;
    ctx.parms["f"] = UT_Value(2.5f);
    ctx.parms["i"] = UT_Value(4);
    ctx.parms["s"] = UT_Value("abcdef");
    mgr->pushContext(&ctx);
    float f = 0;
    int i = 0, j = 0;
    // Filled without a terminator, so the string comparison relies on fpiGetString to write one.
    // Three characters of "abcdef" fit beside it in 4 bytes, and the cut still counts as success.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // An int parameter can be read as a float: 4 gives 4.0.
    EXPECT_EQ(fpiGetFloat(&f, "i", 1), 1);
    EXPECT_EQ(f, 4.0f);
    // The reverse is refused: "f" holds the float 2.5, and reading it as an integer returns 0
    // instead of rounding.
    EXPECT_EQ(fpiGetInteger(&i, "f", 1), 0);
    EXPECT_EQ(fpiGetString(buffer, 4, "s", 1), 1);
    EXPECT_STREQ(buffer, "abc");
    // With a context in place, a null destination gives just the second of the two lines printed
    // without one.
    EXPECT_EQ(printed([] { fpiGetFloat(nullptr, "f", 1); }), "Invalid parms passed\n");
    EXPECT_EQ(fpiSetInteger(9, "n", 2, 1), 1);
    EXPECT_EQ(ctx.parms["n"].getInt(), 9);
    // Makes the fake turn down the next set, so that the failure path runs; the message shows the
    // time with five decimals.
    ctx.refuseSet = true;
    EXPECT_EQ(printed([] { EXPECT_EQ(fpiSetFloat(1, "f", 2.5f, 0), 0); }),
              "Setting parm f at time 2.50000 failed!\n");
    // Without a context this same call failed with a message about null values; now it succeeds,
    // and the range comes from the fake.
    EXPECT_EQ(fpiGetInputRange(&i, &j, 0), 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 10);
    // The return value reports success, while the count of two inputs comes back through the
    // pointer.
    EXPECT_EQ(fpiGetNumInputs(&i), 1);
    EXPECT_EQ(i, 2);
    mgr->popContext();
}

TEST_F(PIHostContexts, ImporterAndDrawingCallsReachTheirContexts)
{
    RecordingImporter importer;
    mgr->setImporterContext(&importer);
    const char *extra[] = {"a", "b", nullptr};
    fpiStartNode("Blur1", "Blur", extra);
    // The int flag reaches the importer as a bool, so 5 is recorded as 1.000000.
    fpiSetNodeIcon(5);
    fpiStartParm("xform.angle");
    fpiAddIntKeypoint(2, 7);
    fpiSetExpressionInterp(0, "frame");
    fpiEndParm();
    fpiCreateSpareInt("s", 1, 0, 9);
    fpiSetPrefString("path", "v");
    fpiStartView("Viewer1", "viewer", 1, 2, 3, 4, 5);
    fpiCreateMenuBar("main", "menu", "top");
    fpiEndNode();
    // Four bytes hold "Blu" and the terminator. The query is answered by getNodeName, which adds
    // no entry, so the list below has none for it.
    char name[4];
    EXPECT_EQ(fpiGetNodeName(name, 4), 1);
    EXPECT_STREQ(name, "Blu");
    // calls belongs to the recorder, so its entries can still be read after the manager lets go of
    // it.
    mgr->clearImporterContext();
    std::vector<std::string> expected = {"startNode Blur1 Blur a b",
                                         "icon 1.000000",
                                         "startParm xform.angle",
                                         "intKey 2.000000 7.000000",
                                         "expr 0.000000 frame",
                                         "endParm",
                                         "spareInt s 1.000000 0.000000 9.000000",
                                         "prefString path v",
                                         "startView Viewer1 viewer 1.000000 5.000000",
                                         "menuBar main menu top",
                                         "endNode"};
    EXPECT_EQ(importer.calls, expected);

    RecordingRender render;
    mgr->setRenderContext(&render);
    fpiStartNewObject(3);
    fpiDrawFilledRect(0, 0, 1, 1);
    fpiDrawText(4, 0, 0, 10, 10, "hi");
    // Arrives as a bool as well, so 5 is recorded as "lock 1".
    fpiSetSelectLock(5);
    mgr->clearRenderContext();
    // Drawn after the render context was cleared, so it must not be recorded: the expected list
    // has no "line".
    fpiDrawLine(0, 0, 1, 1);
    std::vector<std::string> drawn = {"object 3", "filledRect", "text 4 hi", "lock 1"};
    EXPECT_EQ(render.calls, drawn);
}
