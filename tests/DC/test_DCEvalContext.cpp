// The display converter's evaluation context: what it refuses, byte for
// byte, directly and through the host functions of a loaded plug-in; its
// snapshot and clones; and a context that outlives its panel.

#include "DC_Converter.h"
#include "DC_EvalContext.h"
#include "PI_ContextScope.h"
#include "PI_LUT.h"
#include "UI_Feel.h"
#include "UI_Value.h"
#include "UT_FrameRange.h"

#include "DC_TestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// Works with two plug-ins: "dcrefuse", loaded from a file by the manager, and "dctest", registered
// in the process. No listener is attached, since these tests look at values and printed text
// rather than at events.
class DCEvalContext : public DC_Fixture
{
protected:
    std::vector<std::string> pluginFiles() const override
    {
        // The base SetUp asks for this list while it starts the manager, so the plug-in is loaded
        // before any test body runs. The path is joined at compile time, so VONK_BINARY_DIR must
        // be a string literal.
        return {VONK_BINARY_DIR "/tests/DC/plugins/dcrefuse.so"};
    }
    void SetUp() override
    {
        DC_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(addLUT(DCtestLUT()));
        testing::internal::GetCapturedStdout();
    }
    static std::unique_ptr<DC_Converter> make(const char *name)
    {
        // Building a "dctest" panel prints its refused parameters. The text is dropped here so
        // that it does not mix with what the tests capture.
        testing::internal::CaptureStdout();
        auto panel = std::make_unique<DC_Converter>(name, 0);
        testing::internal::GetCapturedStdout();
        return panel;
    }
    // Reads through the context, not the panel, so it gives what a plug-in would see. Integers and
    // menus are converted, so one comparison serves every kind.
    static float number(PI_EvalContext &context, const char *name)
    {
        UT_Value value;
        EXPECT_TRUE(context.getParmValue(value, name, UT_Frame(1))) << name;
        return value.getType() == UT_Value::INT ? float(value.getInt()) : value.getFloat();
    }
};

} // namespace

TEST_F(DCEvalContext, NodeOnlyRequestsPrintTheirTextAndAnswerFalse)
{
    auto panel = make("dctest");
    DC_EvalContext context(panel.get());
    int a = 0, b = 0;
    void *data = nullptr;
    int64_t size = 0;
    unsigned char flag = 0;
    CPI_ImageDesc desc{};
    UT_FrameRange range;
    // Each row pairs a call with the exact text it must print. The two binary texts have no line
    // end, while the others do. The calls capture the locals by reference, so rows share "a" and
    // "b" and nothing may rely on their values afterwards.
    struct
    {
        const char *text;
        std::function<bool()> call;
    } cases[] = {
        {"Display converter plugins cannot have binary parameters",
         [&] { return context.setBinaryParm("x", 1, 0, "blob"); }},
        {"Display converter plugins cannot have binary parameters",
         [&] { return context.getBinaryParm(&data, &size, &flag, "blob"); }},
        {"Display Converter plugins cannot have sequence range parms\n",
         [&] { return context.setSequenceParmRange(1, 2); }},
        {"Display Converter plugins cannot have sequence range parms\n",
         [&] { return context.getSequenceParmRange(a, b); }},
        {"isParmUserSet shouldn't be called here!\n", [&] { return context.isParmUserSet("count"); }},
        {"getNumInputs should not be called here!\n", [&] { return context.getNumInputs(a); }},
        {"addInput should not be called here!\n", [&] { return context.addInput(); }},
        {"removeInput should not be called here!\n", [&] { return context.removeInput(0); }},
        {"addVarListGroup should not be called here!\n",
         [&] { return context.addVarListGroup("l", "g"); }},
        {"removeVarListGroup should not be called here!\n",
         [&] { return context.removeVarListGroup("l", 0); }},
        {"moveVarListGroup should not be called here!\n",
         [&] { return context.moveVarListGroup("l", 0, 1); }},
        {"getVarListSize should not be called here!\n",
         [&] { return context.getVarListSize("l", a); }},
        {"isInputConnected should not be called here!\n",
         [&] { return context.isInputConnected(0); }},
        {"getInputDesc should not be called here!\n",
         [&] { return context.getInputDesc(desc, 0, 1.0f); }},
        {"getInputFullSize should not be called here!\n",
         [&] { return context.getInputFullSize(a, b, 0, 1.0f); }},
        {"getInputRange should not be called here!\n",
         [&] { return context.getInputRange(range, 0); }},
    };
    for (const auto &c : cases)
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.call()) << c.text;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    }
    // Starts from a value other than 0, so the zeros checked below must have been written by the
    // refused call.
    a = b = 5;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(context.getGlobalFrameRange(a, b));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LUT plugins cannot get the global frame range!");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // What has a meaning prints nothing.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(context.canSetParameter("count", UT_Frame(1)));
    UT_Value value;
    // A name the panel does not have is an ordinary miss: the call answers false without printing,
    // unlike the requests above.
    EXPECT_FALSE(context.getParmValue(value, "nosuch", UT_Frame(1)));
    EXPECT_FALSE(context.setParmValue(UT_Value(1), "nosuch", UT_Frame(1), false));
    context.enableParm(false, "nosuch");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DCEvalContext, APluginsNodeOnlyCallsAreRefusedThroughTheHostFunctions)
{
    auto panel = make("dcrefuse");
    // The plug-in declares only "refused", the integer in which it reports its result.
    ASSERT_EQ(panel->getNumParms(), 1);
    DC_EvalContext context(panel.get());
    PI_LUT lut("dcrefuse");
    CPI_ImageDesc desc{};
    // The plug-in has to be opened before process and closed after it. Only process runs under the
    // capture, so the text holds nothing but the refusals.
    lut.open(desc);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(lut.process(&context, desc));
    const std::string out = testing::internal::GetCapturedStdout();
    lut.close();
    // The texts stand in the order of the plug-in's calls. Host functions and context methods do
    // not always share a name: fpiGetInputContext arrives as getInputDesc.
    EXPECT_EQ(out, "Display converter plugins cannot have binary parameters"
                   "Display converter plugins cannot have binary parameters"
                   "Display Converter plugins cannot have sequence range parms\n"
                   "Display Converter plugins cannot have sequence range parms\n"
                   "isParmUserSet shouldn't be called here!\n"
                   "getNumInputs should not be called here!\n"
                   "addInput should not be called here!\n"
                   "removeInput should not be called here!\n"
                   "addVarListGroup should not be called here!\n"
                   "removeVarListGroup should not be called here!\n"
                   "moveVarListGroup should not be called here!\n"
                   "getVarListSize should not be called here!\n"
                   "isInputConnected should not be called here!\n"
                   "LUT plugins cannot get the global frame range!"
                   "getInputDesc should not be called here!\n"
                   "getInputFullSize should not be called here!\n"
                   "getInputRange should not be called here!\n");
    // The plug-in set how many were refused through the context's panel.
    auto it = panel->parms().find("refused");
    ASSERT_NE(it, panel->parms().end());
    // One for each of the 17 requests. The frame range counts only because both ends, which the
    // plug-in started at 7, came back as 0. The total was sent as a float and is kept as an
    // integer.
    EXPECT_EQ(it->second.value->getInt(), 17);
}

TEST_F(DCEvalContext, ASnapshotIsTakenWhenTheContextIsMade)
{
    auto panel = make("dctest");
    auto *count = panel->parms().at("count").value;
    DC_EvalContext first(panel.get());
    EXPECT_FLOAT_EQ(number(first, "count"), 1);
    EXPECT_FLOAT_EQ(number(first, "mode"), 2);
    // Changes the panel after the context was made. From here on the panel has 6 while the context
    // still answers 1.
    count->setInt(6);
    EXPECT_FLOAT_EQ(number(first, "count"), 1) << "the snapshot does not follow";
    // Cloning on this thread reads the panel again instead of copying the snapshot, so the clone
    // and its source differ.
    std::unique_ptr<PI_EvalContext> clone(first.clone());
    EXPECT_FLOAT_EQ(number(*clone, "count"), 6) << "a clone takes the values of now";
    // Setting through a context reaches the panel, not the snapshot.
    EXPECT_TRUE(first.setParmValue(UT_Value(8), "count", UT_Frame(1), false));
    EXPECT_EQ(count->getInt(), 8);
    EXPECT_FLOAT_EQ(number(first, "count"), 1);
    // The panel's own context, which the widgets hand to the plug-in, reads
    // the values as they are.
    EXPECT_FLOAT_EQ(number(*panel->getContext(), "count"), 8);
    // A clone made on another thread copies the snapshot.
    std::unique_ptr<PI_EvalContext> elsewhere;
    // The panel holds 8 by now, so the 1 read below can only come from the source's snapshot and
    // shows that the other thread did not read the panel. The join makes the clone complete before
    // it is used.
    std::thread([&] { elsewhere.reset(first.clone()); }).join();
    EXPECT_FLOAT_EQ(number(*elsewhere, "count"), 1);
    // A plug-in can disable and enable a parameter's widget.
    EXPECT_TRUE(first.enableParm(false, "gamma"));
    EXPECT_FALSE(panel->findParmFeel("gamma")->isEnabled());
    EXPECT_TRUE(first.enableParm(true, "gamma"));
    EXPECT_TRUE(panel->findParmFeel("gamma")->isEnabled());
    // Without a panel nothing is there.
    DC_EvalContext none(nullptr);
    UT_Value value;
    // With a null panel the snapshot is empty, so even a name that "dctest" declares is not found,
    // and there is nothing to set.
    EXPECT_FALSE(none.getParmValue(value, "count", UT_Frame(1)));
    EXPECT_FALSE(none.setParmValue(UT_Value(1), "count", UT_Frame(1), false));
}

TEST_F(DCEvalContext, AContextThatOutlivesItsPanelKeepsItsSnapshot)
{
    auto panel = make("dctest");
    // Differs from the default of 0.5, so finding 2.5 later proves that the value was captured
    // from this panel.
    panel->parms().at("gamma").value->setFloat(2.5f);
    // Two kinds of context are kept: a clone of the panel's own, which reads live values until it
    // is cloned, and one made directly. Both must have taken their values before the panel goes.
    std::unique_ptr<PI_EvalContext> context(panel->getContext()->clone());
    std::unique_ptr<PI_EvalContext> own(new DC_EvalContext(panel.get()));
    panel.reset();
    EXPECT_FLOAT_EQ(number(*context, "gamma"), 2.5f);
    // Cloned on the same thread as before, but there is no panel left to read, so the clone falls
    // back to the values its source holds.
    std::unique_ptr<PI_EvalContext> clone(own->clone());
    EXPECT_FLOAT_EQ(number(*clone, "gamma"), 2.5f);
    // Reading still works from the snapshot, while setting and enabling need the panel itself and
    // so answer false.
    EXPECT_FALSE(clone->setParmValue(UT_Value(1), "count", UT_Frame(1), false));
    EXPECT_FALSE(clone->enableParm(false, "count"));
}
