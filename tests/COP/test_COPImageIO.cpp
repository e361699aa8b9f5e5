// The evaluation context of format plug-ins and the conversion parameters
// shared by the image input and output nodes.

#include "COP_ImageIOTest.h"

#include "COP_IOEvalContext.h"
#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "COP_ParmStd.h"
#include "OP_ParmGroup.h"
#include "PRM_Base.h"
#include "PRM_StaticList.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"
#include "vonk_plugin.h"

#include <functional>
#include <memory>

namespace {

class COPImageIOContext : public COP_ImageIOFixture
{
protected:
    // The caller owns the context. The group name sets where short names are looked up: with
    // "rawvid", the context's "gain" is the node's "rawvid.gain".
    std::unique_ptr<COP_IOEvalContext> context(COP_ImageIO *node, const char *group)
    {
        return std::unique_ptr<COP_IOEvalContext>(
            node->createFormatIOContext(node->getParmGroup()->getParms(), group));
    }
};

class COPImageIOCoupling : public COP_ImageIOFixture
{
};

} // namespace

// Values read while open are answered after closing at the same frame
// (within the frame tolerance) and nowhere else; the user-set flag and the
// live project range are no longer read once closed.
TEST_F(COPImageIOContext, ClosedContextAnswersFromItsMemory)
{
    COP_ImageIn *in = makeIn();
    ASSERT_NE(in, nullptr);
    auto ctx = context(in, "rawvid");
    ASSERT_NE(ctx, nullptr);
    UT_Value value;
    ASSERT_TRUE(set(in, "rawvid.gain", UT_Value(2)));
    EXPECT_TRUE(ctx->isParmUserSet("gain"));
    // This read is what puts the value for frame 5 into the context's memory; the reads after
    // close() depend on it.
    ASSERT_TRUE(ctx->getParmValue(value, "gain", UT_Frame(5.0f)));
    EXPECT_EQ(value.getInt(), 2);
    EXPECT_FALSE(ctx->getParmValue(value, "nothing", UT_Frame(5.0f)));
    int start = 0, end = 0;
    // The range is likewise remembered from this call while the context is open.
    ASSERT_TRUE(ctx->getGlobalFrameRange(start, end));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 100);

    ctx->close();
    EXPECT_TRUE(ctx->isClosed());
    // The node and the project now disagree with the memory: gain is 4 instead of 2, and the range
    // is 10 to 20 instead of 1 to 100. An answer taken from live data would therefore show.
    ASSERT_TRUE(set(in, "rawvid.gain", UT_Value(4)));
    COP_ParmStd::get()->setProjectRange("proj", UT_FrameRange(UT_Frame(10.0f), UT_Frame(20.0f)));

    // Emptied so that the 2 expected below cannot be left over from the first read.
    value = UT_Value();
    ASSERT_TRUE(ctx->getParmValue(value, "gain", UT_Frame(5.0f)));
    EXPECT_EQ(value.getInt(), 2);
    EXPECT_TRUE(ctx->getParmValue(value, "gain", UT_Frame(5.000004f)));
    // Frame 6 was not read while open, so there is nothing to answer with, although the node
    // itself has a value.
    EXPECT_FALSE(ctx->getParmValue(value, "gain", UT_Frame(6.0f)));
    EXPECT_FALSE(ctx->isParmUserSet("gain"));
    ASSERT_TRUE(ctx->getGlobalFrameRange(start, end));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 100);
    EXPECT_STREQ(ctx->getProjectName(), "proj");

    // clone() hands over ownership through the base type. The copy is closed like its source but
    // does not get the remembered values, so the read at frame 5 that the source still answers
    // fails here.
    std::unique_ptr<PI_EvalContext> clone(ctx->clone());
    auto *copy = dynamic_cast<COP_IOEvalContext *>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isClosed());
    EXPECT_FALSE(copy->getParmValue(value, "gain", UT_Frame(5.0f)));
}

// Every change request is refused with its own text, open or closed.
TEST_F(COPImageIOContext, ChangeRequestsAreRefused)
{
    COP_ImageIn *in = makeIn();
    ASSERT_NE(in, nullptr);
    auto ctx = context(in, "rawvid");
    ASSERT_NE(ctx, nullptr);
    // The text is the exact output expected, newline included, and the call returns what the
    // refused request returned.
    struct Case
    {
        const char *text;
        std::function<bool(COP_IOEvalContext &)> call;
    };
    const Case cases[] = {
        {"Cannot call setParmValue now!\n",
         [](COP_IOEvalContext &c) { return c.setParmValue(UT_Value(3), "gain", 1.0f, true); }},
        {"Image reader plugins cannot contain binary parameters\n",
         [](COP_IOEvalContext &c) { return c.setBinaryParm("x", 1, 0, "gain"); }},
        {"Image reader plugins cannot have binary parameters\n",
         [](COP_IOEvalContext &c) {
             void *d = nullptr;
             int64_t s = 0;
             unsigned char f = 0;
             return c.getBinaryParm(&d, &s, &f, "gain");
         }},
        {"Format plugins cannot set sequence parm range\n",
         [](COP_IOEvalContext &c) { return c.setSequenceParmRange(1, 2); }},
        {"Format plugins cannot get sequence parm range\n",
         [](COP_IOEvalContext &c) {
             int a = 0, b = 0;
             return c.getSequenceParmRange(a, b);
         }},
        {"Cannot call enableParm now!\n",
         [](COP_IOEvalContext &c) { return c.enableParm(true, "gain"); }},
        {"Cannot call addInput now!\n", [](COP_IOEvalContext &c) { return c.addInput(); }},
        {"Cannot call removeInput now!\n", [](COP_IOEvalContext &c) { return c.removeInput(0); }},
        {"Image Format plugins cannot contain var lists\n",
         [](COP_IOEvalContext &c) { return c.addVarListGroup("l", nullptr); }},
        {"Image Format plugins cannot contain var lists\n",
         [](COP_IOEvalContext &c) { return c.removeVarListGroup("l", 0); }},
        {"Image Format plugins cannot contain var lists\n",
         [](COP_IOEvalContext &c) { return c.moveVarListGroup("l", 0, 1); }},
        {"Image Format plugins cannot contain var lists\n",
         [](COP_IOEvalContext &c) {
             // Starts at 7 so that a reset is visible: the lambda returns false only if the
             // request was refused and the size was also set to 0.
             int n = 7;
             bool ok = c.getVarListSize("l", n);
             return ok || n != 0;
         }},
        {"Cannot call isInputConnected now!\n",
         [](COP_IOEvalContext &c) { return c.isInputConnected(0); }},
        {"Cannot call getInputDesc now!\n",
         [](COP_IOEvalContext &c) {
             CPI_ImageDesc d;
             return c.getInputDesc(d, 0, 1.0f);
         }},
        {"Cannot call getInputFullSize now!\n",
         [](COP_IOEvalContext &c) {
             int w = 0, h = 0;
             return c.getInputFullSize(w, h, 0, 1.0f);
         }},
        {"Cannot call getInputRange now!\n",
         [](COP_IOEvalContext &c) {
             UT_FrameRange r;
             return c.getInputRange(r, 0);
         }},
    };
    // The first pass runs with the context open, the second after close(). The order cannot be
    // swapped, as nothing here opens the context again.
    for (int state = 0; state < 2; ++state)
    {
        if (state == 1)
            ctx->close();
        for (const Case &c : cases)
        {
            SCOPED_TRACE(std::string(state ? "closed: " : "open: ") + c.text);
            // The capture spans a single request, so a second message, or one from another
            // request, would break the exact comparison.
            testing::internal::CaptureStdout();
            EXPECT_FALSE(c.call(*ctx));
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
        }
        // Unlike the requests above, the input count is answered in both states. Starting from 5
        // proves that the 0 was really written.
        int count = 5;
        EXPECT_TRUE(ctx->getNumInputs(count));
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(ctx->canSetParameter("gain", 1.0f));
    }
    UT_Value unchanged;
    // The table tried to set gain to 3 twice; the node must still hold 1.
    ASSERT_TRUE(in->evalValue("rawvid.gain", unchanged, UT_Frame(1.0f)));
    EXPECT_EQ(unchanged.getInt(), 1);
}

// The maximum log code and the linear white point follow each other when
// the user changes one of them, with the factory film values.
TEST_F(COPImageIOCoupling, MaxLogAndLinearWhiteFollowEachOther)
{
    COP_ImageIn *in = makeIn();
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(evalInt(in, "conversion.max_log"), 685);
    ASSERT_FLOAT_EQ(evalFloat(in, "conversion.advanced.linear_white"), 1.0f);
    // The rows run on one node and build on each other, each starting from the state the row
    // before it left. Setting max_log moves linear_white and the other way round, and the pair 685
    // and 1.0 is reached from both sides.
    struct Case
    {
        const char *parm;
        UT_Value value;
        int maxLog;
        float linearWhite;
    } cases[] = {
        {"conversion.max_log", UT_Value(1023), 1023, 0.0739552f},
        {"conversion.max_log", UT_Value(685), 685, 1.0f},
        {"conversion.advanced.linear_white", UT_Value(0.5f), 775, 0.5f},
        {"conversion.advanced.linear_white", UT_Value(0.5001f), 775, 0.5001f},
        {"conversion.advanced.linear_white", UT_Value(1.0f), 685, 1.0f},
        // A white point beyond the largest code keeps max_log at 1023.
        {"conversion.advanced.linear_white", UT_Value(0.001f), 1023, 0.001f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.parm);
        ASSERT_TRUE(set(in, c.parm, c.value));
        EXPECT_EQ(evalInt(in, "conversion.max_log"), c.maxLog);
        // The computed white point is compared with a tolerance. As max_log is an integer, 0.5 and
        // 0.5001 both give 775, so the white point must keep the value that was set and not be
        // recomputed from the code.
        EXPECT_NEAR(evalFloat(in, "conversion.advanced.linear_white"), c.linearWhite, 1e-5);
    }
    // The coupling's own writes are not user changes.
    EXPECT_FALSE(in->findParm("conversion.max_log")->isUserSet());
}

// Film values changed in one bloc recompute max_log once, at its end; a
// film or display gamma of 0, or a linear white of 0, writes nothing.
TEST_F(COPImageIOCoupling, BlocsAndValuesOutOfDomain)
{
    COP_ImageIn *in = makeIn();
    ASSERT_NE(in, nullptr);
    // Inside the bloc each change only marks the recomputation as pending. That is why max_log
    // still reads 685 after three edits that would each affect it.
    in->beginBloc(0, "edit");
    ASSERT_TRUE(set(in, "conversion.advanced.linear_white", UT_Value(0.5f)));
    ASSERT_TRUE(set(in, "conversion.advanced.reference_white", UT_Value(700)));
    ASSERT_TRUE(set(in, "conversion.advanced.film_gamma", UT_Value(0.5f)));
    EXPECT_EQ(evalInt(in, "conversion.max_log"), 685);
    EXPECT_TRUE(in->isMaxLogPending());
    in->endBloc(0);
    EXPECT_FALSE(in->isMaxLogPending());
    int expected = 0;
    // The expected code comes from the node class's own conversion, fed with the final values of
    // all three edits. This checks that endBloc() uses them together; it does not check the
    // formula itself.
    ASSERT_TRUE(COP_ImageIO::logOfLinearWhite(0.5, 95, 700, 0.5, 1.7, expected));
    EXPECT_EQ(evalInt(in, "conversion.max_log"), expected);

    struct Case
    {
        const char *parm;
        UT_Value value;
        // True for the two gammas, where a 0 also stops max_log from moving linear_white.
        bool gamma; // also blocks the other direction
    } cases[] = {
        {"conversion.advanced.film_gamma", UT_Value(0.0f), true},
        {"conversion.advanced.display_gamma", UT_Value(0.0f), true},
        {"conversion.advanced.linear_white", UT_Value(0.0f), false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.parm);
        // Restores both gammas, since the row before may have left one at 0. These writes can move
        // max_log themselves, so the reference values are read only after them.
        ASSERT_TRUE(set(in, "conversion.advanced.film_gamma", UT_Value(0.6f)));
        ASSERT_TRUE(set(in, "conversion.advanced.display_gamma", UT_Value(1.7f)));
        const int maxLog = evalInt(in, "conversion.max_log");
        const float white = evalFloat(in, "conversion.advanced.linear_white");
        ASSERT_TRUE(set(in, c.parm, c.value));
        // The zero was accepted as a value, but no code can be derived from it, so max_log keeps
        // its number.
        EXPECT_EQ(evalInt(in, "conversion.max_log"), maxLog);
        if (!c.gamma)
            continue;
        // With a gamma still at 0, moving max_log to 900 must leave the white point alone. The old
        // code is then put back, again without touching the white point.
        ASSERT_TRUE(set(in, "conversion.max_log", UT_Value(900)));
        EXPECT_FLOAT_EQ(evalFloat(in, "conversion.advanced.linear_white"), white);
        ASSERT_TRUE(set(in, "conversion.max_log", UT_Value(maxLog)));
    }
}

// The conversion type decides which conversion values are enabled.
TEST_F(COPImageIOCoupling, ConversionTypeEnablesItsValues)
{
    COP_ImageIn *in = makeIn();
    ASSERT_NE(in, nullptr);
    struct Case
    {
        // Type 2 enables the video gamma, type 1 the log values, and type 0 neither.
        int type;
        bool gamma, log;
    } cases[] = {{2, true, false}, {1, false, true}, {0, false, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(set(in, "conversion.conversion_type", UT_Value(c.type)));
        // The flags are updated explicitly after the type is set, so the checks below do not
        // depend on who else would refresh them.
        in->updateConversionFlags(in->getParmList("conversion"), true, true);
        // The name must exist on the node, since the found parameter is used unchecked.
        auto on = [in](const char *name, unsigned flag) {
            return (in->findParm(name)->getFlags() & flag) != 0;
        };
        EXPECT_EQ(on("conversion.video_gamma", PRM_Base::FLAG_ENABLED), c.gamma);
        EXPECT_EQ(on("conversion.max_log", PRM_Base::FLAG_ENABLED), c.log);
        EXPECT_EQ(on("conversion.advanced", PRM_Base::FLAG_ENABLED), c.log);
        // The advanced group is opened as well as enabled for the log type, and closed again for
        // type 0, which follows it in the table.
        EXPECT_EQ(on("conversion.advanced", PRM_Base::FLAG_EXPANDED), c.log);
    }
}

// Format groups: the reader's parameter on the input node, the writer's
// inside "format_specific" on the output node.
TEST_F(COPImageIOCoupling, FormatGroupsHoldThePluginParameters)
{
    COP_ImageIn *in = makeIn();
    COP_ImageOut *out = makeOut(in);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // Both nodes have a "rawvid" group but hold different halves of the plug-in: "gain" belongs to
    // the reader and "tag" to the writer. Each is also looked up on the other node, to show that
    // the halves are not mixed.
    EXPECT_NE(in->findParm("rawvid.gain"), nullptr);
    EXPECT_EQ(in->findParm("rawvid.tag"), nullptr);
    EXPECT_NE(out->findParm("format_specific.rawvid.tag"), nullptr);
    EXPECT_EQ(out->findParm("format_specific.rawvid.gain"), nullptr);
    // The soft clip switch exists only on the input node, although both nodes share the conversion
    // parameters.
    EXPECT_EQ(in->findParm("conversion.advanced.do_soft_clip") != nullptr, true);
    EXPECT_EQ(out->findParm("conversion.advanced.do_soft_clip"), nullptr);
}
